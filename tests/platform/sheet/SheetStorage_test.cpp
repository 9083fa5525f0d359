/*
 * Checks that a sheet's cell storage shows the same thing however room was made for it, and
 * whatever order cells, formulas and row attributes were set in. The storage counts row slots and
 * column slots per row. Layout captures those counts, the used area and every cell's address and
 * value, so two sheets compare with one equality. fill writes a fixed set of cells that includes a
 * formula reading two of them. The tests reserve room before or after filling, churn formulas
 * through many replacements and clears, set row attributes out of order, and copy values within a
 * row that has to grow.
 */
#include "platform/sheet/model/Workbook.h"

#include "ValuePrinter.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace sheet;
using formula::Notation;

namespace {

// Everything a reader of the sheet sees of where its cells are.
struct Layout {
    int rowSlots = 0;
    std::vector<int> columnSlots;
    std::optional<CellRange> used;
    std::vector<std::pair<CellAddress, Value>> cells;

    // The defaulted equality compares every field, including the order in which forEachCell listed
    // the cells.
    bool operator==(const Layout&) const = default;
};

Layout layoutOf(const Sheet& s)
{
    Layout l;
    l.rowSlots = s.rowSlots();
    // One entry per row slot, holding that row's column slot count.
    for (int r = 0; r < s.rowSlots(); ++r)
        l.columnSlots.push_back(s.columnSlots(r));
    l.used = s.usedArea();
    s.forEachCell([&l](CellAddress a, const Cell& c) { l.cells.emplace_back(a, c.value()); });
    return l;
}

// Six cells: 1 at A1, text at D3, 4 at column 255 of the same row, a blank at B41, 5 at C41, and
// =A1+C41 at A42, which gives 6. Column 255 makes a wide row, and row 42 makes a tall sheet.
void fill(Sheet& s)
{
    s.setNumber(0, 0, 1);
    s.setText(3, 2, QStringLiteral("три"));
    s.setNumber(255, 2, 4);
    s.setBlank({1, 40});
    s.setNumber(2, 40, 5);
    s.setFormula(0, 41, QStringLiteral("=A1+C41"), Notation::Invariant);
}

} // namespace

TEST(SheetStorage, RoomMadeAheadChangesNothingVisible)
{
    Workbook plain;
    fill(plain.addSheet(QStringLiteral("S")));
    const Layout expected = layoutOf(plain.sheet(0));

    // The pairs include zero, negative and very large sizes. Each must still leave the sheet with
    // no row slots and no used area.
    const std::pair<int, int> reservations[] = {{0, 0}, {3, 2}, {42, 4}, {300, 256}, {-5, -1}, {70000, 100000}};
    for (const auto& [rows, cols] : reservations) {
        Workbook book;
        Sheet& s = book.addSheet(QStringLiteral("S"));
        s.reserve(rows, cols);
        EXPECT_EQ(s.rowSlots(), 0) << rows << "x" << cols;
        EXPECT_FALSE(s.usedArea()) << rows << "x" << cols;
        fill(s);
        // After filling, the layout must equal the one built without reserving.
        EXPECT_EQ(layoutOf(s), expected) << rows << "x" << cols;
        book.recalculate();
        EXPECT_EQ(s.number(0, 41), 6.0) << rows << "x" << cols;
    }
}

// Room made after formulas were calculated: they still read their cells.
TEST(SheetStorage, RoomMadeLaterKeepsFormulasReadingTheirCells)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    fill(s);
    book.recalculate();
    // Room is made after the formula was compiled against the old storage.
    s.reserve(5000, 20);
    s.setNumber(0, 0, 10);
    book.recalculate();
    // 10 from A1 plus 5 from C41. The formula follows its cells into the moved storage.
    EXPECT_EQ(s.number(0, 41), 15.0);
    // The six cells of fill, the blank included.
    EXPECT_EQ(layoutOf(s).cells.size(), 6u);
}

