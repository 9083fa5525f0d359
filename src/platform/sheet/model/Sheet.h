#pragma once

#include "platform/sheet/calc/FormulaPool.h"
#include "platform/sheet/formula/Ast.h"
#include "platform/sheet/formula/Notation.h"
#include "platform/sheet/model/Cell.h"
#include "platform/sheet/model/CellAddress.h"
#include "platform/sheet/model/ColumnInfo.h"
#include "platform/sheet/model/RowInfo.h"
#include "platform/sheet/model/RowInfoTable.h"
#include "platform/sheet/model/Value.h"
#include "platform/sheet/model/ViewSettings.h"

#include <QString>

#include <map>
#include <memory_resource>
#include <optional>
#include <span>
#include <vector>

namespace sheet {

class Workbook;

// How a workbook shows a sheet: with a tab, hidden (the user may show it
// again) or very hidden (only a program shows it again). Spreadsheet
// programs neither show nor print a hidden sheet; the engine computes every
// sheet alike.
enum class SheetVisibility : std::uint8_t { Visible, Hidden, VeryHidden };

namespace calc {
class Recalculator;
}

// One worksheet: cells addressed by A1 reference ("D14") or by 0-based column
// and row, row and column attributes, view settings and the used area.
// Owned by its Workbook.
//
// Reading: a cell outside the sheet or never set reads as empty (value),
// 0 (number) and "" (text); nothing throws.
// Writing: an A1 reference that does not parse or a cell outside the Excel 97
// limits throws SheetError; a formula text that does not parse throws
// formula::FormulaError. Writing a value into an existing cell keeps its
// style; a new cell gets StyleTable::kDefaultXf. Nothing is recalculated on
// a write: formulas show their new results after Workbook::recalculate().
class Sheet {
public:
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;
    ~Sheet();

    Workbook& workbook() const { return *workbook_; }
    const QString& name() const { return name_; }
    // Renames the sheet; throws SheetError for a name another sheet has
    // (names compare without regard to case) or one Excel refuses (empty,
    // longer than 31 characters, or with any of []:*?/\).
    void setName(const QString& name);
    // The position of the sheet in its workbook.
    int index() const;
    SheetVisibility visibility() const { return visibility_; }
    void setVisibility(SheetVisibility visibility) { visibility_ = visibility; }

    // ---- reading
    const Cell* cell(int col, int row) const;
    const Cell* cell(CellAddress address) const { return cell(address.col, address.row); }
    const Value& value(int col, int row) const;
    // A number: a number cell or formula result as it is, TRUE as 1, a text
    // that reads as a number with the process-wide decimal separator as that
    // number; anything else (empty, other text, FALSE, an error) as 0.
    double number(int col, int row) const;
    double number(const QString& a1) const;
    // The cell text a user sees: the value (a formula's result) through the
    // cell's number format; "" for an empty or missing cell.
    QString text(int col, int row) const;
    QString text(const QString& a1) const;

    // ---- writing values (constants replace a formula)
    // The value is taken by value: it may be another cell's, which making
    // room for this one can move.
    void setValue(CellAddress address, Value value);
    void setValue(const QString& a1, Value value);
    // The value, then the format: setValue and setXf with one cell look-up
    // (the file reader's path, once per cell).
    void setValue(CellAddress address, Value value, std::uint16_t xf);
    void setNumber(int col, int row, double value); // NaN and infinities store #NUM!
    void setNumber(const QString& a1, double value);
    void setText(int col, int row, const QString& value);
    void setText(const QString& a1, const QString& value);
    void setBoolean(CellAddress address, bool value);
    void setError(CellAddress address, ErrorCode value);
    // Removes value and formula, keeps the cell with its style.
    void setBlank(CellAddress address);
    // Removes the cell altogether, style included.
    void clearCell(CellAddress address);
    // Removes every cell, row attribute and column attribute; keeps name and view.
    void clear();

    // ---- writing formulas
    // A formula text, with or without "=" ("=D14*E31", "20%"); the program's
    // texts are in the local notation (formula/Notation.h).
    void setFormula(int col, int row, const QString& text, formula::Notation notation = formula::Notation::Local);
    void setFormula(const QString& a1, const QString& text, formula::Notation notation = formula::Notation::Local);
    // A formula tree, with the result the file stored for it (shown until the
    // next recalculation). Throws FormulaError when a known function gets a
    // wrong number of arguments.
    void setFormula(CellAddress address, formula::Node tree, Value cachedResult = {});

