/*
 * Pins the static chapter tables from chapterTables() and chapterTable(n) to hand-written
 * expectations: the workbook cells each chapter writes and their order, the row blocks and how
 * they tile, the counts of factors, captions and selectors, screen-row order, the field each check
 * box or selector is bound to, and which events apply a selector. The helpers turn A1 references
 * and column ranges into ordered cell lists, so a test compares whole lists and catches any
 * missing, extra or reordered write.
 */
#include "core/ChapterTables.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <map>

using namespace chapters;

namespace {

// Column letters and row of an A1 reference.
std::pair<QString, int> splitCell(const QString& cell)
{
    // Splits a reference into its uppercase column letters and its row digits. A reference that
    // does not match records a test failure and still returns an empty column and row 0.
    static const QRegularExpression re(QStringLiteral("^([A-Z]+)([0-9]+)$"));
    const auto m = re.match(cell);
    EXPECT_TRUE(m.hasMatch()) << cell.toStdString();
    return {m.captured(1), m.captured(2).toInt()};
}

// "E31:E47" or "D67" as the list of cells it names, in order.
QStringList expandRange(const QString& range)
{
    // Only the first end's column is used, and rows run from the first end to the last inclusive.
    // "E68:E80" gives 13 cells. "D67" has no colon, so front and back are the same cell and the
    // list holds one cell.
    const QStringList ends = range.split(u':');
    const auto [column, first] = splitCell(ends.front());
    const int last = splitCell(ends.back()).second;
    QStringList cells;
    for (int row = first; row <= last; ++row)
        cells << column + QString::number(row);
    return cells;
}

// The cells the chapter writes, each once, in the order of their first write.
QStringList writtenCells(const Chapter& c)
{
    QStringList cells;
    for (const ChapterEntry& e : c.entries) {
        // A cell is written when it is set and the entry is not a Never-writing factor. A repeat
        // write is ignored, so the cell keeps the position of its first write.
        const bool writes = !e.cell.isEmpty() && (e.kind != EntryKind::Factor || e.write != FactorWrite::Never);
        if (writes && !cells.contains(e.cell))
            cells << e.cell;
    }
    return cells;
}

QStringList controlsOf(const Chapter& c, EntryKind kind)
{
    // Lists the matching controls in entry order and keeps duplicates, so the counts and order
    // tests below see every occurrence.
    QStringList names;
    for (const ChapterEntry& e : c.entries)
        if (e.kind == kind)
            names << e.control;
    return names;
}

// The workbook contract: quantity cell, base price cell, entry cells in
// writing order, cost cell.
struct CellContract {
    const char* quantity;
    const char* basePrice;
    std::vector<const char*> entries;
    const char* cost;
    int firstRow;
    int lastRow;
};

// Chapter 9's block, rows 176 to 217, sits between chapter 5 (ending at 175) and chapter 6
// (starting at 218). Chapter 3's cost F112 shares row 112 with its last entry E112, and its block
// ends one row later.
const std::map<int, CellContract> kContract = {
    {1, {"D14", "F15", {"E31:E47"}, "F48", 13, 48}},
    {2, {"D50", "F51", {"D67", "E68:E80"}, "F81", 49, 81}},
    {3, {"D83", "F84", {"E99", "D100", "E101:E112"}, "F112", 82, 113}},
    {4, {"D115", "F116", {"E123:E136"}, "F137", 114, 137}},
    {5, {"D139", "F140", {"E160:E174"}, "F175", 138, 175}},
    {6, {"D219", "F220", {"E221:E234"}, "F235", 218, 235}},
    {7, {"D237", "F238", {"E254:E265"}, "F266", 236, 266}},
    {8, {"D268", "F269", {"E286:E295"}, "F296", 267, 296}},
    {9, {"D177", "F178", {"E201:E216"}, "F217", 176, 217}},
};

TEST(ChapterTables, EveryChapterWritesExactlyItsContractCellsInOrder)
{
    // There must be exactly nine chapters, so no chapter can exist outside this map unnoticed.
    ASSERT_EQ(chapterTables().size(), 9u);
    for (const auto& [n, contract] : kContract) {
        const Chapter& c = chapterTable(n);
        SCOPED_TRACE(n);
        EXPECT_EQ(c.number, n);
        EXPECT_EQ(c.quantityCell, QLatin1String(contract.quantity));
        EXPECT_EQ(c.basePriceCell, QLatin1String(contract.basePrice));
        EXPECT_EQ(c.costCell, QLatin1String(contract.cost));
        EXPECT_EQ(c.firstRow, contract.firstRow);
        EXPECT_EQ(c.lastRow, contract.lastRow);
        QStringList expected;
        // Expands the ranges in order. For chapter 2 that is D67 followed by E68 to E80, 14 cells,
        // which must equal the chapter's first-write order exactly.
        for (const char* range : contract.entries)
            expected << expandRange(QLatin1String(range));
        EXPECT_EQ(writtenCells(c), expected);
        // Every written cell, the quantity cell and the cost cell must fall inside the chapter's
        // block.
        for (const QString& cell : expected + QStringList{c.quantityCell, c.costCell}) {
            const int row = splitCell(cell).second;
            EXPECT_TRUE(row >= c.firstRow && row <= c.lastRow) << cell.toStdString();
        }
    }
}

TEST(ChapterTables, BlocksDoNotOverlapAndChapterNineLiesBetweenFiveAndSix)
{
    std::vector<std::pair<int, int>> blocks;
    for (const Chapter& c : chapterTables())
        blocks.emplace_back(c.firstRow, c.lastRow);
    // Sorted by first row, the blocks run 1 to 5, then 9, then 6 to 8. Each block must start on
    // the row right after the previous one ends, so no rows overlap and none are left out.
    std::sort(blocks.begin(), blocks.end());
    for (size_t i = 1; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i].first, blocks[i - 1].second + 1);
    EXPECT_EQ(chapterTable(9).firstRow, chapterTable(5).lastRow + 1);
    EXPECT_EQ(chapterTable(6).firstRow, chapterTable(9).lastRow + 1);
}

