#pragma once

#include "platform/sheet/calc/EvaluationWorkbook.h"
#include "platform/sheet/model/Value.h"

#include <span>
#include <vector>

namespace sheet::calc {

// The rows of every sheet of an EvaluationWorkbook, taken once before a
// recalculation so that each cell read is a few array lookups instead of
// calls through the interface. Valid as long as the workbook's rows are
// (no cell added or removed), which holds during a recalculation.
class CellGrid {
public:
    void load(const EvaluationWorkbook& book)
    {
        sheets_.clear();
        for (int s = 0; s < book.sheetCount(); ++s)
            sheets_.push_back(book.rows(s));
        date1904_ = book.date1904();
    }

    int sheetCount() const { return static_cast<int>(sheets_.size()); }
    bool date1904() const { return date1904_; }

    // One above the last row of the sheet that may hold cells.
    int rowCount(int sheet) const
    {
        return sheet >= 0 && sheet < sheetCount() ? static_cast<int>(sheets_[static_cast<std::size_t>(sheet)].size()) : 0;
    }

    // All rows of a sheet.
    std::span<const CellRow> rows(int sheet) const
    {
        return sheet >= 0 && sheet < sheetCount() ? sheets_[static_cast<std::size_t>(sheet)] : std::span<const CellRow>();
    }

    std::span<const Cell> row(int sheet, int row) const
    {
        if (sheet < 0 || sheet >= sheetCount())
            return {};
        const std::span<const CellRow> rows = sheets_[static_cast<std::size_t>(sheet)];
        if (row < 0 || row >= static_cast<int>(rows.size()))
            return {};
        return rows[static_cast<std::size_t>(row)];
    }

    // Empty for a cell that does not exist.
    const Value& cellValue(int sheet, int col, int row) const
    {
        const std::span<const Cell> cells = this->row(sheet, row);
        return col >= 0 && col < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(col)].value() : emptyValue();
    }

    static const Value& emptyValue()
    {
        static const Value empty;
        return empty;
    }

private:
    std::vector<std::span<const CellRow>> sheets_;
    bool date1904_ = false;
};

} // namespace sheet::calc
