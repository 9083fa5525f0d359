/*
 * Qt Test cases for a memo widget bound to a text column. Each test gets a fresh two-row table and
 * a shown form whose memo is bound to that column. The tests check how the text follows the
 * current record, how typing puts the query into edit and is stored by a post or by leaving, and
 * how code and an unbound memo set text. init builds the table before the form, and cleanup resets
 * the form first, so the memo is destroyed while the data source it points at still exists.
 */
#include "Form.h"
#include "TestTable.h"

#include "platform/widgets/DBMemo.h"

#include <QTest>

#include <memory>

using widgets::DBMemo;

class DBMemoTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestTable> table;
    std::unique_ptr<Form> form;
    DBMemo* memo = nullptr;

private slots:
    void init()
    {
        // Row 1 holds a two-line text and row 2 a NULL; ordering by ID puts row 1 first, and the
        // tests expect it to be current at the start.
        table = std::make_unique<TestTable>(
            QStringLiteral("CREATE TABLE AGENTS (ID INTEGER PRIMARY KEY, Дополнительно TEXT);"
                           "INSERT INTO AGENTS VALUES (1, 'строка 1\nстрока 2'), (2, NULL);"),
            QStringLiteral("SELECT * FROM AGENTS ORDER BY ID"));
        form = std::make_unique<Form>();
        memo = form->add(new DBMemo);
        memo->setDataSource(&table->source);
        memo->setDataField(QStringLiteral("Дополнительно"));
        // Focus and key tests below need an active window, so init fails early if the window never
        // becomes active.
        QVERIFY(form->showActive());
    }

    void cleanup()
    {
        form.reset();
        table.reset();
    }

    void followsTheRecord()
    {
        QCOMPARE(memo->text(), QStringLiteral("строка 1\nстрока 2"));
        table->query.next();
        // Moving to the NULL row must clear the text rather than keep the previous record's text.
        QCOMPARE(memo->text(), QString());
    }

    void typingEditsAndAPostStoresIt()
    {
        memo->setFocus();
        // With the cursor at the end, the typed character is appended, which gives the expected
        // "…строка 2!" value after the post.
        memo->moveCursor(QTextCursor::End);
        typeText(memo, QStringLiteral("!"));
        QCOMPARE(table->query.state(), db::State::Edit);
        table->query.post();
        QCOMPARE(table->stored(QStringLiteral("SELECT Дополнительно FROM AGENTS WHERE ID=1")).toString(),
                 QStringLiteral("строка 1\nстрока 2!"));
    }

    void leavingStoresTheText()
    {
        form->enter(memo);
        typeText(memo, QStringLiteral("Новое"));
        form->leave();
        // Only the start is compared, because the typed text is inserted where the focus put the
        // cursor and the old text may follow it.
        QVERIFY(table->field("Дополнительно").asString().startsWith(QStringLiteral("Новое")));
    }

    void aClosedQueryRefusesTyping()
    {
        table->query.close();
        memo->setFocus();
        typeText(memo, QStringLiteral("x"));
        // With the query closed, the key is refused and the memo stays empty.
        QCOMPARE(memo->text(), QString());
    }

    void codeSetsThroughTheField()
    {
        memo->setText(QStringLiteral("заметка"));
        QCOMPARE(table->field("Дополнительно").asString(), QStringLiteral("заметка"));
    }

    void unboundMemo()
    {
        // Without a data source or field, the memo keeps whatever text code sets.
        DBMemo* hint = form->add(new DBMemo);
        hint->setText(QStringLiteral("подсказка"));
        QCOMPARE(hint->text(), QStringLiteral("подсказка"));
    }
};

QTEST_MAIN(DBMemoTest)
#include "DBMemo_test.moc"
