// The selector list editor on a started program's chapter 3 list selector
// Tab3_Sel2 (six items keyed 0, 25, 40, 60, 75, 90), under a decimal comma,
// with the layout file "strres.ini" of the scratch program folder.

#include "ModalScript.h"
#include "ProgramFixture.h"
#include "chapters/ChapterFrames.h"
#include "chapters/ChapterLayoutFiles.h"
#include "chapters/TFrmTab3.h"
#include "chapters/TfrmValueListEditor.h"
#include "core/Paths.h"
#include "core/TDM.h"
#include "platform/ini/IniFile.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/EditButtons.h"
#include "platform/widgets/MemTableModel.h"
#include "support/ModalAnswer.h"
#include "support/ProgramTestMain.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

using testing_support::ModalAnswer;

namespace {

// The selector under test, found by object name on the chapter 3 frame.
widgets::DBComboBox* selector()
{
    return FrmTab3->findChild<widgets::DBComboBox*>(QStringLiteral("Tab3_Sel2"));
}

// A new IniFile is built on each call, so each check opens the layout file as it stands at that
// moment.
ini::IniFile layoutFile()
{
    return ini::IniFile(paths().BasesPath + QStringLiteral("strres.ini"));
}

// Display texts of column c of the editor's rows. Column 0 holds the descriptions; column 1 holds
// the values with two decimals, so key 25 shows as 25,00.
QStringList column(int c)
{
    QStringList out;
    widgets::MemTableModel* rows = frmValueListEditor->rows();
    for (int r = 0; r < rows->rowCount(); ++r)
        out << rows->data(rows->index(r, c), Qt::DisplayRole).toString();
    return out;
}

// Gathers [TAB3] entries Tab3_Sel2:<kind><i> for i from 1 to 100: an empty kind gives the item
// texts and K gives the keys. Missing numbers are skipped, so an absent K entry shortens the list
// instead of leaving a hole.
QStringList entries(const QString& kind)
{
    const ini::IniFile file = layoutFile();
    QStringList out;
    for (int i = 1; i <= 100; ++i) {
        const QString key = QStringLiteral("Tab3_Sel2:%1%2").arg(kind).arg(i);
        if (file.valueExists(QStringLiteral("TAB3"), key))
            out << file.readString(QStringLiteral("TAB3"), key, {});
    }
    return out;
}

// Clicks the editor's button with the given object name.
void press(const char* name)
{
    frmValueListEditor->findChild<QAbstractButton*>(QString::fromUtf8(name))->click();
}

// The six keys as the selector holds them, without the two decimals the editor shows.
const QStringList kKeys = {QStringLiteral("0"), QStringLiteral("25"), QStringLiteral("40"),
                           QStringLiteral("60"), QStringLiteral("75"), QStringLiteral("90")};

} // namespace