// Formulas set, replaced and removed again and again, then the sheet
// emptied and filled anew: each cell keeps its own tree and result.
TEST(SheetStorage, FormulasSetAgainAndAgainKeepTheirOwnTrees)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    s.setNumber(0, 0, 2);
    std::set<std::uint64_t> serials;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 200; ++i) {
            // The row cycles through 2 to 8, so each row is overwritten about 29 times per round.
            const int row = 1 + i % 7;
            s.setFormula(1, row, QStringLiteral("=A1*%1").arg(i), Notation::Invariant);
            // Every setFormula gets a serial never seen before, even on a cell that already held a
            // formula and across clear().
            EXPECT_TRUE(serials.insert(s.cell(1, row)->formulaSerial()).second);
            if (i % 5 == 0)
                s.setNumber(2, row, i);   // a neighbour set meanwhile
            if (i % 11 == 0)
                s.clearCell({1, row});
            if (i % 13 == 0)
                s.setNumber(1, row, -1);  // a constant replaces the formula
        }
        book.recalculate();
        // i from 193 to 199 covers each row once, always with its last action. 195 is a multiple
        // of 13, so a constant is kept; 198 is a multiple of 11, so the cell was cleared.
        for (int i = 193; i < 200; ++i) {
            const int row = 1 + i % 7;
            const Cell* c = s.cell(1, row);
            if (i % 13 == 0) {
                EXPECT_FALSE(c->hasFormula()) << i;
                EXPECT_EQ(s.number(1, row), -1.0) << i;
            } else if (i % 11 == 0) {
                EXPECT_EQ(c, nullptr) << i;
            } else {
                EXPECT_EQ(c->formulaText(), QStringLiteral("=A1*%1").arg(i)) << i;
                EXPECT_EQ(s.number(1, row), 2.0 * i) << i;
            }
        }
        // clear() drops every row slot, and A1 is set again for the next round.
        s.clear();
        EXPECT_EQ(s.rowSlots(), 0);
        s.setNumber(0, 0, 2);
    }
}

TEST(SheetStorage, RowAttributesReadInRowOrderWhateverTheOrderSet)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    RowInfo tall;
    tall.height = 600;
    tall.customHeight = true;
    // Rows are given out of order, and row 2 is given twice.
    for (int row : {9, 2, 30, 5, 2})
        s.setRowInfo(row, tall);
    s.setRowHidden(5);
    s.setRowHidden(7);
    // A default RowInfo removes the entry, as the lookup of row 30 shows.
    s.setRowInfo(30, RowInfo{}); // default: no longer stored
    std::vector<int> rows;
    for (const auto& [row, info] : s.rowInfos())
        rows.push_back(row);
    // Row 7 was only hidden, yet it gets its own entry.
    EXPECT_EQ(rows, (std::vector<int>{2, 5, 7, 9}));
    EXPECT_EQ(s.rowInfos().find(2)->second, tall);
    EXPECT_EQ(s.rowInfos().find(30), s.rowInfos().end());
    EXPECT_EQ(s.rowInfos().count(9), 1u);
    EXPECT_TRUE(s.isRowHidden(5));
    // Hiding row 5 keeps the height it was given earlier.
    EXPECT_EQ(s.rowInfos().find(5)->second.height, 600);
    EXPECT_TRUE(s.isRowHidden(7));
    EXPECT_FALSE(s.isRowHidden(9));
}

// A value read from a cell of the same row, written where the row must grow
// for it: the row's cells move, the value written is still the one read.
TEST(SheetStorage, ValuesCopiedWithinARowThatGrows)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    s.setText(0, 0, QStringLiteral("перенос"));
    s.setNumber(1, 0, 2.5);
    // Column 200 lies beyond the row's cells, so the row grows while the value read from column 0
    // is written.
    s.setValue(CellAddress{200, 0}, s.value(0, 0));
    // The third argument is the xf, read back below.
    s.setValue(CellAddress{250, 0}, s.value(1, 0), 17);
    EXPECT_EQ(s.value(200, 0), Value::fromText(QStringLiteral("перенос")));
    EXPECT_EQ(s.value(250, 0), Value::fromNumber(2.5));
    EXPECT_EQ(s.xf({250, 0}), 17);
    // The source cell keeps its own value after the row has moved.
    EXPECT_EQ(s.value(0, 0), Value::fromText(QStringLiteral("перенос")));
}
