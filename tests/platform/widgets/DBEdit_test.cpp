/*
 * Checks a line edit bound to a text or number field. Field changes show at once, while typed text
 * puts the query in edit and reaches the field only on leaving. type() enters the box, selects all
 * and types, but does not leave, so each test chooses when to commit with form->leave(). The
 * remaining tests cover empty text, numbers with a comma, a closed query, the ellipsis button,
 * enter and exit events, and an unbound edit.
 */
#include "Form.h"
#include "TestTable.h"

#include "platform/widgets/ControlEvents.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/EditButtons.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using widgets::DBEdit;

class DBEditTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestTable> table;
    std::unique_ptr<Form> form;
    DBEdit* edit = nullptr;

    void type(const QString& text)
    {
        form->enter(edit);
        edit->lineEdit()->selectAll();
        // Typing replaces the selection.
        typeText(edit->lineEdit(), text);
    }

private slots:
    void init()
    {
        table = std::make_unique<TestTable>(
            QStringLiteral("CREATE TABLE проект (Номер TEXT, [З_Объект] TEXT, [Договорный коэфф] REAL);"
                           "INSERT INTO проект VALUES ('1', 'Склад', 1.5);"),
            QStringLiteral("SELECT * FROM [проект]"));
        form = std::make_unique<Form>();
        edit = form->add(new DBEdit);
        edit->setDataSource(&table->source);
        // The name differs in case from the column З_Объект and still binds.
        edit->setDataField(QStringLiteral("з_объект")); // any case
        QVERIFY(form->showActive());
    }

    void cleanup()
    {
        form.reset();
        table.reset();
    }

    void bindsBothWays()
    {
        QCOMPARE(edit->text(), QStringLiteral("Склад"));
        QSignalSpy changed(edit, &DBEdit::changed);
        table->field("З_Объект").setAsString(QStringLiteral("Цех"));
        QCOMPARE(edit->text(), QStringLiteral("Цех"));
        // Each field change raises changed once.
        QCOMPARE(changed.count(), 1);

        type(QStringLiteral("Гараж"));
        // Typing puts the query into edit before the text is stored.
        QCOMPARE(table->query.state(), db::State::Edit);
        form->leave();
        QCOMPARE(table->field("З_Объект").asString(), QStringLiteral("Гараж"));
        table->query.post();
        QCOMPARE(table->stored(QStringLiteral("SELECT [З_Объект] FROM проект")).toString(), QStringLiteral("Гараж"));
    }

    void anEmptyTextIsStoredAsEmptyText()
    {
        type(QString());
        // Backspace removes the old text, which is still selected, leaving an empty box.
        QTest::keyClick(edit->lineEdit(), Qt::Key_Backspace);
        form->leave();
        table->query.post();
        const QVariant stored = table->stored(QStringLiteral("SELECT [З_Объект] FROM проект"));
        // Emptied text is stored as an empty string, not NULL.
        QVERIFY(!stored.isNull());
        QCOMPARE(stored.toString(), QString());
    }

    void aNumberFieldTakesOnlyANumber()
    {
        edit->setDataField(QStringLiteral("Договорный коэфф"));
        // The REAL value 1.5 is shown with a comma.
        QCOMPARE(edit->text(), QStringLiteral("1,5"));
        type(QStringLiteral("полтора"));
        form->leave();
        QCOMPARE(table->field("Договорный коэфф").asFloat(), 1.5);
        // The refused word is replaced by the field's value again.
        QCOMPARE(edit->text(), QStringLiteral("1,5"));
        type(QStringLiteral("2,25"));
        form->leave();
        QCOMPARE(table->field("Договорный коэфф").asFloat(), 2.25);
    }

    void aClosedQueryRefusesTyping()
    {
        table->query.close();
        // A closed query shows nothing, and reopening it shows the field again.
        QCOMPARE(edit->text(), QString());
        type(QStringLiteral("x"));
        QCOMPARE(edit->text(), QString());
        table->query.open();
        QCOMPARE(edit->text(), QStringLiteral("Склад"));
    }

    void ellipsisButtonAndEvents()
    {
        const int ellipsis = edit->editButtons()->add(widgets::EditButtons::Ellipsis);
        QSignalSpy clicked(edit->editButtons(), &widgets::EditButtons::clicked);
        QSignalSpy entered(edit->events(), &widgets::ControlEvents::entered);
        QSignalSpy exited(edit->events(), &widgets::ControlEvents::exited);
        edit->editButtons()->button(ellipsis)->click();
        QCOMPARE(clicked.count(), 1);
        form->enter(edit);
        form->leave();
        QCOMPARE(entered.count(), 1);
        // Entering and leaving once raise entered and exited once each.
        QCOMPARE(exited.count(), 1);
    }

    void unboundEditKeepsItsText()
    {
        DBEdit* plain = form->add(new DBEdit);
        plain->setText(QStringLiteral("введите краткое наименование"));
        QCOMPARE(plain->text(), QStringLiteral("введите краткое наименование"));
        // Without a data source, value() is the text itself.
        QCOMPARE(plain->value().toString(), QStringLiteral("введите краткое наименование"));
    }
};

QTEST_MAIN(DBEditTest)
#include "DBEdit_test.moc"