// The frames at a glance: row numbers, written factor boxes, boxes that write
// nothing, caption rows and selectors.
struct Glance {
    int rows;
    int writtenFactors;
    QStringList unwritten;
    QStringList captions;
    QStringList selectors;
};

TEST(ChapterTables, CountsMatchTheFramesAtAGlance)
{
    const std::map<int, Glance> glance = {
        {1, {17, 15, {}, {"Tab1_Ch2", "Tab1_Ch15"}, {"Tab1_Sel1", "Tab1_Sel2"}}},
        {2, {14, 10, {}, {"Tab2_Ch1", "Tab2_Ch2", "Tab2_Ch8", "Tab2_Ch12"},
             {"Tab2_Sel1", "Tab2_Sel2", "Tab2_Sel8", "Tab2_Sel3"}}},
        {3, {14, 10, {}, {"Tab3_Ch1", "Tab3_Ch2", "Tab3_Ch3", "Tab3_Ch11"},
             {"Tab3_Sel1", "Tab3_Sel2", "Tab3_Sel4", "Tab3_Sel3"}}},
        {4, {14, 12, {"Tab4_Ch2"}, {"Tab4_Ch12"}, {"Tab4_Sel1", "Tab4_Sel2"}}},
        {5, {15, 13, {"Tab5_Ch1"}, {"Tab5_Ch13"}, {"Tab5_Sel1", "Tab5_Sel2"}}},
        {6, {14, 11, {"Tab6_Ch1"}, {"Tab6_Ch6", "Tab6_Ch12"}, {"Tab6_Sel1", "Tab6_Sel3", "Tab6_Sel2"}}},
        {7, {12, 10, {"Tab7_Ch1"}, {"Tab7_Ch10"}, {"Tab7_Sel1", "Tab7_Sel2"}}},
        // Factor 2 of chapter 8 is written through the base value before its group.
        {8, {13, 10, {}, {"Tab8_Ch1", "Tab8_Ch5", "Tab8_Ch12"}, {"Tab8_Sel1", "Tab8_Sel3", "Tab8_Sel2"}}},
        {9, {16, 14, {"Tab9_Ch1"}, {"Tab9_Ch14"}, {"Tab9_Sel1", "Tab9_Sel2"}}},
    };
    // In every chapter, rows equals written factors plus unwritten factors plus captions. Chapter
    // 4, for example, gives 12 + 1 + 1 = 14.
    for (const auto& [n, g] : glance) {
        const Chapter& c = chapterTable(n);
        SCOPED_TRACE(n);
        EXPECT_EQ(c.rowCount, g.rows);
        int written = 0;
        QStringList unwritten;
        for (const ChapterEntry& e : c.entries) {
            if (e.kind != EntryKind::Factor)
                continue;
            // A factor counts as written whenever its cell is set, even if its write mode is
            // Never. That differs from writtenCells.
            if (!e.cell.isEmpty())
                ++written;
            else
                unwritten << e.control;
        }
        EXPECT_EQ(written, g.writtenFactors);
        EXPECT_EQ(unwritten, g.unwritten);
        EXPECT_EQ(controlsOf(c, EntryKind::Caption), g.captions);
        EXPECT_EQ(controlsOf(c, EntryKind::Selector), g.selectors);
    }
}

