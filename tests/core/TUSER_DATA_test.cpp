/*
 * Tests the customers module's record ordering, its last-record lookup and the question it asks
 * before a record is posted. Each slot builds its own TestProgram, so every edit lands in a fresh
 * copy of the installed databases and never reaches the next slot. MoveRec swaps the RecNum of the
 * current record with that of its neighbour, and the query then lists records in RecNum order.
 * Whether a post asks first is decided by the global SkipSaveQuestion flag. ModalAnswer stands
 * ready to answer any message box and records whether one was shown and what it said.
 */
#include "TestProgram.h"
// The customers database module on a started program with a copy of the
// installed customers database: three customers (RecNum 1 to 3, IDs 1 to 3)
// and two contractors.

#include "platform/db/Abort.h"
#include "platform/widgets/Application.h"
#include "core/TUSER_DATA.h"
#include "support/ProgramTestMain.h"
#include "support/ModalAnswer.h"

#include <QTest>

using testing_support::ModalAnswer;

namespace {

// ID and RecNum of every row, in the query's order.
QList<QPair<qint64, qint64>> rows(db::Query& query)
{
    QList<QPair<qint64, qint64>> out;
    // The cursor is remembered here and put back below, so reading the rows never moves it;
    // moveRec compares recNo right after calling this.
    const int at = query.recNo();
    for (query.first(); !query.eof(); query.next())
        out << qMakePair(query.fieldByName(QStringLiteral("ID")).asInteger(),
                         query.fieldByName(QStringLiteral("RecNum")).asInteger());
    query.setRecNo(at);
    return out;
}

// Used to tell whether the cursor stayed on a record or only on a row number.
qint64 currentId(db::Query& query)
{
    return query.fieldByName(QStringLiteral("ID")).asInteger();
}

// Clears the flag however the test ends.
class SkippingQuestion {
public:
    // While set, a post saves without showing the question; the destructor puts it back to false
    // even when a failed QCOMPARE returns early, so the next test asks again.
    explicit SkippingQuestion(bool skip) { SkipSaveQuestion = skip; }
    ~SkippingQuestion() { SkipSaveQuestion = false; }
};

using Rows = QList<QPair<qint64, qint64>>;

} // namespace

