/*
 * Checks a combo box that shows an item from one list and stores the matching key from a parallel
 * list in a bound field. makeCombo adds a combo to the form, gives it items and keys, then binds
 * it to a field of the test table. The main combo maps Val15 = 90 of the single row to
 * "Девяносто". The log gathers the query's AfterEdit and each changed signal with the shown text
 * and the field as text. Tests can thus check that a choice edits the field before changed is
 * raised, and that nothing fires when the text stays. Tests also cover number keys with either
 * decimal separator, typed text in an unlimited list, popup signals and unbound use.
 */
#include "Form.h"
#include "TestTable.h"

#include "platform/widgets/ControlEvents.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/EditButtons.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using widgets::DBComboBox;

class DBComboBoxTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestTable> table;
    std::unique_ptr<Form> form;
    DBComboBox* combo = nullptr;
    QStringList log;

    // Returns the new combo, which shows items[i] for keys[i].
    DBComboBox* makeCombo(const char* field, const QStringList& items, const QStringList& keys)
    {
        auto* c = form->add(new DBComboBox);
        c->setLists(items, keys);
        c->setDataSource(&table->source);
        c->setDataField(QString::fromUtf8(field));
        return c;
    }

private slots:
    void init()
    {
        table = std::make_unique<TestTable>(
            QStringLiteral("CREATE TABLE Ch (PARENT_ID INTEGER, Val15 REAL, Val14 REAL, Val1 REAL, Name TEXT);"
                           "INSERT INTO Ch VALUES (1, 90, 1.15, NULL, 'a');"),
            QStringLiteral("SELECT * FROM [Ch] WHERE PARENT_ID=1"));
        form = std::make_unique<Form>();
        combo = makeCombo("Val15", {"Девяносто", "Семьдесят пять", "Ноль"}, {"90", "75", "0"});
        combo->setObjectName(QStringLiteral("Tab1_Sel1"));
        log.clear();
        table->query.setHandler(db::Query::AfterEdit, [this](db::Query&) { log << QStringLiteral("AfterEdit"); });
        connect(combo, &DBComboBox::changed, this, [this] {
            log << QStringLiteral("changed %1 field %2").arg(combo->text(), table->field("Val15").asString());
        });
        QVERIFY(form->showActive());
    }

    void cleanup()
    {
        form.reset();
        table.reset();
    }

    void showsTheItemOfTheFieldsKey()
    {
        QCOMPARE(combo->text(), QStringLiteral("Девяносто"));
        QCOMPARE(combo->itemIndex(), 0);
        // value() gives the key, not the shown item.
        QCOMPARE(combo->value().toString(), QStringLiteral("90"));
        // Keys are numbers in the process-wide format.
        DBComboBox* factor = makeCombo("Val14", {"1,15", "1,2", "1,3", "1"}, {"1,15", "1,2", "1,3", "1"});
        QCOMPARE(factor->text(), QStringLiteral("1,15"));
    }

    // Keys come from files written on either kind of desktop: "1,15" and
    // "1.15" are the same key under either decimal separator, for showing,
    // choosing and setting from code.
    void numberKeysReadWithEitherSeparator_data()
    {
        QTest::addColumn<QChar>("desktop");
        QTest::addColumn<QString>("separatorOfTheKeys");
        QTest::newRow("point desktop, comma keys") << QChar(u'.') << ",";
        QTest::newRow("comma desktop, point keys") << QChar(u',') << ".";
        QTest::newRow("comma desktop, comma keys") << QChar(u',') << ",";
    }

    void numberKeysReadWithEitherSeparator()
    {
        QFETCH(QChar, desktop);
        QFETCH(QString, separatorOfTheKeys);
        // Only the decimal separator of the process-wide settings is changed for this row.
        format::settings().decimalSeparator = desktop;
        QStringList keys = {"1", "1,15", "1,2", "1,3"};
        // Keys get the row's separator; for example, "1,15" becomes "1.15" for the point keys.
        keys.replaceInStrings(QStringLiteral(","), separatorOfTheKeys);
        DBComboBox* kind = makeCombo("Val14", {"Новое", "Техперевооружение", "Реконструкция", "Без остановки"}, keys);
        QCOMPARE(kind->text(), QStringLiteral("Техперевооружение")); // the field holds 1.15
        for (int i : {3, 0, 2}) {
            kind->comboBox()->setCurrentIndex(i);
            // Setting the index and then emitting activated acts as a user choice, which is what
            // stores the key.
            emit kind->comboBox()->activated(i);
            QCOMPARE(kind->itemIndex(), i);
            // The expected value is the key read with a point: index 3 gives "1,3", so 1.3, and
            // index 0 gives 1.
            QCOMPARE(table->field("Val14").asFloat(), QString(keys.at(i)).replace(separatorOfTheKeys, ".").toDouble());
        }
        // Setting from code follows the same key path: index 1 stores 1.15 again.
        kind->setItemIndex(1);
        QCOMPARE(table->field("Val14").asFloat(), 1.15);
        QCOMPARE(kind->text(), QStringLiteral("Техперевооружение"));
    }

    void noValueShowsTheEmptyText()
    {
        // The placeholder is what the box shows with no item chosen.
        QCOMPARE(combo->comboBox()->placeholderText(), QStringLiteral("Нет"));
        table->field("Val15").clear();
        QCOMPARE(combo->itemIndex(), -1);
        QCOMPARE(combo->text(), QString());
        QVERIFY(combo->value().isNull());
        // A value with no matching key also leaves no item chosen.
        table->field("Val15").setAsFloat(33); // no such key
        QCOMPARE(combo->itemIndex(), -1);
    }

    void choosingStoresTheKeyAtOnce()
    {
        // From item 0, Down chooses item 1 and stores 75 at once, without leaving the box.
        QTest::keyClick(combo->comboBox(), Qt::Key_Down);
        QCOMPARE(combo->itemIndex(), 1);
        QCOMPARE(table->field("Val15").asFloat(), 75.0);
        QCOMPARE(log, (QStringList{"AfterEdit", "changed Семьдесят пять field 75"}));
        table->query.post();
        QCOMPARE(table->stored(QStringLiteral("SELECT Val15 FROM Ch")).toDouble(), 75.0);
    }

    void updateDataSeesTheValueBeforeItIsStored()
    {
        // The slot gets the key by reference and replaces it. The field still holds 90 while
        // AfterEdit has already run, so the query is in edit before updateData.
        connect(combo, &DBComboBox::updateData, this, [this](QVariant& value) {
            log << QStringLiteral("updateData %1 field %2").arg(value.toString(), table->field("Val15").asString());
            value = QStringLiteral("0");
        });
        QTest::keyClick(combo->comboBox(), Qt::Key_Down);
        QCOMPARE(log.first(), QStringLiteral("AfterEdit"));
        QCOMPARE(log.at(1), QStringLiteral("updateData 75 field 90"));
        QCOMPARE(combo->text(), QStringLiteral("Ноль"));
        // The replaced key "0" is what gets stored and shown.
        QCOMPARE(table->field("Val15").asFloat(), 0.0);
    }

    void aFieldChangeRaisesTheChange()
    {
        table->field("Val15").setAsFloat(0);
        QCOMPARE(combo->text(), QStringLiteral("Ноль"));
        // Setting the same value again raises nothing; cancel restores 90 and raises changed once
        // more.
        table->field("Val15").setAsFloat(0);
        table->query.cancel();
        QCOMPARE(log, (QStringList{"AfterEdit", "changed Ноль field 0", "changed Девяносто field 90"}));
    }

    void codeSetsAValueOrAnItem()
    {
        combo->setValue(75.0);
        QCOMPARE(combo->itemIndex(), 1);
        QCOMPARE(table->field("Val15").asFloat(), 75.0);
        combo->setItemIndex(2);
        QCOMPARE(table->field("Val15").asFloat(), 0.0);
        combo->setItemIndex(-1);
        QVERIFY(table->field("Val15").isNull());
        // AfterEdit once, then one changed for each of 75, 0 and no item.
        QCOMPARE(log.size(), 4);
    }

    void replacingTheListsKeepsTheValue()
    {
        combo->setLists({"Ноль", "Девяносто"}, {"0", "90"});
        // 90 is matched again by key, now at index 1.
        QCOMPARE(combo->itemIndex(), 1);
        QCOMPARE(combo->text(), QStringLiteral("Девяносто"));
        QVERIFY(log.isEmpty()); // the shown text never changed
        combo->setLists({}, {});
        QCOMPARE(combo->itemIndex(), -1);
        // Empty lists leave no item, so the shown text is empty while the field stays 90.
        QCOMPARE(log, QStringList{"changed  field 90"});
        // Without keys the items are the values.
        combo->setItems({"75", "90"});
        QCOMPARE(combo->text(), QStringLiteral("90"));
        // Replacing the lists never edits the field.
        QCOMPARE(table->query.state(), db::State::Browse);
    }

    void keysReplacedByEnterKeepTheChoiceButNotTheSearch()
    {
        // The key is passed by reference; setting it to Return makes the box take the key as
        // Enter.
        const auto toEnter = [](int& key, Qt::KeyboardModifiers) { key = Qt::Key_Return; };
        connect(combo->events(), &widgets::ControlEvents::keyDown, this, toEnter);
        connect(combo->events(), &widgets::ControlEvents::keyUp, this, toEnter);
        QTest::keyClick(combo->comboBox(), Qt::Key_Down);
        QTest::keyClick(combo->comboBox(), Qt::Key_Delete);
        // Down and Delete both arrive as Enter, so the choice stays on item 0 and nothing is
        // edited.
        QCOMPARE(combo->itemIndex(), 0);
        QCOMPARE(table->query.state(), db::State::Browse);
        // Typed text still reaches the search: "Н" picks "Ноль" and stores its key 0.
        typeText(combo->comboBox(), QStringLiteral("Н"));
        QCOMPARE(combo->text(), QStringLiteral("Ноль"));
        QCOMPARE(table->field("Val15").asFloat(), 0.0);
    }

    void dropDownThenCloseUpAfterTheChoiceIsStored()
    {
        QSignalSpy dropDown(combo, &DBComboBox::dropDown);
        connect(combo, &DBComboBox::closeUp, this,
                [this] { log << QStringLiteral("closeUp field %1").arg(table->field("Val15").asString()); });
        // Opening the popup raises dropDown at once.
        combo->comboBox()->showPopup();
        QCOMPARE(dropDown.count(), 1);
        QAbstractItemView* list = combo->comboBox()->view();
        list->setCurrentIndex(list->model()->index(2, 0));
        QTest::keyClick(list, Qt::Key_Return);
        // closeUp may come after the key press returns, so it is polled; it finds the field
        // already at 0.
        QTRY_COMPARE(log.last(), QStringLiteral("closeUp field 0"));
        QCOMPARE(log, (QStringList{"AfterEdit", "changed Ноль field 0", "closeUp field 0"}));
    }

    void hidingTheBoxWithItsListClosedIsNoCloseUp()
    {
        QSignalSpy closeUp(combo, &DBComboBox::closeUp);
        form->hide();
        form->show();
        combo->comboBox()->hidePopup();
        // Pending events are processed, so a late closeUp would still be counted.
        QCoreApplication::processEvents();
        QCOMPARE(closeUp.count(), 0);
    }

    void aListNotLimitedTakesTypedText()
    {
        DBComboBox* types = makeCombo("Val1", {"Один рубеж", "Два рубежа"}, {"1", "2"});
        types->setLimitToList(false);
        // Val1 is NULL, so nothing is shown.
        QCOMPARE(types->text(), QString());
        form->enter(types);
        QTest::keyClicks(types->comboBox(), QStringLiteral("5"));
        // Typing alone already puts the query in edit.
        QCOMPARE(table->query.state(), db::State::Edit);
        QTest::keyClick(types->comboBox(), Qt::Key_Return); // stores, adds no item
        QCOMPARE(table->field("Val1").asFloat(), 5.0);
        // The typed 5 matches no key and is stored as it is, with no new item added.
        QCOMPARE(types->items().size(), 2);
        form->leave();
        QCOMPARE(types->text(), QStringLiteral("5"));

        form->enter(types);
        types->comboBox()->lineEdit()->selectAll();
        QTest::keyClicks(types->comboBox(), QStringLiteral("abc"));
        form->leave();
        // Text that is not a number is refused on leaving, and both the field and the text go back
        // to 5.
        QCOMPARE(table->field("Val1").asFloat(), 5.0); // refused: not a number
        QCOMPARE(types->text(), QStringLiteral("5"));

        types->setItemIndex(1);
        QCOMPARE(table->field("Val1").asFloat(), 2.0);
        QCOMPARE(types->text(), QStringLiteral("Два рубежа"));
        // A chosen item shows its text, while value() gives its key.
        QCOMPARE(types->value().toString(), QStringLiteral("2"));
    }

    void aClosedQueryRefusesAChoice()
    {
        table->query.close();
        // A closed query shows no item and refuses the Down key.
        QCOMPARE(combo->itemIndex(), -1);
        QTest::keyClick(combo->comboBox(), Qt::Key_Down);
        QCOMPARE(combo->itemIndex(), -1);
    }

    void ellipsisButton()
    {
        // add returns the index that is later passed to button().
        const int ellipsis = combo->editButtons()->add(widgets::EditButtons::Ellipsis);
        QSignalSpy clicked(combo->editButtons(), &widgets::EditButtons::clicked);
        combo->editButtons()->button(ellipsis)->click();
        QCOMPARE(clicked.count(), 1);
    }

    void unboundListKeepsItsChoice()
    {
        auto* vat = form->add(new DBComboBox);
        QSignalSpy changed(vat, &DBComboBox::changed);
        vat->setLists({"18%", "20%"}, {"18", "20"});
        vat->setItemIndex(1);
        QCOMPARE(vat->value().toString(), QStringLiteral("20"));
        QCOMPARE(vat->text(), QStringLiteral("20%"));
        // Setting the lists and then the item raise changed once in all.
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_MAIN(DBComboBoxTest)
#include "DBComboBox_test.moc"
