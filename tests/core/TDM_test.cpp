/*
 * Each test starts its own TestProgram, usually opens a copy of the empty project, and then works
 * on DM directly. The tests cover the order of the WORK and CORE queries, and ApplyChanges posting
 * FieldVal and writing every quantity into the first sheet. They also cover the field reactions
 * that set ProjectModified or recalculate, and how DM->CalcDisabled holds these back.
 * EvaluationCounter measures recalculation: one estimate calculation is three workbook
 * evaluations.
 */
#include "TestProgram.h"
// The estimate core's data module on a started program with a working copy
// of the empty project: its queries, the quantities it writes into the
// calculation workbook, its reactions and the calculation lock.

#include "EvaluationCounter.h"
#include "core/ChapterTables.h"
#include "core/EstimateCalculation.h"
#include "core/Paths.h"
#include "core/ProjectState.h"
#include "core/RecalcTabs.h"
#include "core/TDM.h"
#include "platform/db/Error.h"
#include "platform/widgets/Application.h"
#include "support/ProgramTestMain.h"
#include "support/ModalAnswer.h"

#include <QTest>

using testing_support::EvaluationCounter;
using testing_support::ModalAnswer;

namespace {

// The quantity and factor cells these tests read and write are on sheet 0.
sheet::Sheet& firstSheet()
{
    return DM->XLSCalculator.sheet(0);
}

QString quantityCell(int chapter)
{
    // The address comes from chapters::chapterTable rather than being written out in each test.
    return chapters::chapterTable(chapter).quantityCell;
}

QString fieldName(const char* stem, int chapter)
{
    // For example, fieldName("En", 3) gives "En3".
    return QString::fromLatin1(stem) + QString::number(chapter);
}

// Switches the chapters on (and the others off) and posts the switches.
void switchOn(std::initializer_list<int> chapters)
{
    DM->TCh.edit();
    // All nine switches are set, so no switch from the template stays on.
    for (int n = 1; n <= 9; ++n)
        DM->TCh.fieldByName(fieldName("En", n)).setAsBoolean(std::find(chapters.begin(), chapters.end(), n) != chapters.end());
    DM->TCh.post();
}

// Every quantity cell holds a mark that no write leaves.
void markQuantityCells()
{
    for (int n = 1; n <= 9; ++n)
        firstSheet().setNumber(quantityCell(n), -1);
}

} // namespace

class TDMTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void queriesAreAttachedInTheirOrderAndAllOpenOnTheProject()
    {
        TestProgram program;
        program.openEmptyProject();
        QStringList names;
        // WORK.queries() follows attach order, and each query must be active once the project is
        // open.
        for (const db::Query* q : DM->WORK.queries()) {
            names << q->name();
            QVERIFY2(q->isActive(), qPrintable(q->name()));
        }
        QCOMPARE(names, QString("Ch1 P PA TCh FieldVal Ch2 Ch3 FA Ch4 Ch5 Ch6 Ch7 Ch8 Ch9").split(u' '));
        names.clear();
        for (const db::Query* q : DM->CORE.queries())
            names << q->name();
        QCOMPARE(names, QString("TI DEFAULTS").split(u' '));
        for (int n = 1; n <= 9; ++n) {
            // Each chapter query holds one row, whose PARENT_ID equals its chapter number.
            QCOMPARE(DM->ChapterQuery(n).recordCount(), 1);
            QCOMPARE(DM->ChapterQuery(n).fieldByName(QStringLiteral("PARENT_ID")).asInteger(), qint64(n));
        }
    }

    void missingProjectDatabaseIsReportedAndWorkStaysClosed()
    {
        TestProgram program;
        DM->WORK.close(); // as its callers do
        ModalAnswer ok(QMessageBox::Ok);
        // A file that the scratch folder does not contain.
        OpenProjectDatabase(program.folder().file(QStringLiteral("Проекты/нет такого.kbp")));
        QCOMPARE(ok.text(), QStringLiteral("Невозможно подключить базу, файл отсутствует!"));
        QCOMPARE(ok.icon(), QMessageBox::Critical);
        QVERIFY(!DM->WORK.isConnected());
        QVERIFY(!DM->P.isActive());
    }

    void applyChangesWritesEveryQuantityAndRecalculatesOnce()
    {
        TestProgram program;
        program.openEmptyProject();
        switchOn({1});
        DM->FieldVal.edit();
        for (int n = 1; n <= 9; ++n)
            DM->FieldVal.fieldByName(fieldName("FieldVal", n)).setAsFloat(100 * n + 0.25);
        // More decimals than the stored quantity keeps: the cell gets four.
        DM->FieldVal.fieldByName(QStringLiteral("FieldVal1")).setAsFloat(3758.123456);
        // Each cell now reads -1, so every check below proves a write happened.
        markQuantityCells();
        EvaluationCounter evaluations(DM->XLSCalculator);
        const int before = evaluations.count();

        DM->ApplyChanges(true);

        QCOMPARE(DM->FieldVal.state(), db::State::Browse);
        // 3758.123456 is rounded to four decimals, giving 3758.1235.
        QCOMPARE(firstSheet().number(quantityCell(1)), 3758.1235);
        for (int n = 2; n <= 9; ++n) // switched off, written all the same
            QCOMPARE(firstSheet().number(quantityCell(n)), 100 * n + 0.25);
        QCOMPARE(evaluations.count() - before, 3); // one estimate calculation
        QVERIFY(!DM->CalcDisabled);
        // Chapter 1 is on and costs more than 0. Chapter 2 is off and costs 0, though its cell
        // holds 200.25.
        QVERIFY(StoredEstimate().ChapterCosts[0] > Money());
        QCOMPARE(StoredEstimate().ChapterCosts[1], Money());

        // Reopening reads from the database, so 900.25 shows that FieldVal was posted and not only
        // buffered.
        DM->FieldVal.close();
        DM->FieldVal.open();
        QCOMPARE(DM->FieldVal.fieldByName(QStringLiteral("FieldVal9")).asFloat(), 900.25);
    }

    void applyChangesWithoutRecalcOnlyWrites()
    {
        TestProgram program;
        program.openEmptyProject();
        DM->FieldVal.edit();
        DM->FieldVal.fieldByName(QStringLiteral("FieldVal6")).setAsFloat(3);
        EvaluationCounter evaluations(DM->XLSCalculator);
        const int before = evaluations.count();
        // false writes the cell but evaluates nothing.
        DM->ApplyChanges(false);
        QCOMPARE(firstSheet().number(quantityCell(6)), 3.0);
        QCOMPARE(evaluations.count(), before);
    }

    void applyChangesWithWorkClosedWritesNothing()
    {
        TestProgram program;
        program.openEmptyProject();
        DM->WORK.close();
        markQuantityCells();
        EvaluationCounter evaluations(DM->XLSCalculator);
        const int before = evaluations.count();

        // With WORK closed, ApplyChanges writes no cell, evaluates nothing and leaves the lock
        // off.
        DM->ApplyChanges(true);

        for (int n = 1; n <= 9; ++n)
            QCOMPARE(firstSheet().number(quantityCell(n)), -1.0);
        QCOMPARE(evaluations.count(), before);
        QVERIFY(!DM->CalcDisabled);
    }

    void postingErrorLeavesApplyChangesWithTheLockReleased()
    {
        TestProgram program;
        program.openEmptyProject();
        // The SQLite trigger aborts every update of FieldVal, so the post inside ApplyChanges
        // throws.
        DM->WORK.execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON FieldVal BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        DM->FieldVal.edit();
        DM->FieldVal.fieldByName(QStringLiteral("FieldVal2")).setAsFloat(500);
        QVERIFY_THROWS_EXCEPTION(db::Error, DM->ApplyChanges(true));
        // The lock is released even though ApplyChanges exits by an exception. FieldVal stays in
        // edit with the unposted value.
        QVERIFY(!DM->CalcDisabled);
        QCOMPARE(DM->FieldVal.state(), db::State::Edit);
    }

    void clearedQuantityIsStoredAsZero()
    {
        TestProgram program;
        program.openEmptyProject();
        // Set without calling edit() first, as the other tests' FieldVal writes also do.
        db::Field& quantity = DM->FieldVal.fieldByName(QStringLiteral("FieldVal3"));
        quantity.setAsFloat(12.5);
        quantity.clear();
        // clear() stores 0, not null, and the 0 survives a post and a reopen.
        QVERIFY(!quantity.isNull());
        QCOMPARE(quantity.asFloat(), 0.0);
        DM->FieldVal.post();
        DM->FieldVal.close();
        DM->FieldVal.open();
        QVERIFY(!DM->FieldVal.fieldByName(QStringLiteral("FieldVal3")).isNull());
    }

    void editingAQuantityMarksTheProjectWithoutRecalculating()
    {
        TestProgram program;
        program.openEmptyProject();
        ProjectModified = false;
        EvaluationCounter evaluations(DM->XLSCalculator);
        const int before = evaluations.count();
        // Entering edit alone sets ProjectModified and evaluates nothing.
        DM->FieldVal.edit();
        QVERIFY(ProjectModified);
        QCOMPARE(evaluations.count(), before);
    }

    void editingTheParticularsMarksTheProjectUnlessLocked_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("field");
        QTest::newRow("object") << "P" << "З_Объект";
        QTest::newRow("customer") << "PA" << "Наименование";
        QTest::newRow("contractor") << "FA" << "Name";
        QTest::newRow("switch") << "TCh" << "En3";
    }

    void editingTheParticularsMarksTheProjectUnlessLocked()
    {
        QFETCH(QString, query);
        QFETCH(QString, field);
        TestProgram program;
        program.openEmptyProject();
        db::Query* edited = nullptr;
        for (db::Query* q : DM->WORK.queries())
            if (q->name() == query)
                edited = q;
        QVERIFY(edited);

        // Filled by a routine that holds the lock: not the estimator's edit.
        ProjectModified = false;
        DM->CalcDisabled = true;
        edited->fieldByName(field).setValue(QStringLiteral("1"));
        edited->post();
        DM->CalcDisabled = false;
        QVERIFY(!ProjectModified);

        // Without the lock, the same edit marks the project at once, before any post.
        edited->fieldByName(field).setValue(QStringLiteral("0"));
        QVERIFY(ProjectModified);
        edited->post();
    }

    void applyChangesKeepsALockItFound()
    {
        TestProgram program;
        program.openEmptyProject();
        DM->CalcDisabled = true; // an open or a save in progress
        // A lock that was already set stays set. When ApplyChanges takes the lock itself, it
        // releases it on return.
        DM->ApplyChanges(true);
        QVERIFY(DM->CalcDisabled);
        DM->CalcDisabled = false;
        DM->ApplyChanges(true);
        QVERIFY(!DM->CalcDisabled);
    }

    void editingAChapterRowMarksTheProjectAndRecalculatesBeforeTheFactorIsWritten()
    {
        TestProgram program;
        program.openEmptyProject();
        switchOn({1});
        DM->FieldVal.fieldByName(QStringLiteral("FieldVal1")).setAsFloat(1000);
        DM->ApplyChanges(true);
        const Money withoutFactor = StoredEstimate().ChapterCosts[0];
        ProjectModified = false;
        EvaluationCounter evaluations(DM->XLSCalculator);
        const int before = evaluations.count();

        // A factor click: the row goes into edit, then the factor is stored and written.
        // (A field that no check box shows, so that no chapter frame applies on its own.)
        DM->Ch1.edit();
        QVERIFY(ProjectModified);
        QCOMPARE(evaluations.count() - before, 3);
        DM->Ch1.fieldByName(QStringLiteral("Ch15")).setAsBoolean(true);
        // Writes 0.8 into E31 without evaluating, so the stored cost is still the one without the
        // factor.
        DM->WriteChCell(true, QStringLiteral("E31"), 0.8, 1);
        QCOMPARE(StoredEstimate().ChapterCosts[0], withoutFactor);

        // Its post recalculates, with the row still in edit state.
        DM->Ch1.post();
        QCOMPARE(evaluations.count() - before, 6);
        // The second calculation sees the factor, so the cost falls below the one without it.
        QVERIFY(StoredEstimate().ChapterCosts[0] < withoutFactor);
    }

    void projectPostRecalculatesWithTheValuesBeingPosted()
    {
        TestProgram program;
        program.openEmptyProject();
        switchOn({5});
        DM->FieldVal.fieldByName(QStringLiteral("FieldVal5")).setAsFloat(250); // 3039 + 3.46 × 250 = 3904
        DM->ApplyChanges(true);
        // 3904 × 20 / 100 = 780.80.
        QCOMPARE(StoredEstimate().EstimateVat, Money::fromDouble(780.80)); // the empty project's 20 %
        DM->P.fieldByName(QStringLiteral("НДС")).setAsFloat(10);
        // Posting P recalculates with the new VAT: 3904 × 10 / 100 = 390.40.
        DM->P.post();
        QCOMPARE(StoredEstimate().EstimateVat, Money::fromDouble(390.40));
    }

    void writeChCell_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<double>("expected");
        // Ticked writes the given factor 0.3, not ticked writes 1, and under the lock the cell
        // keeps its 7.
        QTest::newRow("ticked") << true << false << 0.3;
        QTest::newRow("not ticked") << false << false << 1.0;
        QTest::newRow("under the lock") << true << true << 7.0;
    }

    void writeChCell()
    {
        QFETCH(bool, ticked);
        QFETCH(bool, locked);
        QFETCH(double, expected);
        TestProgram program;
        // The 7 marks the cell, so the locked case shows that nothing was written.
        firstSheet().setNumber(QStringLiteral("E33"), 7);
        EvaluationCounter evaluations(DM->XLSCalculator);
        const int before = evaluations.count();
        DM->CalcDisabled = locked;
        DM->WriteChCell(ticked, QStringLiteral("E33"), 0.3, 1);
        DM->CalcDisabled = false;
        QCOMPARE(firstSheet().number(QStringLiteral("E33")), expected);
        // WriteChCell evaluates nothing in any of the three cases.
        QCOMPARE(evaluations.count(), before);
    }
};

KERBO_PROGRAM_TEST_MAIN(TDMTest)

#include "TDM_test.moc"