class TUSER_DATATest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void moveRec_data()
    {
        // row is the 1-based RecNo to start from, direction 0 moves up and 1 moves down, and
        // rowAfter is where the cursor must end. For "middle down", ID 2 and ID 3 swap RecNums 2
        // and 3, so the list reads IDs 1, 3, 2 and the cursor follows ID 2 to row 3. At either end
        // ("last down", "first up") nothing changes.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("direction");
        QTest::addColumn<Rows>("after"); // (ID, RecNum) in list order
        QTest::addColumn<int>("rowAfter");
        QTest::newRow("middle down") << 2 << 1 << Rows{{1, 1}, {3, 2}, {2, 3}} << 3;
        QTest::newRow("middle up") << 2 << 0 << Rows{{2, 1}, {1, 2}, {3, 3}} << 1;
        QTest::newRow("first down") << 1 << 1 << Rows{{2, 1}, {1, 2}, {3, 3}} << 2;
        QTest::newRow("last down") << 3 << 1 << Rows{{1, 1}, {2, 2}, {3, 3}} << 3;
        QTest::newRow("first up") << 1 << 0 << Rows{{1, 1}, {2, 2}, {3, 3}} << 1;
    }

    void moveRec()
    {
        QFETCH(int, row);
        QFETCH(int, direction);
        QFETCH(Rows, after);
        QFETCH(int, rowAfter);
        TestProgram program;
        db::Query& agents = USER_DATA->AGENTS;
        agents.setRecNo(row);
        const qint64 moved = currentId(agents);
        // MoveRec may post the record, and without the flag that post would stop on the question.
        SkippingQuestion skip(true);

        USER_DATA->MoveRec(agents, QStringLiteral("AGENTS"), direction);

        QCOMPARE(rows(agents), after);
        QCOMPARE(agents.recNo(), rowAfter);
        QCOMPARE(currentId(agents), moved); // the cursor follows the record
    }

    void moveRecOfTheOnlyRecordDoesNothing()
    {
        TestProgram program;
        // Only firm ID 2 is left, with RecNum 2, so the one record is both first and last.
        USER_DATA->CORE.execute(QStringLiteral("DELETE FROM FIRMS WHERE ID <> 2"));
        db::Query& firms = USER_DATA->FIRMS;
        // The rows were deleted through CORE, so the list is reopened to see them gone.
        firms.close();
        firms.open();
        SkippingQuestion skip(true);
        USER_DATA->MoveRec(firms, QStringLiteral("FIRMS"), 0);
        USER_DATA->MoveRec(firms, QStringLiteral("FIRMS"), 1);
        // The record keeps RecNum 2 and is not renumbered to 1.
        QCOMPARE(rows(firms), (Rows{{2, 2}}));
    }

    void moveRecSavesAPendingEditWithoutAsking()
    {
        TestProgram program;
        db::Query& agents = USER_DATA->AGENTS;
        agents.setRecNo(1);
        // The edit is left unposted; MoveRec has to post it itself before it moves the record.
        agents.fieldByName(QStringLiteral("Наименование")).setAsString(QStringLiteral("Переименован"));
        SkippingQuestion skip(true);
        // Answering No would drop the edit, so the next check that the box never showed proves the
        // edit was saved without asking.
        ModalAnswer no(QMessageBox::No);
        USER_DATA->MoveRec(agents, QStringLiteral("AGENTS"), 1);
        QVERIFY(!no.seen());
        QCOMPARE(agents.recNo(), 2);
        QCOMPARE(agents.fieldByName(QStringLiteral("Наименование")).asString(), QStringLiteral("Переименован"));
        QCOMPARE(rows(agents), (Rows{{2, 1}, {1, 2}, {3, 3}}));
    }

    void getLastRec()
    {
        TestProgram program;
        // The result is the highest RecNum in the named table; the table name is accepted in
        // another case, as "Firms" shows.
        QCOMPARE(USER_DATA->GetLastRec(QStringLiteral("AGENTS")), 3);
        QCOMPARE(USER_DATA->GetLastRec(QStringLiteral("Firms")), 2);
        USER_DATA->CORE.execute(QStringLiteral("DELETE FROM FIRMS"));
        // On an empty table the result is 0, so the next RecNum handed out is 1.
        QCOMPARE(USER_DATA->GetLastRec(QStringLiteral("Firms")), 0); // the first record then gets 1
    }

    void saveQuestion_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("nameField");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("saved");
        // For each list and its name field there are three cases. When skipped, No is prepared but
        // must never be seen and the record is saved. Yes asks and saves. No asks and keeps the
        // stored values.
        const int yes = QMessageBox::Yes;
        const int no = QMessageBox::No;
        for (const auto& [query, field] : {std::pair{"AGENTS", "Наименование"}, std::pair{"FIRMS", "Name"}}) {
            const QString q = QString::fromLatin1(query);
            const QString f = QString::fromUtf8(field);
            QTest::addRow("%s, skipped", query) << q << f << true << no << false << true;
            QTest::addRow("%s, Yes", query) << q << f << false << yes << true << true;
            QTest::addRow("%s, No", query) << q << f << false << no << true << false;
        }
    }

    void saveQuestion()
    {
        QFETCH(QString, query);
        QFETCH(QString, nameField);
        QFETCH(bool, skip);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, saved);
        TestProgram program;
        db::Query& list = query == QLatin1String("AGENTS") ? USER_DATA->AGENTS : USER_DATA->FIRMS;
        list.setRecNo(2);
        const QString before = list.fieldByName(nameField).asString();
        // A second field is changed too, so the test shows that the whole record is saved or
        // dropped, not only its name.
        const QString other = list.field(3).asString();
        list.fieldByName(nameField).setAsString(QStringLiteral("Новое имя"));
        list.field(3).setAsString(QStringLiteral("изменено"));
        SkippingQuestion skipping(skip);
        ModalAnswer box(static_cast<QMessageBox::StandardButton>(answer));

        if (saved) {
            list.post();
        } else {
            // Answering No cancels the post by throwing db::Abort.
            QVERIFY_THROWS_EXCEPTION(db::Abort, list.post());
        }

        QCOMPARE(box.seen(), asked);
        if (asked)
            QCOMPARE(box.text(), QStringLiteral("Сохранить изменения в \"Новое имя\" ?"));
        QCOMPARE(list.state(), db::State::Browse);
        QCOMPARE(list.recNo(), 2);
        // Reopening reads the record back from the database and not from the edit buffer.
        list.close();
        list.open();
        list.setRecNo(2);
        QCOMPARE(list.fieldByName(nameField).asString(), saved ? QStringLiteral("Новое имя") : before);
        QCOMPARE(list.field(3).asString(), saved ? QStringLiteral("изменено") : other);
    }

    void newCustomerIsNamedInTheQuestion()
    {
        TestProgram program;
        db::Query& agents = USER_DATA->AGENTS;
        agents.append();
        // A new record takes the next RecNum after the last one.
        agents.fieldByName(QStringLiteral("RecNum")).setAsInteger(USER_DATA->GetLastRec(QStringLiteral("AGENTS")) + 1);
        agents.fieldByName(QStringLiteral("Наименование")).setAsString(QStringLiteral("Новый заказчик"));
        ModalAnswer no(QMessageBox::No);
        QVERIFY_THROWS_EXCEPTION(db::Abort, agents.post());
        QCOMPARE(no.text(), QStringLiteral("Сохранить изменения в \"Новый заказчик\" ?"));
        // Answering No removes the appended record, so the count is back to the three installed
        // customers.
        QCOMPARE(agents.recordCount(), 3); // the new record is gone
    }

    void afterPostTheCursorKeepsItsRowNotItsRecord()
    {
        TestProgram program;
        db::Query& agents = USER_DATA->AGENTS;
        // By name: АО «Сосновый бор» (2), ДК «Радуга» (3), ТЦ «Ладожский берег» (1).
        agents.setSql(QStringLiteral("SELECT * FROM AGENTS ORDER BY Наименование"));
        agents.open();
        QCOMPARE(currentId(agents), qint64(2));
        // The new name sorts after all the others. After the post, row 1 holds ID 3 and the edited
        // record ID 2 sits on the last row, while recNo stays 1.
        agents.fieldByName(QStringLiteral("Наименование")).setAsString(QStringLiteral("ЯЯ «Сосновый бор»"));
        ModalAnswer yes(QMessageBox::Yes);
        agents.post();
        QVERIFY(yes.seen());
        QCOMPARE(agents.recNo(), 1);
        QCOMPARE(currentId(agents), qint64(3));
        QCOMPARE(rows(agents).last().first, qint64(2));
    }
};

KERBO_PROGRAM_TEST_MAIN(TUSER_DATATest)

#include "TUSER_DATA_test.moc"
