/*
 * Sets up a RangeView over an operand. A one-sheet reference keeps its origin, its size and the
 * sheet's row storage, so at() reads cells directly. An array takes its matrix size. Any other
 * operand stays one by one and is served through atOther.
 */
#include "platform/sheet/calc/RangeView.h"

#include <algorithm>

namespace sheet::calc {

RangeView::RangeView(const Operand& op, const EvalContext& ctx)
    : ctx_(ctx)
    , op_(op)
{
    switch (op.kind) {
    case Operand::Kind::Ref:
        // A 3-D reference over several sheets is marked invalid but still gets its sizes.
        valid_ = op.area.sheet == op.area.lastSheet;
        rowCount_ = op.area.lastRow - op.area.row + 1;
        cols_ = op.area.lastCol - op.area.col + 1;
        // Rows of the area that lie within the sheet's stored rows: an area starting at row 10
        // with 50 rows, on a sheet of 25 rows, gives 15; clamp keeps the result in 0..rowCount_.
        filledRows_ = std::clamp(ctx.book().rowCount(op.area.sheet) - op.area.row, 0, rowCount_);
        sheetRows_ = ctx.book().rows(op.area.sheet);
        isArea_ = valid_;
        row0_ = op.area.row;
        col0_ = op.area.col;
        break;
    case Operand::Kind::Array:
        rowCount_ = ctx.array(op.index).rows;
        cols_ = ctx.array(op.index).cols;
        filledRows_ = rowCount_;
        break;
    case Operand::Kind::RefList:
        valid_ = false;
        break;
    default:
        break;
    }
}

const Value& RangeView::atOther(int r, int c) const
{
    switch (op_.kind) {
    case Operand::Kind::Array:
        return ctx_.array(op_.index).at(r, c);
    case Operand::Kind::Value:
        return op_.value;
    default:
        // A reference list, an omitted argument, or a 3-D reference (isArea_ false) reads as the
        // empty value at every position.
        return CellGrid::emptyValue();
    }
}

} // namespace sheet::calc
