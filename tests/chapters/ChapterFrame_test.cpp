// The chapter frames' writes into the calculation workbook: every factor and
// selector of every chapter, the shared cells, the exclusive groups of
// chapters 1 and 8, the labels, the percentage, empty selectors, the keys of
// the lists, the calculation lock and a quantity still being typed.

#include "ChapterFrameSupport.h"
#include "ProgramFixture.h"
#include "chapters/TFrmTab1.h"
#include "chapters/TFrmTab8.h"
#include "core/EstimateCalculation.h"
#include "mainwindow/TMainForm.h"
#include "platform/db/Error.h"
#include "platform/widgets/CalculatorPopup.h"
#include "platform/widgets/ControlEvents.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBNumberEdit.h"
#include "platform/widgets/EditButtons.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

using widgets::DBCheckBox;
using widgets::DBComboBox;
using widgets::DBNumberEdit;

namespace {

// Chapter cells are filled with this value before an action, and any cell that still holds it
// afterwards was not written by that action.
constexpr double kUntouched = 7; // no write ever produces it

QString name(int n, const QString& control)
{
    // For example, name(3, "Ch5") gives "Tab3_Ch5", the object name looked up in frame 3.
    return QStringLiteral("Tab%1_%2").arg(n).arg(control);
}

DBCheckBox* box(int n, const QString& control)
{
    // Returns null, after controlOf's warning, when frame n has no child of that type and name.
    return controlOf<DBCheckBox>(n, name(n, control));
}

DBComboBox* list(int n, const QString& control)
{
    return controlOf<DBComboBox>(n, name(n, control));
}

DBNumberEdit* numberEdit(int n, const QString& control)
{
    return controlOf<DBNumberEdit>(n, name(n, control));
}

// The cells of chapter n that still hold the sentinel.
QStringList untouchedCells(int n)
{
    QStringList cells;
    // A cell named by several entries of the chapter table is listed only once, so the result
    // counts distinct cells.
    for (const chapters::ChapterEntry& e : chapters::chapterTable(n).entries)
        if (!e.cell.isEmpty() && cell(e.cell) == kUntouched && !cells.contains(e.cell))
            cells << e.cell;
    return cells;
}

// Every cell of chapter n as it stands.
QStringList chapterCells(int n)
{
    QStringList values;
    // Unlike untouchedCells, repeated cells stay in and each item is "cell=text", so two snapshots
    // compare both which cells there are and what they hold.
    for (const chapters::ChapterEntry& e : chapters::chapterTable(n).entries)
        if (!e.cell.isEmpty())
            values << e.cell + u'=' + cellText(e.cell);
    return values;
}

int indexOfKey(DBComboBox* selector, const QString& key)
{
    // Returns -1 when the selector has no such key.
    return selector->keys().indexOf(key);
}

} // namespace

// Every test slot starts from a newly created ProgramFixture made in init and destroyed in
// cleanup. Chapters are driven through the helpers in ChapterFrameSupport, and the results are
// checked in the workbook's first sheet and in the chapter rows.
class ChapterFrameTest : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that each test can create and destroy its own fixture.
    std::unique_ptr<ProgramFixture> program;