TEST(ChapterTables, EveryRowNumberIsOneFactorOrCaptionOnItsOwnScreenRow)
{
    for (const Chapter& c : chapterTables()) {
        SCOPED_TRACE(c.number);
        QSet<QString> rows;
        QSet<int> screens;
        std::map<QString, int> screenOf;
        // Factors and captions together must use each control name and each screen row only once.
        for (const ChapterEntry& e : c.entries) {
            if (e.kind != EntryKind::Factor && e.kind != EntryKind::Caption)
                continue;
            EXPECT_FALSE(rows.contains(e.control)) << e.control.toStdString();
            rows.insert(e.control);
            EXPECT_FALSE(screens.contains(e.screen)) << e.screen;
            screens.insert(e.screen);
            screenOf[e.control] = e.screen;
        }
        EXPECT_EQ(rows.size(), c.rowCount);
        // Together with the size check, this makes the control names exactly rowName(n,
        // 1..rowCount) and the screen rows exactly 1 to rowCount.
        for (int k = 1; k <= c.rowCount; ++k) {
            EXPECT_TRUE(rows.contains(rowName(c.number, k))) << k;
            EXPECT_TRUE(screens.contains(k)) << k;
        }
        // Screen order is writing order, and a selector lies on its row.
        int lastScreen = 0;
        // Base entries are skipped. The screen row may repeat but never decrease, because a
        // selector shares the screen row of its caption row. screenOf.at throws if a selector's
        // captionRow is not a factor or caption.
        for (const ChapterEntry& e : c.entries) {
            if (e.kind == EntryKind::Base)
                continue;
            EXPECT_GE(e.screen, lastScreen) << e.control.toStdString();
            lastScreen = e.screen;
            if (e.kind == EntryKind::Selector) {
                EXPECT_EQ(screenOf.at(e.captionRow), e.screen) << e.control.toStdString();
            }
        }
    }
}

TEST(ChapterTables, CheckBoxesAreBoundToTheirOwnFieldSaveThreeExceptions)
{
    // These three boxes are bound to another box's field, for example Tab2_Ch3 to Ch2.
    const std::map<QString, QString> exceptions = {
        {"Tab2_Ch3", "Ch2"}, {"Tab3_Ch4", "Ch1"}, {"Tab8_Ch11", "Ch12"}};
    for (const Chapter& c : chapterTables()) {
        for (const ChapterEntry& e : c.entries) {
            if (e.kind != EntryKind::Factor)
                continue;
            // Only the box under chapter 9's first selector has no click handler.
            EXPECT_EQ(e.appliesOnClick, e.control != QLatin1String("Tab9_Ch1")) << e.control.toStdString();
            const auto it = exceptions.find(e.control);
            // The own field is "Ch" plus the text after the control's last 'h'. For example,
            // Tab4_Ch12 gives Ch12.
            const QString own = QStringLiteral("Ch") + e.control.section(u'h', -1);
            EXPECT_EQ(e.field, it == exceptions.end() ? own : it->second) << e.control.toStdString();
        }
    }
}

