#pragma once

#include "platform/sheet/calc/EvalContext.h"

namespace sheet::calc {

// A rectangle of values seen by row and column, whatever the operand: an
// area of one sheet, an array, or a single value (one by one). Not valid for
// a reference list or a 3-D area over several sheets.
class RangeView {
public:
    RangeView(const Operand& op, const EvalContext& ctx);

    bool valid() const { return valid_; }
    int rows() const { return rowCount_; }
    int cols() const { return cols_; }
    // Rows past this one hold no cells (for scans of whole columns).
    int filledRows() const { return filledRows_; }
    const Value& at(int r, int c) const
    {
        if (isArea_) {
            const auto row = static_cast<std::size_t>(row0_ + r);
            if (row >= sheetRows_.size())
                return CellGrid::emptyValue();
            const CellRow& cells = sheetRows_[row];
            const auto col = static_cast<std::size_t>(col0_ + c);
            return col < cells.size() ? cells[col].value() : CellGrid::emptyValue();
        }
        return atOther(r, c);
    }

private:
    const Value& atOther(int r, int c) const;

    const EvalContext& ctx_;
    const Operand& op_;
    std::span<const CellRow> sheetRows_; // the sheet's rows, for a reference
    bool isArea_ = false;
    int row0_ = 0;
    int col0_ = 0;
    bool valid_ = true;
    int rowCount_ = 1;
    int cols_ = 1;
    int filledRows_ = 1;
};

} // namespace sheet::calc