private slots:
    void init() { program = std::make_unique<ProgramFixture>(); }

    void cleanup()
    {
        program.reset();
        // The list editor hook is set through ChapterFrame, not through the fixture, so it
        // outlives the fixture. The hook installed by theEllipsisOpensTheListEditorOnItsSelector
        // captures a local of that test and must not reach the next test.
        ChapterFrame::setListEditor({});
    }

    void factorsWriteTheirValueWhenTickedAndOneWhenNot_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QString>("factors"); // row, cell and value when ticked
        // Each entry is "box cell value" and entries are separated by ';'. For example, "Ch1 E31
        // 0.8" ticks Tab1_Ch1 and expects 0.8 in E31.
        QTest::newRow("1") << 1
                           << "Ch1 E31 0.8; Ch3 E33 0.3; Ch4 E34 1.15; Ch5 E35 1.2; Ch6 E36 1.5; Ch7 E37 1.3; "
                              "Ch8 E38 1.1; Ch9 E39 1.2; Ch10 E40 1.2; Ch11 E41 1.3; Ch12 E42 1.4; Ch13 E43 1.3; "
                              "Ch14 E44 1.15; Ch16 E46 1.2; Ch17 E47 1.3";
        QTest::newRow("2") << 2
                           << "Ch3 E69 1.3; Ch4 E70 1.1; Ch5 E71 1.2; Ch6 E72 1.2; Ch7 E73 1.3; Ch9 E75 1.4; "
                              "Ch10 E76 1.3; Ch11 E77 1.15; Ch13 E79 1.2; Ch14 E80 1.3";
        QTest::newRow("3") << 3
                           << "Ch14 E99 0.8; Ch4 E103 1.1; Ch5 E104 1.2; Ch6 E105 1.2; Ch7 E106 1.3; Ch8 E107 1.4; "
                              "Ch9 E108 1.3; Ch10 E109 1.15; Ch12 E111 1.2; Ch13 E112 1.3";
        QTest::newRow("4") << 4
                           << "Ch1 E123 0.6; Ch3 E125 1.3; Ch4 E126 1.4; Ch5 E127 1.1; Ch6 E128 1.2; Ch7 E129 1.2; "
                              "Ch8 E130 1.3; Ch9 E131 1.4; Ch10 E132 1.3; Ch11 E133 1.15; Ch13 E135 1.2; "
                              "Ch14 E136 1.3";
        QTest::newRow("5") << 5
                           << "Ch2 E161 1.3; Ch3 E162 1.1; Ch4 E163 1.19; Ch5 E164 1.3; Ch6 E165 1.15; "
                              "Ch7 E166 1.2; Ch8 E167 1.2; Ch9 E168 1.3; Ch10 E169 1.4; Ch11 E170 1.3; "
                              "Ch12 E171 1.15; Ch14 E173 1.2; Ch15 E174 1.3";
        QTest::newRow("6") << 6
                           << "Ch2 E222 1.1; Ch3 E223 1.2; Ch4 E224 1.4; Ch5 E225 1.1; Ch7 E227 1.2; Ch8 E228 1.3; "
                              "Ch9 E229 1.4; Ch10 E230 1.3; Ch11 E231 1.15; Ch13 E233 1.2; Ch14 E234 1.3";
        QTest::newRow("7") << 7
                           << "Ch2 E255 0.7; Ch3 E256 1.1; Ch4 E257 1.2; Ch5 E258 1.2; Ch6 E259 1.3; Ch7 E260 1.4; "
                              "Ch8 E261 1.3; Ch9 E262 1.15; Ch11 E264 1.2; Ch12 E265 1.3";
        // Ch6 and Ch7 both write E289. Each factor is unticked again before the next one is
        // ticked, so the two are never on together here.
        QTest::newRow("8") << 8
                           << "Ch6 E289 1.3; Ch7 E289 1.6; Ch8 E290 1.2; Ch9 E291 1.3; Ch10 E292 1.4; "
                              "Ch11 E293 1.15; Ch13 E295 1.3";
        QTest::newRow("9") << 9
                           << "Ch2 E202 0.7; Ch3 E203 1.3; Ch4 E204 1.19; Ch5 E205 1.16; Ch6 E206 1.15; "
                              "Ch7 E207 1.14; Ch8 E208 1.2; Ch9 E209 1.2; Ch10 E210 1.3; Ch11 E211 1.4; "
                              "Ch12 E212 1.3; Ch13 E213 1.15; Ch15 E215 1.2; Ch16 E216 1.3";
    }

    void factorsWriteTheirValueWhenTickedAndOneWhenNot()
    {
        QFETCH(int, chapter);
        QFETCH(QString, factors);
        shownFrame(chapter);
        // Splitting "Ch3 E33 0.3" after trimming gives parts "Ch3", "E33" and "0.3".
        for (const QString& factor : factors.split(u';')) {
            const QStringList parts = factor.trimmed().split(u' ');
            DBCheckBox* factorBox = box(chapter, parts[0]);
            QVERIFY(factorBox);
            const QString at = parts[1];
            // The cells are refilled before every click so that the untouched check afterwards
            // sees only this click's writes.
            fillChapterCells(chapter, kUntouched);
            clickBox(factorBox);
            QVERIFY2(factorBox->isChecked(), qPrintable(parts[0]));
            QCOMPARE(cell(at), parts[2].toDouble());
            // The click wrote the whole chapter.
            QCOMPARE(untouchedCells(chapter), QStringList());
            clickBox(factorBox);
            QVERIFY(!factorBox->isChecked());
            // An unticked factor writes the neutral 1 into its own cell.
            QCOMPARE(cell(at), 1.0);
        }
    }

    void threeFactorsAreBoundToAnotherRowsField()
    {
        // Each tuple is chapter, box, the field the box stores into, and the field named like the
        // box. For example, Tab2_Ch3 sets field Ch2 and leaves field Ch3 false.
        for (const auto& [n, control, field, own] :
             std::vector<std::tuple<int, QString, QString, QString>>{{2, "Ch3", "Ch2", "Ch3"},
                                                                   {3, "Ch4", "Ch1", "Ch4"},
                                                                   {8, "Ch11", "Ch12", "Ch11"}}) {
            shownFrame(n);
            clickBox(box(n, control));
            QCOMPARE(fieldValue(n, field).toBool(), true);
            QCOMPARE(fieldValue(n, own).toBool(), false);
        }
    }

    void aFieldSetByARuleOrARowAppliesToo()
    {
        shownFrame(1);
        fillChapterCells(1, kUntouched);
        // Only the row's field changes and no box is clicked, so the tick and the full write below
        // come from the frame reacting to the field.
        setField(1, QStringLiteral("Ch7"), true);
        QVERIFY(box(1, QStringLiteral("Ch7"))->isChecked());
        QCOMPARE(cell(QStringLiteral("E37")), 1.3);
        QCOMPARE(untouchedCells(1), QStringList());
    }

    void sharedCellsTakeTheirBaseValueFirst()
    {
        // Chapter 1: E33 is 1 unless factor 3 is on.
        shownFrame(1);
        fillChapterCells(1, kUntouched);
        // Ticking Ch1 applies the whole chapter, and E33, shared with factor 3, gets its base 1
        // because factor 3 is off. Without that base the sentinel 7 would stay.
        clickBox(box(1, QStringLiteral("Ch1")));
        QCOMPARE(cell(QStringLiteral("E33")), 1.0);
        // Chapter 8: a row with none of factors 2 to 4 on writes 1 into E287.
        shownFrame(8);
        fillChapterCells(8, kUntouched);
        clickBox(box(8, QStringLiteral("Ch8")));
        QCOMPARE(cell(QStringLiteral("E287")), 1.0);
        // The E287 value of 1 comes from none of factors 2 to 4 being ticked, not from Ch2 being
        // switched on.
        QVERIFY(!box(8, QStringLiteral("Ch2"))->isChecked());
    }

    void chapterOneFactorThreeExcludesFourAndFive()
    {
        shownFrame(1);
        DBCheckBox* three = box(1, QStringLiteral("Ch3"));
        DBCheckBox* four = box(1, QStringLiteral("Ch4"));
        DBCheckBox* five = box(1, QStringLiteral("Ch5"));
        clickBox(four);
        clickBox(five);
        QVERIFY(four->isChecked() && five->isChecked()); // four and five go together
        QCOMPARE(cell(QStringLiteral("E34")), 1.15);
        QCOMPARE(cell(QStringLiteral("E35")), 1.2);

        // Ticking three clears four and five in the boxes and in the row's fields. E34 and E35
        // fall back to 1 while E33 takes 0.3.
        clickBox(three);
        QVERIFY(three->isChecked() && !four->isChecked() && !five->isChecked());
        QCOMPARE(fieldValue(1, QStringLiteral("Ch3")).toBool(), true);
        QCOMPARE(fieldValue(1, QStringLiteral("Ch4")).toBool(), false);
        QCOMPARE(cell(QStringLiteral("E33")), 0.3);
        QCOMPARE(cell(QStringLiteral("E34")), 1.0);
        QCOMPARE(cell(QStringLiteral("E35")), 1.0);

        // Ticking four clears three and writes E33 back to 1. Five stays off because three cleared
        // it earlier.
        clickBox(four);
        QVERIFY(!three->isChecked() && four->isChecked() && !five->isChecked());
        QCOMPARE(cell(QStringLiteral("E33")), 1.0);
        QCOMPARE(cell(QStringLiteral("E34")), 1.15);
        QCOMPARE(cell(QStringLiteral("E35")), 1.0);

        clickBox(three);
        clickBox(three); // off again: E33 back to 1 at once
        QVERIFY(!three->isChecked() && !four->isChecked());
        QCOMPARE(cell(QStringLiteral("E33")), 1.0);
        QCOMPARE(cell(QStringLiteral("E34")), 1.0);
    }

    void chapterOneGroupRestsWhileTheCalculationIsLocked()
    {
        shownFrame(1);
        DBCheckBox* three = box(1, QStringLiteral("Ch3"));
        DBCheckBox* four = box(1, QStringLiteral("Ch4"));
        clickBox(four);
        fillChapterCells(1, kUntouched);
        // With CalcDisabled set, the click still ticks three, but neither the group rule nor the
        // chapter write runs.
        DM->CalcDisabled = true;
        clickBox(three);
        DM->CalcDisabled = false;
        QVERIFY(three->isChecked() && four->isChecked()); // no other factor changed
        // For example, with N cell entries in which E33 appears twice, chapterCells gives N items
        // and an all-untouched untouchedCells gives N-1.
        QCOMPARE(untouchedCells(1).size(), chapterCells(1).size() - 1); // nothing written (E33 twice)
    }

    void chapterOneRunsItsRuleAgainOnMouseUp()
    {
        shownFrame(1);
        int applies = 0;
        DBCheckBox* three = box(1, QStringLiteral("Ch3"));
        QObject counter;
        // Counts the checkClick emissions of box three. counter owns the connection, so the
        // connection ends with this test.
        connect(three, &DBCheckBox::checkClick, &counter, [&applies] { ++applies; });
        fillChapterCells(1, kUntouched);
        // mouseClick sends both press and release, and checkClick fires once during the click
        // itself.
        QTest::mouseClick(three, Qt::LeftButton, Qt::NoModifier, QPoint(6, three->height() / 2));
        QCOMPARE(applies, 1);
        // E31 is reset after the immediate run, so only the run queued by the release and
        // delivered by processEvents can write 1 into it again.
        setCell(QStringLiteral("E31"), kUntouched);
        QCoreApplication::processEvents(); // the mouse-up's run of the rule
        QCOMPARE(cell(QStringLiteral("E31")), 1.0);
        QCOMPARE(cell(QStringLiteral("E33")), 0.3);
        // Another button's release does nothing.
        setCell(QStringLiteral("E31"), kUntouched);
        // A right-button click queues no second run, so E31 keeps the sentinel.
        QTest::mouseClick(three, Qt::RightButton, Qt::NoModifier, QPoint(6, three->height() / 2));
        QCoreApplication::processEvents();
        QCOMPARE(cell(QStringLiteral("E31")), kUntouched);
    }

    void chapterEightOptionGroupAndPair()
    {
        shownFrame(8);
        DBCheckBox* two = box(8, QStringLiteral("Ch2"));
        DBCheckBox* three = box(8, QStringLiteral("Ch3"));
        DBCheckBox* four = box(8, QStringLiteral("Ch4"));
        clickBox(two);
        QVERIFY(two->isChecked());
        // With two ticked, E287 is 1. Three gives 1.5 and four gives 1.7, and ticking one of the
        // three clears the others.
        QCOMPARE(cell(QStringLiteral("E287")), 1.0);
        clickBox(three);
        QVERIFY(!two->isChecked() && three->isChecked() && !four->isChecked());
        QCOMPARE(fieldValue(8, QStringLiteral("Ch2")).toBool(), false);
        QCOMPARE(cell(QStringLiteral("E287")), 1.5);
        clickBox(four);
        // Unlike a plain factor, a click on the ticked option of this group keeps it ticked.
        clickBox(four); // a click on the ticked option leaves it ticked
        QVERIFY(!two->isChecked() && !three->isChecked() && four->isChecked());
        QCOMPARE(cell(QStringLiteral("E287")), 1.7);

        DBCheckBox* six = box(8, QStringLiteral("Ch6"));
        DBCheckBox* seven = box(8, QStringLiteral("Ch7"));
        clickBox(seven);
        // Ticking six clears seven, so six and seven exclude each other.
        clickBox(six);
        QVERIFY(six->isChecked() && !seven->isChecked());
        QCOMPARE(cell(QStringLiteral("E289")), 1.3);
        clickBox(seven);
        QVERIFY(!six->isChecked() && seven->isChecked());
        QCOMPARE(cell(QStringLiteral("E289")), 1.6);
        // Unlike two to four, clicking the ticked seven unticks it and E289 returns to 1.
        clickBox(seven);
        QVERIFY(!six->isChecked() && !seven->isChecked()); // both may be off
        QCOMPARE(cell(QStringLiteral("E289")), 1.0);
    }

    void chapterEightRulesActEvenWhileLocked()
    {
        shownFrame(8);
        DBCheckBox* two = box(8, QStringLiteral("Ch2"));
        DBCheckBox* three = box(8, QStringLiteral("Ch3"));
        clickBox(two);
        fillChapterCells(8, kUntouched);
        DM->CalcDisabled = true;
        // Under the lock the group rule still clears two, but the group's cell E287 keeps the
        // sentinel.
        clickBox(three);
        DM->CalcDisabled = false;
        QVERIFY(!two->isChecked() && three->isChecked());
        QCOMPARE(cell(QStringLiteral("E287")), kUntouched);
        // E286 is the cell of selector Sel1 (see chapterEightSelectorsChangeNoFactor), so selector
        // cells are still written under the lock.
        QCOMPARE(cell(QStringLiteral("E286")), 0.0); // the selectors are still written
    }

    void chapterEightSelectorsChangeNoFactor()
    {
        shownFrame(8);
        clickBox(box(8, QStringLiteral("Ch3")));
        DBComboBox* share = list(8, QStringLiteral("Sel1"));
        // Choosing share 40 writes E286 without changing which of the factors two to four is
        // ticked.
        share->setItemIndex(indexOfKey(share, QStringLiteral("40")));
        QCOMPARE(cell(QStringLiteral("E286")), 40.0);
        QVERIFY(box(8, QStringLiteral("Ch3"))->isChecked());
        QVERIFY(!box(8, QStringLiteral("Ch2"))->isChecked());
    }

    void typeListsSelectTheLabelByPosition_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<int>("position"); // -1: none chosen
        QTest::addColumn<QString>("label");
        QTest::newRow("2 none") << 2 << -1 << "СОУЭ 1-го типа =";
        QTest::newRow("2 first") << 2 << 0 << "СОУЭ 1-го типа =";
        QTest::newRow("2 third") << 2 << 2 << "СОУЭ 3-го типа =";
        QTest::newRow("2 fifth") << 2 << 4 << "СОУЭ 5-го типа =";
        // Position 5 is the sixth item that the test appends. Like no choice at all, it gives the
        // label of type 1.
        QTest::newRow("2 sixth") << 2 << 5 << "СОУЭ 1-го типа =";
        QTest::newRow("3 none") << 3 << -1 << "1 рубежом защиты = ";
        QTest::newRow("3 first") << 3 << 0 << "1 рубежом защиты = ";
        QTest::newRow("3 second") << 3 << 1 << "2 рубежами защиты = ";
        QTest::newRow("3 third") << 3 << 2 << "3 рубежами защиты = ";
    }

    void typeListsSelectTheLabelByPosition()
    {
        QFETCH(int, chapter);
        QFETCH(int, position);
        QFETCH(QString, label);
        shownFrame(chapter);
        DBComboBox* type = list(chapter, QStringLiteral("Sel1"));
        QStringList items = type->items();
        QStringList keys = type->keys();
        // A sixth item and key are added so that a position past the lists' own end exists.
        items << QStringLiteral("шестой");
        keys << QStringLiteral("6");
        type->setLists(items, keys);
        // Chapter 2 writes its type label to D67 and chapter 3 writes it to D100.
        const QString at = chapter == 2 ? QStringLiteral("D67") : QStringLiteral("D100");
        // The cell is marked with "?" so that the test can tell whether the label was written.
        DM->XLSCalculator.sheet(0).setText(at, QStringLiteral("?"));
        if (position < 0)
            setField(chapter, chapter == 2 ? QStringLiteral("Val1") : QStringLiteral("Val2"), QVariant());
        else
            type->setItemIndex(position);
        // The apply is called with the list as sender, because setLists and a cleared field may
        // not trigger one by themselves.
        ChapterFrameOf(chapter)->ApplySettings(type);
        QCOMPARE(cellText(at), label);
    }

    void labelsAreWrittenWhileLocked()
    {
        shownFrame(2);
        DM->XLSCalculator.sheet(0).setText(QStringLiteral("D67"), QStringLiteral("?"));
        DM->CalcDisabled = true;
        // Item 3 is the fourth type, and its label is written even though CalcDisabled is set.
        list(2, QStringLiteral("Sel1"))->setItemIndex(3);
        DM->CalcDisabled = false;
        QCOMPARE(cellText(QStringLiteral("D67")), QStringLiteral("СОУЭ 4-го типа ="));
    }

    void percentageIsClampedAndWrittenAsAFraction()
    {
        shownFrame(2);
        DBNumberEdit* percentage = numberEdit(2, QStringLiteral("Sel8"));
        percentage->setValue(15);
        // The percentage is written as a fraction, so 15 becomes 0.15.
        QCOMPARE(cell(QStringLiteral("E74")), 0.15);
        percentage->setFocus();
        percentage->lineEdit()->selectAll();
        QTest::keyClicks(percentage->lineEdit(), QStringLiteral("70"));
        setCell(QStringLiteral("E74"), kUntouched);
        // Leaving the edit stores the value and applies (Tab2_Sel1Exit).
        box(2, QStringLiteral("Ch4"))->setFocus();
        QCoreApplication::processEvents();
        // The typed 70 is stored as 50, which makes 50 the upper limit. 50 then becomes 0.5 in
        // E74.
        QCOMPARE(fieldValue(2, QStringLiteral("Val2")).toDouble(), 50.0);
        QCOMPARE(cell(QStringLiteral("E74")), 0.5);
        // After clearing the edit, a factor click writes the factor's cell E70 but leaves the
        // empty percentage's cell E74 as it was.
        percentage->clear();
        setCell(QStringLiteral("E74"), kUntouched);
        clickBox(box(2, QStringLiteral("Ch4")));
        QCOMPARE(cell(QStringLiteral("E74")), kUntouched);
        QCOMPARE(cell(QStringLiteral("E70")), 1.1);
    }

    void emptySelectorsLeaveTheirCells_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("selectorCell");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("factorCell");
        // The columns are the selector's field, which is cleared, the selector's cell, and a
        // factor box with its cell whose click applies the chapter.
        QTest::newRow("list") << 1 << "Val15" << "E32" << "Ch1" << "E31";
        QTest::newRow("kind") << 5 << "Val14" << "E172" << "Ch2" << "E161";
        QTest::newRow("pumps") << 6 << "Val13" << "E226" << "Ch2" << "E222";
        QTest::newRow("number") << 3 << "Val1" << "E102" << "Ch5" << "E104";
        QTest::newRow("length") << 8 << "Val13" << "E288" << "Ch8" << "E290";
    }

    void emptySelectorsLeaveTheirCells()
    {
        QFETCH(int, chapter);
        QFETCH(QString, field);
        QFETCH(QString, selectorCell);
        QFETCH(QString, factor);
        QFETCH(QString, factorCell);
        shownFrame(chapter);
        setField(chapter, field, QVariant());
        fillChapterCells(chapter, kUntouched);
        clickBox(box(chapter, factor));
        QCOMPARE(cell(selectorCell), kUntouched);
        // The factor's cell proves that the chapter was applied while the empty selector's cell
        // was skipped.
        QVERIFY(cell(factorCell) != kUntouched);
    }

    void selectorChangesWriteTheirCell_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("at");
        QTest::addColumn<double>("value");
        // Keys use a comma decimal, so key "1,15" is stored and written as 1.15.
        QTest::newRow("1 share") << 1 << "Sel1" << "25" << "E32" << 25.0;
        QTest::newRow("1 kind") << 1 << "Sel2" << "1,15" << "E45" << 1.15;
        QTest::newRow("2 share") << 2 << "Sel2" << "90" << "E68" << 90.0;
        QTest::newRow("2 kind") << 2 << "Sel3" << "1,3" << "E78" << 1.3;
        QTest::newRow("3 share") << 3 << "Sel2" << "60" << "E101" << 60.0;
        QTest::newRow("3 kind") << 3 << "Sel3" << "1,2" << "E110" << 1.2;
        QTest::newRow("4 share") << 4 << "Sel1" << "75" << "E124" << 75.0;
        QTest::newRow("4 kind") << 4 << "Sel2" << "1,2" << "E134" << 1.2;
        QTest::newRow("5 share") << 5 << "Sel1" << "40" << "E160" << 40.0;
        QTest::newRow("5 kind") << 5 << "Sel2" << "1,3" << "E172" << 1.3;
        QTest::newRow("6 share") << 6 << "Sel1" << "25" << "E221" << 25.0;
        QTest::newRow("6 kind") << 6 << "Sel2" << "1,15" << "E232" << 1.15;
        QTest::newRow("6 pumps") << 6 << "Sel3" << "1,2" << "E226" << 1.2;
        QTest::newRow("7 share") << 7 << "Sel1" << "90" << "E254" << 90.0;
        QTest::newRow("7 kind") << 7 << "Sel2" << "1,2" << "E263" << 1.2;
        QTest::newRow("8 share") << 8 << "Sel1" << "60" << "E286" << 60.0;
        QTest::newRow("8 kind") << 8 << "Sel2" << "1,15" << "E294" << 1.15;
        QTest::newRow("9 share") << 9 << "Sel1" << "25" << "E201" << 25.0;
        QTest::newRow("9 kind") << 9 << "Sel2" << "1,3" << "E214" << 1.3;
    }

    void selectorChangesWriteTheirCell()
    {
        QFETCH(int, chapter);
        QFETCH(QString, selector);
        QFETCH(QString, key);
        QFETCH(QString, at);
        QFETCH(double, value);
        shownFrame(chapter);
        DBComboBox* chosen = list(chapter, selector);
        fillChapterCells(chapter, kUntouched);
        chosen->setItemIndex(indexOfKey(chosen, key));
        // The field holds the number parsed from the key, not the item's text.
        QCOMPARE(chosen->field()->asFloat(), value);
        QCOMPARE(cell(at), value);
        QCOMPARE(untouchedCells(chapter), QStringList()); // and the chapter was applied
    }

    // Every item of the kind lists and of chapter 6's pump list, clicked in
    // the drop-down, takes effect whatever the desktop's decimal separator.
    void everyChoiceOfTheNumberListsTakesEffect()
    {
        const QStringList selectors = {QStringLiteral("Tab1_Sel2"), QStringLiteral("Tab2_Sel3"), QStringLiteral("Tab3_Sel3"),
                                       QStringLiteral("Tab4_Sel2"), QStringLiteral("Tab5_Sel2"), QStringLiteral("Tab6_Sel2"),
                                       QStringLiteral("Tab6_Sel3"), QStringLiteral("Tab7_Sel2"), QStringLiteral("Tab8_Sel2"),
                                       QStringLiteral("Tab9_Sel2")};
        int choices = 0;
        for (const QString& selector : selectors) {
            // The single character after "Tab" is the chapter, so "Tab6_Sel3" gives 6. This works
            // because every chapter here is a single digit.
            const int n = selector.mid(3, 1).toInt();
            shownFrame(n);
            DBComboBox* chosen = controlOf<DBComboBox>(n, selector);
            // There are 10 selectors, each with at least 4 keys, and the count checked at the end
            // is 40, so each has exactly 4 items.
            QVERIFY(chosen->keys().size() >= 4);
            // From the last item back, so that every choice is a change.
            for (int i = chosen->keys().size() - 1; i >= 0; --i) {
                chosen->comboBox()->setCurrentIndex(i);
                // Setting the index and emitting activated reproduces a choice clicked in the
                // drop-down.
                emit chosen->comboBox()->activated(i);
                const double key = QString(chosen->keys().at(i)).replace(u',', u'.').toDouble();
                QVERIFY2(chosen->itemIndex() == i, qPrintable(selector + u' ' + chosen->keys().at(i)));
                QCOMPARE(chosen->text(), chosen->items().at(i));
                QCOMPARE(chosen->field()->asFloat(), key);
                ++choices;
            }
        }
        QCOMPARE(choices, 40);
    }

    // A list item whose key the field cannot take is told, not dropped.
    void aListItemTheFieldCannotTakeIsReported()
    {
        shownFrame(1);
        DBComboBox* kinds = list(1, QStringLiteral("Sel2"));
        // Item 1 is chosen while the lists are unchanged, so the field holds its key, 1.15, and
        // the check below expects that value to survive.
        kinds->setItemIndex(1);
        // "x,y" is a key that no number can be parsed from.
        kinds->setLists({QStringLiteral("один"), QStringLiteral("нечто")}, {QStringLiteral("1"), QStringLiteral("x,y")});
        // The error leaves the handler for the application's error dialog.
        QString told;
        // The db::Error leaves through the activated emission, so it is caught here instead of
        // being lost inside the handler.
        try {
            kinds->comboBox()->setCurrentIndex(1);
            emit kinds->comboBox()->activated(1);
        } catch (const db::Error& error) {
            told = QString::fromUtf8(error.what());
        }
        QVERIFY2(told.contains(QStringLiteral("x,y")), qPrintable(told));
        QCOMPARE(kinds->field()->asFloat(), 1.15);
        // The field still holds 1.15, and no key of the new lists matches it, so no item is shown
        // as chosen.
        QCOMPARE(kinds->itemIndex(), -1);
    }

    void numberEditsWriteTheirCell()
    {
        shownFrame(3);
        // Number edits write their value unchanged, unlike chapter 2's percentage.
        numberEdit(3, QStringLiteral("Sel4"))->setValue(1.25);
        QCOMPARE(cell(QStringLiteral("E102")), 1.25);
        shownFrame(8);
        numberEdit(8, QStringLiteral("Sel3"))->setValue(12.5);
        QCOMPARE(cell(QStringLiteral("E288")), 12.5);
    }

    // The list's own keys act as Enter, its shortcut too, and leave the
    // choice; Tab and Shift+Tab move on, also after Escape.
    void keysInAListActAsEnterButTabLeavesIt()
    {
        shownFrame(1);
        MainForm->activateWindow();
        // The window must be active for the focus and key events below to reach the list.
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        DBComboBox* share = list(1, QStringLiteral("Sel1"));
        share->setItemIndex(2);
        for (const bool backwards : {false, true}) {
            share->setFocus(Qt::TabFocusReason);
            for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Delete, Qt::Key_PageDown, Qt::Key_F4, Qt::Key_Escape}) {
                // Each of these keys leaves item 2 chosen, keeps the focus on the list and opens
                // no drop-down. Escape comes last so that Tab is also tried after it.
                QTest::keyClick(share->comboBox(), key);
                QCOMPARE(share->itemIndex(), 2);
                QVERIFY(share->comboBox()->hasFocus());
                QVERIFY(!share->comboBox()->view()->isVisible());
            }
            // The second pass uses Shift+Backtab, so focus must leave the list in both directions.
            QTest::keyClick(share->comboBox(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                            backwards ? Qt::ShiftModifier : Qt::NoModifier);
            QVERIFY(!share->comboBox()->hasFocus());
            QCOMPARE(share->itemIndex(), 2);
        }
    }

    void closingAListAppliesWhereTheChapterSaysSo()
    {
        shownFrame(1);
        fillChapterCells(1, kUntouched);
        // In chapter 1, closing the kind list applies the chapter.
        emit list(1, QStringLiteral("Sel2"))->closeUp();
        QCOMPARE(untouchedCells(1), QStringList());
        shownFrame(2);
        fillChapterCells(2, kUntouched);
        emit list(2, QStringLiteral("Sel2"))->closeUp();
        emit list(2, QStringLiteral("Sel3"))->closeUp();
        // In chapter 2, closing Sel2 or Sel3 applies nothing, so E69 keeps the sentinel. Only
        // Sel1's close applies.
        QCOMPARE(cell(QStringLiteral("E69")), kUntouched);
        emit list(2, QStringLiteral("Sel1"))->closeUp();
        QCOMPARE(untouchedCells(2), QStringList());
    }

    void moreEventsThatApply()
    {
        // The calculator of chapter 8's number edit closing.
        shownFrame(8);
        fillChapterCells(8, kUntouched);
        // The calculator popup closing, whichever way it closed, applies chapter 8.
        emit numberEdit(8, QStringLiteral("Sel3"))->dropDownClosed(false);
        QCOMPARE(untouchedCells(8), QStringList());
        // Chapter 9's kind of construction, before its new value is stored:
        // the apply sees the value still stored.
        shownFrame(9);
        fillChapterCells(9, kUntouched);
        DBComboBox* kind = list(9, QStringLiteral("Sel2"));
        QVariant value = QStringLiteral("1,3");
        emit kind->updateData(value);
        // Although "1,3" is passed, E214 gets 1, which comes from the field still stored.
        QCOMPARE(cell(QStringLiteral("E214")), 1.0);
        QCOMPARE(untouchedCells(9), QStringList());
    }

    void boxesUnderTheFirstSelectorStoreTheirFieldOnly()
    {
        for (int n : {4, 5, 6, 7}) {
            shownFrame(n);
            const QString control = n == 4 ? QStringLiteral("Ch2") : QStringLiteral("Ch1");
            // Applying first makes the cells hold their applied values, so the snapshot taken next
            // is what a further apply would write.
            ChapterFrameOf(n)->ApplySettings(nullptr);
            const QStringList before = chapterCells(n);
            fillChapterCells(n, kUntouched);
            // click() is called directly instead of clickBox, because the selector covers the box
            // and a mouse click would land on the selector.
            box(n, control)->click(); // the selector lies over it
            QCOMPARE(fieldValue(n, control).toBool(), true);
            // The sentinel is gone and every cell matches the snapshot, so the click applied the
            // chapter and changed nothing.
            QCOMPARE(chapterCells(n), before); // applied, and no cell changed
        }
        shownFrame(9);
        fillChapterCells(9, kUntouched);
        box(9, QStringLiteral("Ch1"))->click();
        QCOMPARE(fieldValue(9, QStringLiteral("Ch1")).toBool(), true);
        // In chapter 9 the click stores the field, and every cell keeps the sentinel.
        QCOMPARE(untouchedCells(9).size(), chapterCells(9).size()); // no apply at all
    }

    void theLockSkipsFactorsAndTotalsButNotSelectorsAndRecalculation()
    {
        shownFrame(1);
        // Z1 follows E32, so whether it changes shows whether the workbook was recalculated.
        DM->XLSCalculator.sheet(0).setFormula(QStringLiteral("Z1"), QStringLiteral("=E32+1"));
        list(1, QStringLiteral("Sel1"))->setItemIndex(indexOfKey(list(1, QStringLiteral("Sel1")), QStringLiteral("25")));
        // The stored total is set so the test can see whether the locked click computes totals.
        StoredEstimate().EstimateTotal = Money::fromDouble(123.45);
        fillChapterCells(1, kUntouched);
        DM->XLSCalculator.recalculate();
        // After the fill, E32 holds 7, so Z1 recalculates to 8.
        QCOMPARE(cell(QStringLiteral("Z1")), kUntouched + 1);
        DM->CalcDisabled = true;
        clickBox(box(1, QStringLiteral("Ch1")));
        DM->CalcDisabled = false;
        QVERIFY(box(1, QStringLiteral("Ch1"))->isChecked());
        // Under the lock the factor's cell E31 and the shared cell E33 keep the sentinel.
        QCOMPARE(cell(QStringLiteral("E31")), kUntouched);
        QCOMPARE(cell(QStringLiteral("E33")), kUntouched);
        // The selector cells are written even under the lock: share 25 into E32 and the kind value
        // 1 into E45.
        QCOMPARE(cell(QStringLiteral("E32")), 25.0);
        QCOMPARE(cell(QStringLiteral("E45")), 1.0);
        // The recalculation after the selector writes gives Z1 = 25 + 1.
        QCOMPARE(cell(QStringLiteral("Z1")), 26.0); // recalculated
        QCOMPARE(StoredEstimate().EstimateTotal, Money::fromDouble(123.45));
    }

    void aQuantityBeingTypedIsPostedBeforeTheFactor()
    {
        shownFrame(1);
        // The first TabField entry is used as chapter 1's quantity edit and is cast to
        // DBNumberEdit.
        auto* quantity = static_cast<DBNumberEdit*>(MainForm->TabField[0]);
        quantity->setFocus();
        quantity->lineEdit()->selectAll();
        QTest::keyClicks(quantity->lineEdit(), QStringLiteral("250"));
        // Typing puts FieldVal into edit mode before anything is stored.
        QCOMPARE(DM->FieldVal.state(), db::State::Edit);
        QVERIFY(quantity->isModified()); // typed, not yet stored
        // Applying posts the pending quantity first, so the row returns to Browse mode with 250
        // stored.
        FrmTab1->ApplySettings(box(1, QStringLiteral("Ch6")));
        QCOMPARE(DM->FieldVal.state(), db::State::Browse);
        QCOMPARE(DM->FieldVal.fieldByName(QStringLiteral("FieldVal1")).asFloat(), 250.0);
    }

    void aFailedQuantityPostStopsSixChaptersOnly()
    {
        // Every post of FieldVal fails from here on, until the handler is removed at the end.
        DM->FieldVal.setHandler(db::Query::BeforePost,
                                [](db::Query&) { throw std::runtime_error("quantity refused"); });
        for (int n = 1; n <= 9; ++n) {
            ChapterFrame* frame = shownFrame(n);
            // The row is put into edit mode with a value, so the apply has a pending post to
            // attempt.
            DM->FieldVal.edit();
            DM->FieldVal.fieldByName(QStringLiteral("FieldVal1")).setAsFloat(5);
            fillChapterCells(n, kUntouched);
            bool raised = false;
            try {
                frame->ApplySettings(nullptr);
            } catch (const std::runtime_error&) {
                raised = true;
            }
            // The failed edit is cancelled so that the next chapter starts with FieldVal no longer
            // in edit mode.
            DM->FieldVal.cancel();
            // Chapters 4, 6 and 8 do not let the error out and write all their cells. The other
            // six let it out and leave some cells untouched.
            const bool goesOn = n == 4 || n == 6 || n == 8;
            QCOMPARE(raised, !goesOn);
            QCOMPARE(untouchedCells(n).isEmpty(), goesOn);
        }
        DM->FieldVal.setHandler(db::Query::BeforePost, {});
    }

    void theEllipsisOpensTheListEditorOnItsSelector()
    {
        shownFrame(4);
        DBComboBox* share = list(4, QStringLiteral("Sel1"));
        DBComboBox* opened = nullptr;
        // The hook stands for the list editor. It records which selector it got and picks key 60
        // as a user would there.
        ChapterFrame::setListEditor([&opened](DBComboBox& selector) {
            opened = &selector;
            selector.setItemIndex(selector.keys().indexOf(QStringLiteral("60"))); // chosen there
        });
        QVERIFY(share->editButtons()->count() == 1);
        fillChapterCells(4, kUntouched);
        // Clicking the single edit button calls the hook, and after it returns the chapter is
        // applied with the new share, so E124 is 60.
        share->editButtons()->button(0)->click();
        QCOMPARE(opened, share);
        QCOMPARE(cell(QStringLiteral("E124")), 60.0);
        QCOMPARE(untouchedCells(4), QStringList());
        // Only the Val15 lists have it.
        QCOMPARE(list(4, QStringLiteral("Sel2"))->editButtons()->count(), 0);
    }
};

// QTEST_MAIN creates the application object and runs every private slot, with init before and
// cleanup after each one.
QTEST_MAIN(ChapterFrameTest)
#include "ChapterFrame_test.moc"
