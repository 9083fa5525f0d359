/*
 * Drives RecalcTabs on a TestProgram with a fresh empty project. enter() writes a Project's
 * switches, quantities and coefficients into the TCh, FieldVal and P record buffers. The test then
 * calls RecalcTabs and reads StoredEstimate(). figures checks every chapter cost, the sum, the
 * adjusted sum, VAT and total. A second test counts workbook evaluations, and the last checks that
 * RecalcTabs leaves everything as it was without a project or while DM->CalcDisabled is set.
 */
#include "TestProgram.h"
// The estimate calculation end to end: a working copy of the empty project,
// the installed calculation workbook, RecalcTabs as the main window calls it.
// The chapter costs come from the published price tables (chapters 5 and 9)
// and the sample table of chapter 1:
//   chapter 1, 3758 m²:      3720 + 2.248 × 3758    = 12167.984  -> 12167.98
//   chapter 5, 200.3887 m²:  3039 + 3.46 × 200.3887 = 3732.344902: read upward
//                            as 3732.3450 -> 3732.35 (to nearest: 3732.3449 -> 3732.34)
//   chapter 9, 10 m²:        fixed 3404
//   chapter 4, 3 directions: 4302 + 2505.5 × 3      = 11818.50 (switched off below)
// Their sum is 19304.33.

#include "EvaluationCounter.h"
#include "core/EstimateCalculation.h"
#include "core/RecalcTabs.h"
#include "core/TDM.h"
#include "platform/widgets/Application.h"

#include "support/ProgramTestMain.h"

#include <QTest>

#include <cfenv>

using testing_support::EvaluationCounter;

namespace {

Money money(const QString& text)
{
    return Money::fromDouble(text.toDouble());
}

// One row of input. Only switchedOn and quantities lack defaults, so Project{{1, 5, 9},
// kQuantities} takes inflation 1, contract off at 1 and VAT 20.
struct Project {
    // Chapter numbers from 1 to 9 whose En switch is set. Every other chapter is switched off.
    QList<int> switchedOn;
    QList<double> quantities; // chapters 1 to 9
    double inflation = 1;
    bool contractOn = false;
    double contract = 1;
    // VAT in percent. For example, 19304.33 × 20 / 100 = 3860.866, which rounds to 3860.87.
    double vat = 20;
};

// Index n - 1 holds chapter n: chapter 1 is 3758, chapter 4 is 3, chapter 5 is 200.3887 and
// chapter 9 is 10, matching the costs in the header.
const QList<double> kQuantities = {3758, 0, 0, 3, 200.3887, 0, 0, 0, 10};

// Puts the project's values into the record buffers, unposted, as the main
// window's controls leave them before a calculation.
void enter(const Project& project)
{
    // project.quantities must hold at least nine values, because at(n - 1) is read for every
    // chapter.
    for (int n = 1; n <= 9; ++n) {
        DM->TCh.fieldByName(QStringLiteral("En%1").arg(n)).setAsBoolean(project.switchedOn.contains(n));
        DM->FieldVal.fieldByName(QStringLiteral("FieldVal%1").arg(n)).setAsFloat(project.quantities.at(n - 1));
    }
    // The P fields are found by their Russian column names. Nothing here posts them, so they stay
    // in the buffer.
    DM->P.fieldByName(QStringLiteral("Действ коэфф инфляции")).setAsFloat(project.inflation);
    DM->P.fieldByName(QStringLiteral("Договорный коэфф вкл")).setAsBoolean(project.contractOn);
    DM->P.fieldByName(QStringLiteral("Договорный коэфф")).setAsFloat(project.contract);
    DM->P.fieldByName(QStringLiteral("НДС")).setAsFloat(project.vat);
}

} // namespace

Q_DECLARE_METATYPE(Project)

class RecalcTabsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void figures_data()
    {
        QTest::addColumn<Project>("project");
        QTest::addColumn<QStringList>("costs");
        QTest::addColumn<QString>("adjusted");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("total");
        // Chapters 2, 3, 4, 6, 7 and 8 are expected at 0 here, chapter 4 included, because it is
        // off in every row that uses these costs.
        const QStringList costs = {"12167.98", "0", "0", "0", "3732.35", "0", "0", "0", "3404"};
        const Project counted{{1, 5, 9}, kQuantities};
        QTest::newRow("chapters on with quantities, chapter 4 off")
            << counted << costs << "19304.33" << "3860.87" << "23165.20";
        // Chapter 2 is on, but its quantity is 0, so it adds nothing and every figure matches the
        // first row.
        QTest::newRow("a chapter on with quantity 0 costs 0")
            << Project{{1, 2, 5, 9}, kQuantities} << costs << "19304.33" << "3860.87" << "23165.20";
        QTest::newRow("every chapter off")
            << Project{{}, kQuantities} << QStringList(9, "0") << "0" << "0" << "0";
        // Worked: 19304.33 × 1.3 = 25095.629, giving 25095.63. VAT is 5019.1258, giving 5019.13,
        // and the total is 30114.76.
        Project contract = counted;
        contract.inflation = 1.1;
        contract.contractOn = true;
        contract.contract = 1.3;
        QTest::newRow("contract 1.3 on replaces inflation 1.1")
            << contract << costs << "25095.63" << "5019.13" << "30114.76";
        contract.contractOn = false;
        // With the contract off, inflation applies: 19304.33 × 1.1 = 21234.763, giving 21234.76.
        // VAT is 4246.95 and the total is 25481.71.
        QTest::newRow("contract off: inflation 1.1")
            << contract << costs << "21234.76" << "4246.95" << "25481.71";
        contract.contractOn = true;
        contract.contract = 0;
        // A contract coefficient of 0 is not used even while switched on, so this row expects the
        // inflation figures.
        QTest::newRow("contract on at 0: inflation applies")
            << contract << costs << "21234.76" << "4246.95" << "25481.71";
        contract.inflation = 0;
        // With both coefficients at 0, the adjusted sum equals the plain sum of 19304.33.
        QTest::newRow("both coefficients 0: the sum")
            << contract << costs << "19304.33" << "3860.87" << "23165.20";
        Project noVat = counted;
        noVat.vat = 0;
        // With VAT at 0, the total equals the adjusted sum.
        QTest::newRow("VAT 0") << noVat << costs << "19304.33" << "0" << "19304.33";
    }

    void figures()
    {
        QFETCH(Project, project);
        QFETCH(QStringList, costs);
        QFETCH(QString, adjusted);
        QFETCH(QString, vat);
        QFETCH(QString, total);
        TestProgram program;
        program.openEmptyProject();
        enter(project);

        // The second argument, true, makes the call also post the unposted buffers, which the
        // Browse check at the end confirms. The evaluation-count test applies the buffers first
        // and passes false instead.
        RecalcTabs(0, true);

        const EstimateFigures& f = StoredEstimate();
        Money sum;
        // The nine stored costs are both compared and summed, so EstimateSum is checked against
        // what the calculation itself stored.
        for (int n = 1; n <= 9; ++n) {
            QCOMPARE(f.ChapterCosts[n - 1], money(costs[n - 1]));
            sum += f.ChapterCosts[n - 1];
        }
        QCOMPARE(f.EstimateSum, sum);
        QCOMPARE(f.EstimateWithCoefficient, money(adjusted));
        QCOMPARE(f.EstimateVat, money(vat));
        QCOMPARE(f.EstimateTotal, money(total));
        // The chapter 5 figure is read upward during the calculation, yet the rounding mode must
        // be round-to-nearest again once RecalcTabs returns.
        QCOMPARE(std::fegetround(), FE_TONEAREST);
        // The applying form posted the quantities.
        QCOMPARE(DM->FieldVal.state(), db::State::Browse);
    }

    void evaluatesThreeTimesAndTheFirstSheetOnceMoreForChapter5_data()
    {
        QTest::addColumn<QList<int>>("switchedOn");
        QTest::addColumn<int>("evaluations");
        // Chapter 5 adds one evaluation of the first sheet to the three every calculation makes,
        // giving 4. With chapter 5 off the count is 3.
        QTest::newRow("chapter 5 counts") << QList<int>{1, 5} << 4;
        QTest::newRow("chapter 5 off") << QList<int>{1, 9} << 3;
    }

    void evaluatesThreeTimesAndTheFirstSheetOnceMoreForChapter5()
    {
        QFETCH(QList<int>, switchedOn);
        QFETCH(int, evaluations);
        TestProgram program;
        program.openEmptyProject();
        enter(Project{switchedOn, kQuantities});
        // Applied without recalculating, so RecalcTabs(0, false) below finds nothing to post, and
        // only its own evaluations fall after the counter starts.
        DM->ApplyChanges(false);
        EvaluationCounter counter(DM->XLSCalculator);
        // Only evaluations after this point are counted, so the difference is what RecalcTabs
        // made.
        const int before = counter.count();
        RecalcTabs(0, false);
        QCOMPARE(counter.count() - before, evaluations);
    }

    void doesNothingWhileLockedOrWithoutAProject()
    {
        TestProgram program;
        DM->WORK.close(); // the start-up's new project goes
        EvaluationCounter counter(DM->XLSCalculator);
        // A marker total: if RecalcTabs ran, the stored estimate would overwrite it.
        StoredEstimate().EstimateTotal = money(QStringLiteral("1.23"));
        int before = counter.count();
        RecalcTabs(0, true); // no project
        QCOMPARE(counter.count(), before);
        QCOMPARE(StoredEstimate().EstimateTotal, money(QStringLiteral("1.23")));

        program.openEmptyProject();
        enter(Project{{1}, kQuantities}); // the main window's switches recalculate on their own
        StoredEstimate().EstimateTotal = money(QStringLiteral("1.23"));
        before = counter.count();
        // The lock is set only for this call and cleared before the checks, so a failing check
        // does not leave the program locked.
        DM->CalcDisabled = true;
        RecalcTabs(0, true);
        DM->CalcDisabled = false;
        QCOMPARE(counter.count(), before);
        QCOMPARE(StoredEstimate().EstimateTotal, money(QStringLiteral("1.23")));
        QCOMPARE(DM->FieldVal.state(), db::State::Edit); // nothing applied
    }
};

KERBO_PROGRAM_TEST_MAIN(RecalcTabsTest)

#include "RecalcTabs_test.moc"
