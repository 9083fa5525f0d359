#pragma once

#include "platform/sheet/model/Cell.h"

#include <span>
#include <vector>

namespace sheet::calc {

// What the evaluator sees of a workbook: the cells of each sheet by row and
// column, and the date system. Nothing of files, styles or names.
class EvaluationWorkbook {
public:
    virtual ~EvaluationWorkbook() = default;

    virtual int sheetCount() const = 0;
    // The rows of a sheet, each the cell slots of columns 0 to its size - 1
    // (a slot without a cell reads as empty). Valid while no cell is added.
    virtual std::span<const CellRow> rows(int sheet) const = 0;
    virtual bool date1904() const = 0;
};

} // namespace sheet::calc
