#pragma once

#include "platform/sheet/calc/CellGrid.h"
#include "platform/sheet/calc/Operand.h"

#include <span>
#include <vector>

namespace sheet::calc {

// What a function sees while it runs: the workbook, the formula's own cell,
// and the evaluator's scratch space for arrays and reference lists (valid
// during one formula's evaluation).
class EvalContext {
public:
    EvalContext(const CellGrid& book, std::vector<Matrix>& arrays, std::vector<std::vector<Area>>& refLists)
        : book_(book)
        , arrays_(arrays)
        , refLists_(refLists)
    {
    }

    const CellGrid& book() const { return book_; }
    int sheet() const { return sheet_; }
    int col() const { return col_; }
    int row() const { return row_; }
    void setCell(int sheet, int col, int row)
    {
        sheet_ = sheet;
        col_ = col;
        row_ = row;
    }

    // Scratch arrays: an index usable in Operand::index.
    int addArray(Matrix m);
    const Matrix& array(int index) const { return arrays_[static_cast<std::size_t>(index)]; }
    int addRefList(std::vector<Area> areas);
    const std::vector<Area>& refList(int index) const { return refLists_[static_cast<std::size_t>(index)]; }

    // A single value for an operand: a reference by implicit intersection
    // with the formula's row or column (#VALUE! when there is none), an array
    // by its first element, an omitted argument as empty.
    Value scalar(const Operand& op) const { return op.kind == Operand::Kind::Value ? op.value : reduce(op); }

    // A whole-array operand for an array of values.
    Operand arrayOperand(Matrix m);

private:
    Value reduce(const Operand& op) const;

    const CellGrid& book_;
    std::vector<Matrix>& arrays_;
    std::vector<std::vector<Area>>& refLists_;
    int sheet_ = 0;
    int col_ = 0;
    int row_ = 0;
};

using Args = std::span<Operand>;

// Calls f(const Value&, bool direct) for every value an argument holds:
// `direct` for a value written in the call, false for cells of a reference
// (only cells that exist) and for array elements. Stops early when f
// returns false; returns whether it ran to the end.
template <class F>
bool forEachValue(const Operand& op, const EvalContext& ctx, F&& f)
{
    auto scanArea = [&](const Area& a) {
        const CellGrid& book = ctx.book();
        for (int s = a.sheet; s <= a.lastSheet; ++s) {
            const int lastRow = std::min(a.lastRow, book.rowCount(s) - 1);
            for (int r = a.row; r <= lastRow; ++r) {
                const std::span<const Cell> cells = book.row(s, r);
                const int lastCol = std::min(a.lastCol, static_cast<int>(cells.size()) - 1);
                for (int c = a.col; c <= lastCol; ++c) {
                    const Value& v = cells[static_cast<std::size_t>(c)].value();
                    if (!v.isEmpty() && !f(v, false))
                        return false;
                }
            }
        }
        return true;
    };
    switch (op.kind) {
    case Operand::Kind::Value:
        return f(op.value, true);
    case Operand::Kind::Missing:
        return f(Value(), true);
    case Operand::Kind::Ref:
        return scanArea(op.area);
    case Operand::Kind::RefList:
        for (const Area& a : ctx.refList(op.index))
            if (!scanArea(a))
                return false;
        return true;
    case Operand::Kind::Array:
        for (const Value& v : ctx.array(op.index).values)
            if (!f(v, false))
                return false;
        return true;
    }
    return true;
}

} // namespace sheet::calc
