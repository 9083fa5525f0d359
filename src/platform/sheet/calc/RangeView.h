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
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Rows past this one hold no cells (for scans of whole columns).
    int filledRows() const { return filledRows_; }
    const Value& at(int r, int c) const;

private:
    const EvalContext& ctx_;
    const Operand& op_;
    bool valid_ = true;
    int rows_ = 1;
    int cols_ = 1;
    int filledRows_ = 1;
};

} // namespace sheet::calc