// Each slot builds its own ProgramFixture, so the program, its scratch folder and strres.ini are
// fresh for every test.
class ValueListEditorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // setListSource loads the items and keys into two columns and makes the selector's current
    // item the current row. The section name is taken from the selector's chapter.
    void theRowsAreTheItemsWithTheSelectedOneCurrent()
    {
        ProgramFixture program;
        selector()->setItemIndex(2);
        frmValueListEditor->setListSource(selector());
        QCOMPARE(frmValueListEditor->sectionName(), QStringLiteral("TAB3"));
        QCOMPARE(frmValueListEditor->rows()->rowCount(), 6);
        QCOMPARE(column(0), selector()->items());
        QCOMPARE(column(1), (QStringList{QStringLiteral("0,00"), QStringLiteral("25,00"), QStringLiteral("40,00"),
                                         QStringLiteral("60,00"), QStringLiteral("75,00"), QStringLiteral("90,00")}));
        QCOMPARE(frmValueListEditor->currentRow(), 2);
        QCOMPARE(frmValueListEditor->rows()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Описание"));
        QCOMPARE(frmValueListEditor->rows()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Значение"));
    }

    // OK without edits keeps the items, keys and index 2, and the field still holds key 40. All
    // six item entries and six key entries are written back to [TAB3].
    void okWithoutChangesSelectsTheSameItemAndRewritesTheEntries()
    {
        ProgramFixture program;
        selector()->setItemIndex(2);
        const QStringList items = selector()->items();
        frmValueListEditor->setListSource(selector());
        press("btnClose");
        QCOMPARE(selector()->items(), items);
        QCOMPARE(selector()->keys(), kKeys);
        QCOMPARE(selector()->itemIndex(), 2);
        QCOMPARE(selector()->field()->asFloat(), 40.0);
        QCOMPARE(entries(QString()), items);
        QCOMPARE(entries(QStringLiteral("K")), kKeys);
    }

    // Up on the first row and Down on the last do nothing. Any other move carries the item with
    // it, seen as the first value changing from 0,00 to 25,00.
    void movingStopsAtTheEnds_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("rowAfter");
        QTest::addColumn<QString>("firstKey");
        QTest::newRow("first up") << 0 << "UpDown1Up" << 0 << "0,00";
        QTest::newRow("last down") << 5 << "UpDown1Down" << 5 << "0,00";
        QTest::newRow("second up") << 1 << "UpDown1Up" << 0 << "25,00";
        QTest::newRow("first down") << 0 << "UpDown1Down" << 1 << "25,00";
    }
    void movingStopsAtTheEnds()
    {
        QFETCH(int, row);
        QFETCH(QString, button);
        QFETCH(int, rowAfter);
        QFETCH(QString, firstKey);
        ProgramFixture program;
        frmValueListEditor->setListSource(selector());
        frmValueListEditor->setCurrentRow(row);
        press(button.toUtf8().constData());
        QCOMPARE(frmValueListEditor->currentRow(), rowAfter);
        QCOMPARE(column(1).first(), firstKey);
    }

    // With a single row, both move buttons leave the list as it was.
    void oneRowDoesNotMove()
    {
        ProgramFixture program;
        selector()->setLists({QStringLiteral("один")}, {QStringLiteral("1")});
        frmValueListEditor->setListSource(selector());
        press("UpDown1Up");
        press("UpDown1Down");
        QCOMPARE(column(0), QStringList{QStringLiteral("один")});
    }

    // btnAppend adds a row and opens its cell for editing. After commit and OK, the item Новый
    // параметр with key 0 is written as entry 7.
    void anAppendedRowIsTheNextEntry()
    {
        ProgramFixture program;
        frmValueListEditor->setListSource(selector());
        press("btnAppend");
        // Index 6 is the row after the six existing ones.
        QCOMPARE(frmValueListEditor->currentRow(), 6);
        QVERIFY(frmValueListEditor->grid()->isEditingCell());
        frmValueListEditor->grid()->commitEdit();
        press("btnClose");
        QCOMPARE(selector()->items().last(), QStringLiteral("Новый параметр"));
        QCOMPARE(selector()->keys().last(), QStringLiteral("0"));
        QCOMPARE(selector()->value().toDouble(), 0.0); // shown as the first item keyed 0
        QCOMPARE(layoutFile().readString(QStringLiteral("TAB3"), QStringLiteral("Tab3_Sel2:7"), {}), QStringLiteral("Новый параметр"));
        QCOMPARE(layoutFile().readString(QStringLiteral("TAB3"), QStringLiteral("Tab3_Sel2:K7"), {}), QStringLiteral("0"));
    }

    // The deletion test runs once with the confirmation answered Yes and once with No.
    void deletingAsksAndADeletedItemStaysDeleted_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(QMessageBox::Yes);
        QTest::newRow("No") << int(QMessageBox::No);
    }
    // Deleting item 5 (key 90) asks first, and the box names the item and its value. On Yes,
    // entries 6 and K6 leave the file, and reloading with LoadTabStrings must not bring the item
    // back.
    void deletingAsksAndADeletedItemStaysDeleted()
    {
        QFETCH(int, answer);
        const bool yes = answer == QMessageBox::Yes;
        ProgramFixture program;
        const QStringList items = selector()->items();
        selector()->setItemIndex(5);
        frmValueListEditor->setListSource(selector());
        // Answers the confirmation box with the button of this data row and keeps its text for the
        // check below.
        ModalAnswer box(static_cast<QMessageBox::StandardButton>(answer));
        press("btnDelete");
        QCOMPARE(box.text(), QStringLiteral("Удалить параметр: \nПовторяющаяся часть площади — 90 % : 90,00"));
        QCOMPARE(frmValueListEditor->rows()->rowCount(), yes ? 5 : 6);
        press("btnClose");
        const QStringList expected = yes ? items.mid(0, 5) : items;
        QCOMPARE(selector()->items(), expected);
        QCOMPARE(selector()->keys(), yes ? kKeys.mid(0, 5) : kKeys);
        // The file holds just the list: entry 6 went with the item.
        QCOMPARE(entries(QString()), expected);
        QCOMPARE(entries(QStringLiteral("K")), yes ? kKeys.mid(0, 5) : kKeys);
        LoadTabStrings(3, FrmTab3->RzTabControl);
        QCOMPARE(selector()->items(), expected);
    }

    // Deleting every row, each one confirmed, and then pressing OK empties both lists. It leaves
    // no current item, a null value and no entries in the file.
    void everyRowDeletedLeavesEmptyLists()
    {
        ProgramFixture program;
        frmValueListEditor->setListSource(selector());
        while (frmValueListEditor->rows()->rowCount() > 0) {
            ModalAnswer yes(QMessageBox::Yes);
            press("btnDelete");
            QVERIFY(yes.seen());
        }
        press("btnClose");
        QVERIFY(selector()->items().isEmpty() && selector()->keys().isEmpty());
        QCOMPARE(selector()->itemIndex(), -1);
        QVERIFY(selector()->value().isNull());
        QVERIFY(entries(QString()).isEmpty() && entries(QStringLiteral("K")).isEmpty());
    }

    // Clearing row 1's value leaves its key empty. Entry 2 is written but K2 is not, and reloading
    // keeps the empty key.
    void aClearedValueGivesAnEmptyKeyAndNoKeyEntry()
    {
        ProgramFixture program;
        frmValueListEditor->setListSource(selector());
        // setValue(row, column, text) reports whether the model accepted the text; the refusal
        // further down relies on this.
        QVERIFY(frmValueListEditor->rows()->setValue(1, 1, QString()));
        frmValueListEditor->setCurrentRow(0);
        press("btnClose");
        QCOMPARE(selector()->keys().at(1), QString());
        QVERIFY(!layoutFile().valueExists(QStringLiteral("TAB3"), QStringLiteral("Tab3_Sel2:K2")));
        QCOMPARE(layoutFile().readString(QStringLiteral("TAB3"), QStringLiteral("Tab3_Sel2:2"), {}), selector()->items().at(1));
        LoadTabStrings(3, FrmTab3->RzTabControl);
        QCOMPARE(selector()->keys().at(1), QString());
    }

    // Value 55,5 becomes the key of row 3. With that row current on OK, it reaches the chapter 3
    // data field as 55.5. The non-numeric text is refused and leaves 55,5 in place.
    void anEditedValueIsAppliedThroughTheSelector()
    {
        ProgramFixture program;
        frmValueListEditor->setListSource(selector());
        QVERIFY(frmValueListEditor->rows()->setValue(3, 1, QStringLiteral("55,5")));
        QVERIFY(frmValueListEditor->rows()->setValue(3, 0, QStringLiteral("Повторяющаяся часть площади — 55,5 %")));
        QVERIFY(!frmValueListEditor->rows()->setValue(3, 1, QStringLiteral("много"))); // refused
        frmValueListEditor->setCurrentRow(3);
        press("btnClose");
        QCOMPARE(selector()->keys().at(3), QStringLiteral("55,5"));
        QCOMPARE(DM->Ch3.fieldByName(selector()->dataField()).asFloat(), 55.5);
        QCOMPARE(layoutFile().readString(QStringLiteral("TAB3"), QStringLiteral("Tab3_Sel2:K4"), {}), QStringLiteral("55,5"));
    }

    // btnCancel discards even an appended row. The items, the bytes of DB/strres.ini and the data
    // field stay as they were before the editor opened.
    void cancelChangesNothing()
    {
        ProgramFixture program;
        const QStringList items = selector()->items();
        const QByteArray before = program.dir().read(QStringLiteral("DB/strres.ini"));
        const double value = DM->Ch3.fieldByName(selector()->dataField()).asFloat();
        frmValueListEditor->setListSource(selector());
        press("btnAppend");
        frmValueListEditor->grid()->commitEdit();
        press("btnCancel");
        QCOMPARE(selector()->items(), items);
        QCOMPARE(program.dir().read(QStringLiteral("DB/strres.ini")), before);
        QCOMPARE(DM->Ch3.fieldByName(selector()->dataField()).asFloat(), value);
    }

    // The selector's single edit button opens the editor as a dialog on the same six rows. The
    // ModalScript handler reads its title and row count, then rejects it.
    void theEllipsisButtonOpensTheEditorOnItsSelector()
    {
        ProgramFixture program;
        ModalScript script;
        QString title;
        int rows = -1;
        script.handle([&](QWidget* dialog) {
            title = dialog->windowTitle();
            rows = frmValueListEditor->rows()->rowCount();
            static_cast<QDialog*>(dialog)->reject();
        });
        FrmTab3->PanelParametrov->setEnabled(true); // the edit mode
        selector()->editButtons()->button(0)->click();
        QVERIFY(script.done());
        QCOMPARE(title, QStringLiteral("Выбор и редактирование списка значений"));
        QCOMPARE(rows, 6);
    }

    // Each of the nine chapter frames has one list selector with exactly one edit button, and the
    // editor derives the section TAB<n> from it.
    void everyChapterHasItsEditableList()
    {
        ProgramFixture program;
        const QStringList names = {"Tab1_Sel1", "Tab2_Sel2", "Tab3_Sel2", "Tab4_Sel1", "Tab5_Sel1",
                                   "Tab6_Sel1", "Tab7_Sel1", "Tab8_Sel1", "Tab9_Sel1"};
        for (int n = 1; n <= 9; ++n) {
            auto* list = ChapterFrameOf(n)->findChild<widgets::DBComboBox*>(names.at(n - 1));
            QVERIFY2(list && list->editButtons()->count() == 1, qPrintable(names.at(n - 1)));
            frmValueListEditor->setListSource(list);
            QCOMPARE(frmValueListEditor->sectionName(), QStringLiteral("TAB%1").arg(n));
        }
    }
};

KERBO_PROGRAM_TEST_MAIN(ValueListEditorTest)
#include "ValueListEditor_test.moc"
