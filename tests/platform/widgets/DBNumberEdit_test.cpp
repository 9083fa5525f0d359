/*
 * Qt Test cases for a numeric edit bound to a REAL column of a one-row table. Each test gets a new
 * table (FieldVal1 = 1234.5, FieldVal2 = NULL) and a shown form holding an unbound edit, which the
 * test binds with bind() when it needs the field. The tests cover shown text versus edited text
 * (comma decimal separator, no-break space grouping), when typed text reaches the field (leaving,
 * Enter, a post) and when it is refused with a range message, null handling, refreshes driven by
 * the field, and the calculator and edit buttons. stored() reads the committed database value and
 * table->field() reads the query's value, so comparing the two separates pending edits from posted
 * ones.
 */
#include "Form.h"
#include "TestTable.h"

#include "platform/format/NumberText.h"
#include "platform/widgets/CalculatorPopup.h"
#include "platform/widgets/DBNumberEdit.h"
#include "platform/widgets/EditButtons.h"
#include "support/MessageBoxWatch.h"

#include <QAction>

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using widgets::DBNumberEdit;
using widgets::EditButtons;

class DBNumberEditTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestTable> table;
    std::unique_ptr<Form> form;
    DBNumberEdit* edit = nullptr;

    void bind(const char* field)
    {
        // Until this runs, the edit holds its own value; unboundKeepsItsOwnValue and
        // upDownStepsWithinTheLimits rely on that.
        edit->setDataSource(&table->source);
        edit->setDataField(QString::fromUtf8(field));
    }

    double stored(const char* field)
    {
        return table->stored(QStringLiteral("SELECT %1 FROM FieldVal").arg(QString::fromUtf8(field))).toDouble();
    }

    void type(const QString& text)
    {
        // Entering switches the edit to its plain edited text. selectAll makes the typed keys
        // replace the whole value instead of inserting into it. With an empty text, the helper
        // only focuses and selects, so a following Backspace clears the edit.
        form->enter(edit);
        edit->lineEdit()->selectAll();
        QTest::keyClicks(edit->lineEdit(), text);
    }