    // ---- styles
    std::uint16_t xf(CellAddress address) const; // kDefaultXf for a missing cell
    // Creates a blank cell when there is none.
    void setXf(CellAddress address, std::uint16_t xf);
    // Sets the cell's style to one with this number format code.
    void setNumberFormat(CellAddress address, const QString& code);
    // The number format code of the cell's style ("General" for a missing cell).
    QString numberFormat(CellAddress address) const;

    // ---- rows and columns
    bool isRowHidden(int row) const;
    void setRowHidden(int row, bool hidden = true); // rows outside the sheet are ignored
    // The rows that have attributes, by row index.
    const RowInfoTable& rowInfos() const { return rowInfos_; }
    void setRowInfo(int row, const RowInfo& info);
    // Column attributes in file order; the engine does not read them.
    std::vector<ColumnInfo>& columns() { return columns_; }
    const std::vector<ColumnInfo>& columns() const { return columns_; }

    // ---- view
    ViewSettings& view() { return view_; }
    const ViewSettings& view() const { return view_; }
    // The sheet's default number of decimals; kept, never used by evaluation.
    int defaultDecimals() const { return defaultDecimals_; }
    void setDefaultDecimals(int decimals) { defaultDecimals_ = decimals; }

    // Makes room for cells in rows 0 to rows - 1 and columns 0 to cols - 1
    // (a file's used range), so that filling them in moves nothing. Changes
    // nothing a reader of the sheet sees; sizes beyond the sheet's limits
    // count as those limits.
    void reserve(int rows, int cols);

    // ---- used area
    // The smallest range holding every cell (blank styled cells included);
    // nothing for a sheet without cells. Grows as cells are set; shrinks only
    // when recomputed.
    std::optional<CellRange> usedArea() const { return usedArea_; }
    void recomputeUsedArea();

    // Calls f(CellAddress, const Cell&) for every cell, row by row, in each
    // row column by column.
    template <class F>
    void forEachCell(F&& f) const
    {
        for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
            const CellRow& row = rows_[r];
            for (int c = 0; c < static_cast<int>(row.size()); ++c)
                if (row[c].present_)
                    f(CellAddress{c, r}, row[c]);
        }
    }

    // The number of row slots, for loops that scan rows (one above the last
    // row that may hold cells).
    int rowSlots() const { return static_cast<int>(rows_.size()); }
    // The number of column slots of a row (one above its last possible cell).
    int columnSlots(int row) const;
    // The slots of a row, columns 0 to columnSlots(row) - 1, for fast scans
    // (the evaluator's); a slot without a cell reads as an empty value.
    std::span<const Cell> rowCells(int row) const;

private:
    friend class Workbook;
    friend class calc::Recalculator;
    Sheet(Workbook& workbook, QString name);

    Cell* findCell(int col, int row);
    Cell& ensureCell(int col, int row);
    Cell& ensureCell(const QString& a1);
    Cell& makeCell(int col, int row); // ensureCell's slow path: rows or cells to add
    void storeConstant(Cell& cell, Value&& value);
    void dropFormula(Cell& cell);
    void growUsedArea(int col, int row);

    Workbook* workbook_;
    QString name_;
    SheetVisibility visibility_ = SheetVisibility::Visible;
    // Rows, their cells and formulas come from the sheet's own arena: a
    // file's few thousand cells then cost a few allocations, and dropping
    // the sheet frees them at once. The arena is emptied by clear(); rows
    // that grow leave their old slots in it until then (at most about as
    // many again), formulas reuse the blocks of removed ones.
    std::pmr::monotonic_buffer_resource cellArena_;
    calc::FormulaPool formulas_{cellArena_}; // the cells' formulas, from the same arena
    std::pmr::vector<CellRow> rows_{&cellArena_};
    int columnsPerRow_ = 0; // slots a row gets when its first cell is set
    RowInfoTable rowInfos_;
    std::vector<ColumnInfo> columns_;
    ViewSettings view_;
    int defaultDecimals_ = 2;
    std::optional<CellRange> usedArea_;
};

} // namespace sheet