TEST(ChapterTables, SelectorsHaveTheKindAndFieldOfTheirList)
{
    struct Expect {
        SelectorKind kind;
        QString field;
    };
    std::map<QString, Expect> expected = {
        {"Tab2_Sel1", {SelectorKind::TypeList, "Val1"}}, {"Tab3_Sel1", {SelectorKind::TypeList, "Val2"}},
        {"Tab2_Sel8", {SelectorKind::NumberEdit, "Val2"}}, {"Tab3_Sel4", {SelectorKind::NumberEdit, "Val1"}},
        {"Tab8_Sel3", {SelectorKind::NumberEdit, "Val13"}}, {"Tab6_Sel3", {SelectorKind::Val13List, "Val13"}},
    };
    // The first list selector of every chapter is bound to Val15 and the second to Val14. With the
    // six special selectors above, that makes 24 expected selectors.
    for (const QString name : {"Tab1_Sel1", "Tab2_Sel2", "Tab3_Sel2", "Tab4_Sel1", "Tab5_Sel1", "Tab6_Sel1",
                               "Tab7_Sel1", "Tab8_Sel1", "Tab9_Sel1"})
        expected[name] = {SelectorKind::Val15List, "Val15"};
    for (const QString name : {"Tab1_Sel2", "Tab2_Sel3", "Tab3_Sel3", "Tab4_Sel2", "Tab5_Sel2", "Tab6_Sel2",
                               "Tab7_Sel2", "Tab8_Sel2", "Tab9_Sel2"})
        expected[name] = {SelectorKind::Val14List, "Val14"};

    size_t seen = 0;
    for (const Chapter& c : chapterTables()) {
        for (const ChapterEntry& e : c.entries) {
            if (e.kind != EntryKind::Selector)
                continue;
            ++seen;
            // at() throws for a selector missing from the map, and the final count check catches
            // one in the map that no chapter has. Together they make the two sets equal.
            const Expect& x = expected.at(e.control);
            EXPECT_EQ(e.selector, x.kind) << e.control.toStdString();
            EXPECT_EQ(e.field, x.field) << e.control.toStdString();
            // Only the two lists are written with the value-type test.
            const bool checked = x.kind == SelectorKind::Val15List || x.kind == SelectorKind::Val14List;
            EXPECT_EQ(e.selectorWrite == SelectorWrite::Checked, checked) << e.control.toStdString();
        }
    }
    EXPECT_EQ(seen, expected.size());
}

// Which selectors write their own cell before applying when they change, and
// which apply when their drop-down list closes.
TEST(ChapterTables, SelectorHandlers)
{
    // The 18 selectors that write their own cell on change. Chapter 3 and the number edits are
    // absent from this set.
    const QSet<QString> writeOnChange = {"Tab1_Sel1", "Tab1_Sel2", "Tab2_Sel2", "Tab2_Sel3", "Tab4_Sel1",
                                         "Tab4_Sel2", "Tab5_Sel1", "Tab5_Sel2", "Tab6_Sel1", "Tab6_Sel2",
                                         "Tab6_Sel3", "Tab7_Sel1", "Tab7_Sel2", "Tab8_Sel1", "Tab8_Sel2",
                                         "Tab8_Sel3", "Tab9_Sel1", "Tab9_Sel2"};
    // The five selectors that do not apply on close-up: the three number edits and chapter 2's
    // second and third selectors. Every other selector applies when its list closes.
    const QSet<QString> noCloseUp = {"Tab2_Sel2", "Tab2_Sel3", "Tab2_Sel8", "Tab3_Sel4", "Tab8_Sel3"};
    for (const Chapter& c : chapterTables()) {
        for (const ChapterEntry& e : c.entries) {
            if (e.kind != EntryKind::Selector)
                continue;
            EXPECT_EQ(e.writesOnChange, writeOnChange.contains(e.control)) << e.control.toStdString();
            EXPECT_EQ(e.appliesOnCloseUp, !noCloseUp.contains(e.control)) << e.control.toStdString();
        }
    }
}

TEST(ChapterTables, RejectsChapterNumbersOutsideOneToNine)
{
    // Chapter numbers outside 1 to 9 throw out_of_range and are not clamped.
    EXPECT_THROW(chapterTable(0), std::out_of_range);
    EXPECT_THROW(chapterTable(10), std::out_of_range);
    EXPECT_EQ(basisLineName(3, 14), QStringLiteral("Tab3_txt14"));
}

} // namespace