private slots:
    void init()
    {
        // FieldVal1 has a value for the display and range tests; FieldVal2 starts NULL for tests
        // that write a fresh value.
        table = std::make_unique<TestTable>(
            QStringLiteral("CREATE TABLE FieldVal (FieldVal1 REAL, FieldVal2 REAL, Name TEXT);"
                           "INSERT INTO FieldVal VALUES (1234.5, NULL, 'x');"),
            QStringLiteral("SELECT * FROM [FieldVal]"));
        form = std::make_unique<Form>();
        edit = form->add(new DBNumberEdit);
        edit->setObjectName(QStringLiteral("Tab1Field"));
        QVERIFY(form->showActive());
    }

    void cleanup()
    {
        form.reset();
        table.reset();
    }

    void showsTheFieldByItsDisplayFormat()
    {
        edit->setDisplayFormat(QStringLiteral(",0.00"));
        bind("FieldVal1");
        // ",0.00" groups thousands with a no-break space and pads to two decimals, so 1234.5 shows
        // as "1 234,50". The edited form drops both the grouping and the trailing zero.
        QCOMPARE(edit->text(), QStringLiteral("1\u00A0234,50"));
        QCOMPARE(edit->value().toDouble(), 1234.5);
        form->enter(edit);
        QCOMPARE(edit->text(), QStringLiteral("1234,5")); // plain while edited
        form->leave();
        QCOMPARE(edit->text(), QStringLiteral("1\u00A0234,50"));
    }

    void displayFormats_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("places");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("edited");
        // Rows pair a pattern with its decimal places. "percent" shows 15 as "15%" but edits it as
        // "15", so the sign belongs only to the display. "cost" with "#.##" shows 180000 with no
        // grouping and no decimals.
        QTest::newRow("grouped") << ",0.00" << 2 << 1234567.891 << "1\u00A0234\u00A0567,89" << "1234567,89";
        QTest::newRow("two decimals") << "0.00" << 2 << 1.5 << "1,50" << "1,5";
        QTest::newRow("whole") << "0" << 0 << 7.0 << "7" << "7";
        QTest::newRow("coefficient") << "0.####" << 4 << 1.15 << "1,15" << "1,15";
        QTest::newRow("picker") << "0.00##" << 4 << 2.8248 << "2,8248" << "2,8248";
        QTest::newRow("percent") << "0%" << 0 << 15.0 << "15%" << "15";
        QTest::newRow("short") << "0.##" << 2 << 12.5 << "12,5" << "12,5";
        QTest::newRow("cost") << "#.##" << 2 << 180000.0 << "180000" << "180000";
        QTest::newRow("many") << "0.########" << 0 << 3.0 << "3" << "3";
    }

    void displayFormats()
    {
        QFETCH(QString, pattern);
        QFETCH(int, places);
        QFETCH(double, value);
        QFETCH(QString, shown);
        QFETCH(QString, edited);
        edit->setDisplayFormat(pattern);
        // Places are set before the value, so the value is kept and shown under the row's limit.
        edit->setDecimalPlaces(places);
        edit->setValue(value);
        QCOMPARE(edit->text(), shown);
        form->enter(edit);
        QCOMPARE(edit->text(), edited);
    }

    void typingIsStoredWhenTheEditIsLeft()
    {
        edit->setDisplayFormat(QStringLiteral(",0.00"));
        bind("FieldVal1");
        QSignalSpy changed(edit, &DBNumberEdit::changed);
        type(QStringLiteral("25,5"));
        QCOMPARE(table->query.state(), db::State::Edit);
        QCOMPARE(table->field("FieldVal1").asFloat(), 1234.5); // not yet
        QCOMPARE(edit->value().toDouble(), 25.5);
        // One changed signal per typed key: the four characters of "25,5" give 4, while the field
        // still holds 1234.5 until the edit is left.
        QCOMPARE(changed.count(), 4);
        form->leave();
        QCOMPARE(table->field("FieldVal1").asFloat(), 25.5);
        // After leaving, the text returns to the display format, padded to two decimals.
        QCOMPARE(edit->text(), QStringLiteral("25,50"));
        table->query.post();
        QCOMPARE(stored("FieldVal1"), 25.5);
    }

    void aPostStoresTheTextBeingTyped()
    {
        bind("FieldVal1");
        type(QStringLiteral("7"));
        // The post happens while the edit still has focus, so it must pick up the typed,
        // uncommitted 7 itself.
        table->query.post();
        QCOMPARE(stored("FieldVal1"), 7.0);
    }

    void aDotTypedIsTheDecimalSeparator()
    {
        bind("FieldVal1");
        type(QStringLiteral("2.25"));
        QCOMPARE(edit->text(), QStringLiteral("2,25"));
    }

    void lettersAndExtraDecimalsCannotBeTyped()
    {
        bind("FieldVal1");
        edit->setDecimalPlaces(2);
        type(QStringLiteral("1a2,345"));
        // With 2 places, "1a2,345" loses the letter and the third decimal, leaving "12,34". With 0
        // places, the comma is refused, so "5,5" becomes "55".
        QCOMPARE(edit->text(), QStringLiteral("12,34"));
        edit->setDecimalPlaces(0);
        type(QStringLiteral("5,5"));
        QCOMPARE(edit->text(), QStringLiteral("55"));
    }

    void aValueOutOfRangeIsToldOnceAndKeptUntilEscape_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("Enter") << true;
        QTest::newRow("leaving") << false;
    }

    // Refused, not dropped: the user is told the range once, in a box that
    // takes the focus (and so makes the edit commit again), and the typed
    // text stays, marked, with the focus back on it.
    void aValueOutOfRangeIsToldOnceAndKeptUntilEscape()
    {
        QFETCH(bool, byEnter);
        // Only the maximum is set; the message still shows 0 as the lower bound.
        edit->setMaxValue(999999);
        bind("FieldVal1");
        testing_support::MessageBoxWatch boxes;
        type(QStringLiteral("1000000"));
        if (byEnter)
            QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
        else
            form->leave();
        // Exactly one box, whether Enter or leaving started the commit, even though the box takes
        // the focus and makes the edit commit again.
        QTRY_COMPARE(boxes.texts().size(), 1);
        const auto number = [](double x) { return format::formatFloat(QStringLiteral(",0"), x); };
        // Both numbers in the message use the ",0" grouping, so 1000000 reads with no-break
        // spaces.
        QCOMPARE(boxes.texts().first(), QStringLiteral("Недопустимое значение %1.\nДопустимы значения от 0 до %2.")
                                            .arg(number(1000000), number(999999)));
        QTRY_VERIFY(edit->lineEdit()->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("1000000"));
        // The mark is a line-edit action found by its object name; its tooltip repeats the box's
        // message.
        const QAction* mark = edit->lineEdit()->findChild<QAction*>(QStringLiteral("refusalMark"));
        QVERIFY(mark && mark->isVisible());
        QCOMPARE(mark->toolTip(), boxes.texts().first());
        // The refused value never reaches the field, which keeps 1234.5.
        QCOMPARE(table->field("FieldVal1").asFloat(), 1234.5);

        // Leaving again and a post refuse it without another box, and keep it.
        form->leave();
        table->query.post();
        QCoreApplication::processEvents();
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(!boxes.stacked());
        QCOMPARE(edit->text(), QStringLiteral("1000000"));
        QCOMPARE(stored("FieldVal1"), 1234.5);

        form->enter(edit);
        QTest::keyClick(edit->lineEdit(), Qt::Key_Escape);
        // Escape brings back the field's value in plain edited form and hides the mark.
        QCOMPARE(edit->text(), QStringLiteral("1234,5"));
        QVERIFY(!mark->isVisible());
        // With limits, no minus can be typed below a minimum of 0.
        type(QStringLiteral("-5"));
        QCOMPARE(edit->text(), QStringLiteral("5"));
    }

    void aCorrectedValueIsStoredAndTheRangeIsKnownToCode()
    {
        edit->setMaxValue(999999);
        bind("FieldVal1");
        testing_support::MessageBoxWatch boxes;
        type(QStringLiteral("1000000"));
        QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(boxes.texts().size(), 1);
        type(QStringLiteral("999999"));
        // Typing an allowed value hides the mark before any commit happens.
        QVERIFY(!edit->lineEdit()->findChild<QAction*>(QStringLiteral("refusalMark"))->isVisible());
        QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
        // The corrected value is written on Enter, and no second box follows.
        QCOMPARE(table->field("FieldVal1").asFloat(), 999999.0);
        QCoreApplication::processEvents();
        QCOMPARE(boxes.texts().size(), 1);
        // The same range, asked by code that sets values itself.
        QCOMPARE(edit->refusalOf(2e6), QStringLiteral("Недопустимое значение 2\u00A0000\u00A0000.\n"
                                                      "Допустимы значения от 0 до 999\u00A0999."));
        // An empty string means the value is allowed; 0 is the lower bound itself.
        QVERIFY(edit->refusalOf(0).isEmpty());
    }

    void updateDataMayClampBeforeTheValueIsStored()
    {
        edit->setMaxValue(50);
        edit->setDisplayFormat(QStringLiteral("0%"));
        edit->setDecimalPlaces(0);
        bind("FieldVal2");
        // updateData gets the value by reference before it is written, so the handler can replace
        // it. Here, 70 becomes the maximum of 50, shown through "0%" as "50%".
        connect(edit, &DBNumberEdit::updateData, this, [this](QVariant& value) {
            if (value.toDouble() >= edit->maxValue())
                value = edit->maxValue();
        });
        type(QStringLiteral("70"));
        form->leave();
        QCOMPARE(table->field("FieldVal2").asFloat(), 50.0);
        QCOMPARE(edit->text(), QStringLiteral("50%"));
    }

    void anEmptiedEditStoresNull()
    {
        bind("FieldVal1");
        // The quantities rule: a cleared field becomes 0.
        table->source.setOnDataChange([](db::DataSource& s, db::Field* f) {
            if (f && s.query()->isActive() && f->isNull())
                f->setAsFloat(0);
        });
        type(QString());
        QTest::keyClick(edit->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString());
        // While the edit is still focused and empty, its value is null, not 0.
        QVERIFY(edit->value().isNull());
        form->leave();
        QCOMPARE(table->field("FieldVal1").asFloat(), 0.0);
        QVERIFY(!table->field("FieldVal1").isNull());
        QCOMPARE(edit->text(), QStringLiteral("0"));
    }

    void escapePutsTheStoredValueBack()
    {
        bind("FieldVal1");
        type(QStringLiteral("9"));
        // Escape restores the stored value before leaving, so leaving writes nothing new and the
        // field keeps 1234.5.
        QTest::keyClick(edit->lineEdit(), Qt::Key_Escape);
        QCOMPARE(edit->text(), QStringLiteral("1234,5"));
        form->leave();
        QCOMPARE(table->field("FieldVal1").asFloat(), 1234.5);
    }

    void enterStoresTheValue()
    {
        bind("FieldVal1");
        type(QStringLiteral("8"));
        QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
        QCOMPARE(table->field("FieldVal1").asFloat(), 8.0);
    }

    void aFieldChangeIsShownAndRaisesChange()
    {
        edit->setDisplayFormat(QStringLiteral("0.00"));
        bind("FieldVal1");
        QSignalSpy changed(edit, &DBNumberEdit::changed);
        // A change made through the field is shown at once and raises changed once. cancel
        // restores the old value and raises it again. close leaves the edit empty.
        table->field("FieldVal1").setAsFloat(3);
        QCOMPARE(edit->text(), QStringLiteral("3,00"));
        QCOMPARE(changed.count(), 1);
        table->query.cancel();
        QCOMPARE(edit->text(), QStringLiteral("1234,50"));
        QCOMPARE(changed.count(), 2);
        table->query.close();
        QCOMPARE(edit->text(), QString());
    }

    void suspendedControlsAreRefreshedOnce()
    {
        bind("FieldVal1");
        QSignalSpy changed(edit, &DBNumberEdit::changed);
        // While controls are disabled, both writes are held back. Enabling refreshes once with the
        // last value, 2, and raises a single changed.
        table->query.disableControls();
        table->field("FieldVal1").setAsFloat(1);
        table->field("FieldVal1").setAsFloat(2);
        QCOMPARE(edit->value().toDouble(), 1234.5);
        table->query.enableControls();
        QCOMPARE(edit->value().toDouble(), 2.0);
        QCOMPARE(changed.count(), 1);
    }

    void setValueWritesThroughTheField()
    {
        bind("FieldVal2");
        // setValue puts the query into Edit and writes the field at once. clear writes NULL.
        edit->setValue(0.3);
        QCOMPARE(table->query.state(), db::State::Edit);
        QCOMPARE(table->field("FieldVal2").asFloat(), 0.3);
        edit->clear();
        QVERIFY(table->field("FieldVal2").isNull());
    }

    void aReadOnlyFieldRefusesTyping()
    {
        db::Query total(table->connection);
        // The column comes from an aggregate, so the edit refuses the typed 5 and keeps showing
        // the sum.
        total.setSql(QStringLiteral("SELECT sum(FieldVal1) AS s FROM FieldVal"));
        total.open();
        db::DataSource source(&total);
        edit->setDataSource(&source);
        edit->setDataField(QStringLiteral("s"));
        type(QStringLiteral("5"));
        QCOMPARE(edit->value().toDouble(), 1234.5);
        // total and source are locals that die when this test returns, while the edit lives on in
        // the form, so it is unbound first.
        edit->setDataSource(nullptr);
    }

    void calculatorResultIsStoredThenTheDropDownCloses()
    {
        bind("FieldVal1");
        const int button = edit->editButtons()->add(EditButtons::DropDown);
        QStringList order;
        connect(edit, &DBNumberEdit::dropDownClosed, this, [&](bool accepted) {
            // Each entry records whether the popup was accepted and the field's value at the
            // moment it closed, which shows the result is written before dropDownClosed is
            // emitted.
            order << QStringLiteral("closed %1 %2").arg(accepted).arg(table->field("FieldVal1").asFloat());
        });
        edit->editButtons()->button(button)->click();
        widgets::CalculatorPopup* calc = edit->calculator();
        QVERIFY(calc);
        QCOMPARE(calc->display(), QStringLiteral("1234,5"));
        for (char key : {'*', '2', '='})
            calc->press(key);
        // Starting from the field's value: 1234.5 × 2 = 2469.
        QCOMPARE(calc->display(), QStringLiteral("2469"));
        QTest::keyClick(calc, Qt::Key_Return);
        QCOMPARE(order, QStringList{QStringLiteral("closed 1 2469")});
        // The popup goes away after the key event has been handled, hence the wait until
        // calculator() returns null.
        QVERIFY(QTest::qWaitFor([&] { return edit->calculator() == nullptr; }));

        edit->showCalculator();
        QTest::keyClicks(edit->calculator(), QStringLiteral("5+"));
        QTest::keyClick(edit->calculator(), Qt::Key_Escape);
        // Escape closes the popup unaccepted, and the field keeps 2469 instead of taking the typed
        // 5.
        QCOMPARE(order.last(), QStringLiteral("closed 0 2469"));
        QCOMPARE(table->field("FieldVal1").asFloat(), 2469.0);
    }

    void upDownStepsWithinTheLimits()
    {
        edit->setDisplayFormat(QStringLiteral("0"));
        edit->setDecimalPlaces(0);
        edit->setMaxValue(999999);
        edit->setValue(999998);
        const int updown = edit->editButtons()->add(EditButtons::UpDown);
        // Two up clicks from 999998: the first reaches 999999, and the second is held at the
        // maximum. commit then writes the stepped value.
        edit->editButtons()->button(updown)->click();
        edit->editButtons()->button(updown)->click();
        QVERIFY(edit->commit());
        QCOMPARE(edit->value().toDouble(), 999999.0);
        edit->editButtons()->downButton(updown)->click();
        QVERIFY(edit->commit());
        QCOMPARE(edit->value().toDouble(), 999998.0);
    }

    void editButtonsRaiseTheirClicks()
    {
        const int plus = edit->editButtons()->add(EditButtons::Plus, QStringLiteral("Подбор"));
        QSignalSpy clicked(edit->editButtons(), &EditButtons::clicked);
        edit->editButtons()->setButtonVisible(plus, false);
        QVERIFY(!edit->editButtons()->isButtonVisible(plus));
        edit->editButtons()->setButtonVisible(plus, true);
        edit->editButtons()->button(plus)->click();
        QCOMPARE(clicked.count(), 1);
        // The signal's argument is the index that add returned.
        QCOMPARE(clicked.at(0).at(0).toInt(), plus);
        // The tooltip is the hint followed by the button's key in parentheses.
        QCOMPARE(edit->editButtons()->button(plus)->toolTip(), QStringLiteral("Подбор (Ctrl+Enter)"));
    }

    void unboundKeepsItsOwnValue()
    {
        edit->setDisplayFormat(QStringLiteral("#.##"));
        edit->setMaxValue(9999999999.0);
        QSignalSpy changed(edit, &DBNumberEdit::changed);
        edit->setValue(180000);
        QCOMPARE(edit->text(), QStringLiteral("180000"));
        // An unbound edit keeps its own value, and setValue raises changed once.
        QCOMPARE(changed.count(), 1);
        type(QStringLiteral("150000"));
        form->leave();
        QCOMPARE(edit->value().toDouble(), 150000.0);
        type(QString());
        QTest::keyClick(edit->lineEdit(), Qt::Key_Backspace);
        QVERIFY(edit->value().isNull());
        // An emptied edit's value is null, and asFloat reads that null as 0.
        QCOMPARE(edit->asFloat(), 0.0);
    }
};

QTEST_MAIN(DBNumberEditTest)
#include "DBNumberEdit_test.moc"
