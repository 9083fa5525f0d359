#pragma once

#include "platform/sheet/model/Cell.h"
#include "platform/sheet/model/Value.h"

#include <span>

namespace sheet::calc {

// What the evaluator sees of a workbook: cell values by sheet index, row and
// column, and the extent of each sheet (for scanning a range only where cells
// can be). Nothing of files, styles or names.
class EvaluationWorkbook {
public:
    virtual ~EvaluationWorkbook() = default;

    virtual int sheetCount() const = 0;
    // One above the last row of the sheet that may hold cells.
    virtual int rowCount(int sheet) const = 0;
    // The cell slots of a row (see Sheet::rowCells).
    virtual std::span<const Cell> row(int sheet, int row) const = 0;
    virtual bool date1904() const = 0;

    // Empty for a cell that does not exist.
    const Value& cellValue(int sheet, int col, int row) const
    {
        const std::span<const Cell> cells = this->row(sheet, row);
        return col >= 0 && col < static_cast<int>(cells.size()) ? cells[col].value() : emptyValue();
    }

    static const Value& emptyValue()
    {
        static const Value empty;
        return empty;
    }
};

} // namespace sheet::calc
