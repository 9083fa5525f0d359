/*
 * Checks a date edit bound to a DATE column that holds ISO text. The edit shows dates as
 * day.month.year, stores typed dates back as ISO text, stores an empty date as NULL, and refuses
 * impossible dates and letters. type() replaces the whole text as a user would and leaves the box,
 * which commits it. stored() posts and reads the column back.
 */
#include "Form.h"
#include "TestTable.h"

#include "platform/widgets/DBDateEdit.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using widgets::DBDateEdit;

class DBDateEditTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestTable> table;
    std::unique_ptr<Form> form;
    DBDateEdit* edit = nullptr;

    void type(const QString& text)
    {
        form->enter(edit);
        edit->lineEdit()->selectAll();
        // Backspace on the full selection empties the box before typing, so short text does not
        // merge with the old date.
        QTest::keyClick(edit->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(edit->lineEdit(), text);
        form->leave();
    }

    QVariant stored()
    {
        table->query.post();
        // In SQLite, concatenating with '' returns the stored value as text and keeps NULL as
        // NULL, so the check sees exactly what was written.
        return table->stored(QStringLiteral("SELECT [Дата договора] || '' FROM проект"));
    }

private slots:
    void init()
    {
        table = std::make_unique<TestTable>(
            QStringLiteral("CREATE TABLE проект ([Дата договора] DATE); INSERT INTO проект VALUES ('2024-03-05');"),
            QStringLiteral("SELECT * FROM проект"));
        form = std::make_unique<Form>();
        edit = form->add(new DBDateEdit);
        edit->setDataSource(&table->source);
        edit->setDataField(QStringLiteral("Дата договора"));
        QVERIFY(form->showActive());
    }

    void cleanup()
    {
        form.reset();
        table.reset();
    }

    void showsTheShortDateForm()
    {
        QCOMPARE(edit->text(), QStringLiteral("05.03.2024"));
        QCOMPARE(edit->date(), QDate(2024, 3, 5));
        table->field("Дата договора").clear();
        QCOMPARE(edit->text(), QString());
        QVERIFY(!edit->date().isValid());
    }

    void typedDatesAreStoredAsIsoText()
    {
        type(QStringLiteral("31.12.2023"));
        QCOMPARE(stored().toString(), QStringLiteral("2023-12-31"));
    }

    void anEmptyDateIsNull()
    {
        type(QString());
        QVERIFY(stored().isNull());
    }

    void anImpossibleDateIsRefused()
    {
        QSignalSpy changed(edit, &DBDateEdit::changed);
        type(QStringLiteral("31.02.2024"));
        // 31 February does not exist, so the old date comes back and the row keeps 2024-03-05.
        QCOMPARE(edit->text(), QStringLiteral("05.03.2024"));
        QCOMPARE(stored().toString(), QStringLiteral("2024-03-05"));
        // Letters cannot be typed at all.
        form->enter(edit);
        edit->lineEdit()->selectAll();
        QTest::keyClicks(edit->lineEdit(), QStringLiteral("ab"));
        // Even with all text selected, typed letters leave the text unchanged.
        QCOMPARE(edit->text(), QStringLiteral("05.03.2024"));
    }

    void codeSetsAndClears()
    {
        edit->setDate(QDate(2025, 1, 2));
        // Setting the date from code puts the query in edit.
        QCOMPARE(table->query.state(), db::State::Edit);
        QCOMPARE(stored().toString(), QStringLiteral("2025-01-02"));
        // An invalid QDate clears the field to NULL.
        edit->setDate(QDate());
        QVERIFY(stored().isNull());
    }

    void unboundDate()
    {
        DBDateEdit* plain = form->add(new DBDateEdit);
        // 2024 is a leap year, so 29 February is valid.
        plain->setDate(QDate(2024, 2, 29));
        QCOMPARE(plain->text(), QStringLiteral("29.02.2024"));
        QCOMPARE(plain->date(), QDate(2024, 2, 29));
    }
};

QTEST_MAIN(DBDateEditTest)
#include "DBDateEdit_test.moc"
