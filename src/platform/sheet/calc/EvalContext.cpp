/*
 * Keeps per-formula scratch arrays and reference lists in vectors the evaluator owns, handing out
 * indices that operands store. It reduces an operand to a single value.
 */
#include "platform/sheet/calc/EvalContext.h"

namespace sheet::calc {

int EvalContext::addArray(Matrix m)
{
    arrays_.push_back(std::move(m));
    return static_cast<int>(arrays_.size()) - 1;
}

int EvalContext::addRefList(std::vector<Area> areas)
{
    refLists_.push_back(std::move(areas));
    return static_cast<int>(refLists_.size()) - 1;
}

Operand EvalContext::arrayOperand(Matrix m)
{
    Operand o;
    o.kind = Operand::Kind::Array;
    o.index = addArray(std::move(m));
    return o;
}

Value EvalContext::reduce(const Operand& op) const
{
    switch (op.kind) {
    case Operand::Kind::Value:
        return op.value;
    case Operand::Kind::Missing:
        return {};
    case Operand::Kind::Array: {
        const Matrix& m = array(op.index);
        return m.values.empty() ? Value() : m.values.front();
    }
    case Operand::Kind::RefList:
        return Value::fromError(ErrorCode::Value);
    case Operand::Kind::Ref:
        break;
    }
    // A reference spanning sheets gives #VALUE!; a single cell is read directly; a one-column area
    // is read at the formula's row, and a one-row area at its column, when inside it. For example,
    // a one-column area over rows 2 to 9 read from row 5 gives row 5's cell. Other shapes give
    // #VALUE!.
    const Area& a = op.area;
    if (a.sheet != a.lastSheet)
        return Value::fromError(ErrorCode::Value);
    if (a.row == a.lastRow && a.col == a.lastCol)
        return book_.cellValue(a.sheet, a.col, a.row);
    if (a.col == a.lastCol && row_ >= a.row && row_ <= a.lastRow)
        return book_.cellValue(a.sheet, a.col, row_);
    if (a.row == a.lastRow && col_ >= a.col && col_ <= a.lastCol)
        return book_.cellValue(a.sheet, col_, a.row);
    return Value::fromError(ErrorCode::Value);
}

} // namespace sheet::calc
