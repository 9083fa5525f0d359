/*
 * Runs a compiled formula on a stack of operands and returns one cell value. evaluate() first
 * tries the numeric fast path over plain doubles and falls back to the general loop only when that
 * path reports failure. In the general loop, operands that are plain numbers are handled inline.
 * Everything else goes to binary(), unary(), referenceOperator() or a function's impl, all of
 * which rewrite the operand slots in place. Scratch arrays and reference lists live in the
 * evaluator and are reached through ctx_, and they are reset at the start of each general run.
 * Every jump sets pc to its target minus one, because the loop's ++pc then lands exactly on the
 * target.
 */
#include "platform/sheet/calc/Evaluator.h"

#include "platform/sheet/calc/Coercion.h"
#include "platform/sheet/calc/FunctionTable.h"
#include "platform/sheet/calc/NumericCode.h"
#include "platform/sheet/calc/Operators.h"
#include "platform/sheet/calc/RangeView.h"

#include <algorithm>
#include <cmath>

namespace sheet::calc {

namespace {

// Arrays that operators build element by element stay below this size.
constexpr long long kMaxArrayElements = 1 << 20;

// Only a plain value holding a number qualifies; references, arrays and missing operands take the
// general path.
bool isNumberOperand(const Operand& o)
{
    return o.kind == Operand::Kind::Value && o.value.isNumber();
}

// The four arithmetic operators on numbers; false when the result is no
// finite number (the general path then gives the error).
bool arithmetic(OpCode op, double x, double y, double& r)
{
    // The Cell forms share the plain operators' arithmetic. Div and DivCell are handled by the
    // default branch.
    switch (op) {
    case OpCode::Add:
    case OpCode::AddCell:
        r = approxAdd(x, y);
        break;
    case OpCode::Sub:
    case OpCode::SubCell:
        r = approxSub(x, y);
        break;
    case OpCode::Mul:
    case OpCode::MulCell:
        r = x * y;
        break;
    // A zero divisor reports failure here, so the general operator produces its own error for it.
    default:
        if (y == 0.0)
            return false;
        r = x / y;
        break;
    }
    // An overflow also reports failure: for example, 1e308 * 10 gives infinity and returns false.
    return std::isfinite(r);
}

} // namespace

// ctx_ is handed references to arrays_ and refLists_, which are declared before it in the class
// and so are already constructed.
Evaluator::Evaluator(const CellGrid& book)
    : book_(book)
    , ctx_(book, arrays_, refLists_)
    , functions_(functionCatalogue())
{
}

bool Evaluator::runNumeric(const Program& program, double& result)
{
    return runNumericCode(program, numbers_, result);
}

Value Evaluator::evaluate(const Program& program, int sheet, int col, int row)
{
    // When the numeric run fails, control falls through to the general loop, which yields the
    // right value or error. numericBoolean turns a 1 or 0 result into TRUE or FALSE.
    if (program.numeric) {
        double r = 0;
        if (runNumeric(program, r))
            return program.numericBoolean ? Value::fromBoolean(r != 0.0) : Value::fromNumber(r);
    }
    // Gives functions the position of the formula's cell. The arrays and reference lists of the
    // previous formula are then dropped, so this run's operands add their own through ctx_.
    ctx_.setCell(sheet, col, row);
    if (!arrays_.empty())
        arrays_.clear();
    if (!refLists_.empty())
        refLists_.clear();
    // Sized on the first formula that needs it: a workbook that is only
    // loaded and saved never pays for the stack.
    if (static_cast<int>(stack_.size()) < program.maxStack + 1)
        stack_.resize(std::max<std::size_t>(static_cast<std::size_t>(program.maxStack) + 1, 32));
    // The stack gets one slot beyond maxStack because the Cell forms place their cell value in
    // st[sp], just above the top. It is never smaller than 32 slots, so small formulas do not keep
    // resizing it.
    Operand* st = stack_.data();
    int sp = 0;
    const Instr* code = program.code.data();
    const int size = static_cast<int>(program.code.size());
    const std::span<const FunctionSpec> functions = functions_;

    for (int pc = 0; pc < size; ++pc) {
        const Instr& in = code[pc];
        switch (in.op) {
        case OpCode::PushNumber: {
            Operand& o = st[sp++];
            o.kind = Operand::Kind::Value;
            o.value.assignNumber(program.numbers[static_cast<std::size_t>(in.a)]);
            break;
        }
        case OpCode::PushConst: {
            Operand& o = st[sp++];
            o.kind = Operand::Kind::Value;
            o.value = program.constants[static_cast<std::size_t>(in.a)];
            break;
        }
        case OpCode::PushMissing:
            st[sp++].kind = Operand::Kind::Missing;
            break;
        case OpCode::PushArray:
            st[sp++] = ctx_.arrayOperand(program.arrays[static_cast<std::size_t>(in.a)]);
            break;
        case OpCode::LoadCell: {
            Operand& o = st[sp++];
            o.kind = Operand::Kind::Value;
            // Copies the linked cell's current value through the program's link pointer, with no
            // lookup by position.
            o.value = *program.links[static_cast<std::size_t>(in.a)];
            break;
        }
        case OpCode::PushRef: {
            Operand& o = st[sp++];
            o.kind = Operand::Kind::Ref;
            o.area = program.areas[static_cast<std::size_t>(in.a)];
            break;
        }
        // Reduces a reference or array on top of the stack to a single value through ctx_.scalar.
        // Values and missing operands are left as they are.
        case OpCode::Deref: {
            Operand& o = st[sp - 1];
            if (o.kind != Operand::Kind::Value && o.kind != Operand::Kind::Missing) {
                Value v = ctx_.scalar(o);
                o.kind = Operand::Kind::Value;
                o.value = std::move(v);
            }
            break;
        }
        case OpCode::Neg:
        case OpCode::Percent: {
            Operand& o = st[sp - 1];
            // Fast path for numbers: 5 becomes -5 under Neg, or 0.05 under Percent.
            if (isNumberOperand(o))
                o.value.assignNumber(in.op == OpCode::Neg ? -o.value.number() : o.value.number() / 100.0);
            else
                unary(in, o);
            break;
        }
        case OpCode::Add:
        case OpCode::Sub:
        case OpCode::Mul:
        case OpCode::Div: {
            Operand& a = st[sp - 2];
            const Operand& b = st[sp - 1];
            double r = 0;
            // The result overwrites a's slot and --sp drops b. Text, errors, references and
            // division by zero all go through binary() instead.
            if (isNumberOperand(a) && isNumberOperand(b) && arithmetic(in.op, a.value.number(), b.value.number(), r))
                a.value.assignNumber(r);
            else
                binary(in, a, b);
            --sp;
            break;
        }
        case OpCode::AddCell:
        case OpCode::SubCell:
        case OpCode::MulCell:
        case OpCode::DivCell: {
            // The Cell forms take their right operand straight from a linked cell, so nothing is
            // pushed for it.
            const Value& v = *program.links[static_cast<std::size_t>(in.a)];
            Operand& a = st[sp - 1];
            double r = 0;
            if (isNumberOperand(a) && v.isNumber() && arithmetic(in.op, a.value.number(), v.number(), r)) {
                a.value.assignNumber(r);
                break;
            }
            // The spare slot above the top holds the cell value without moving sp, so the result
            // stays at sp - 1. plainForm gives the matching plain operator with array mode off, so
            // the operands are combined as single values.
            Operand& b = st[sp];
            b.kind = Operand::Kind::Value;
            b.value = v;
            binary(Instr{plainForm(in.op), false, 0, 0}, a, b);
            break;
        }
        case OpCode::Lt:
        case OpCode::Le:
        case OpCode::Eq:
        case OpCode::Ge:
        case OpCode::Gt:
        case OpCode::Ne: {
            Operand& a = st[sp - 2];
            const Operand& b = st[sp - 1];
            // Two numbers compare inline and leave TRUE or FALSE in a's slot.
            if (isNumberOperand(a) && isNumberOperand(b)) {
                a.value = Value::fromBoolean(compareNumbers(in.op, a.value.number(), b.value.number()));
                --sp;
                break;
            }
            binary(in, a, b);
            --sp;
            break;
        }
        // Pow and Concat have no fast path and always go through binary().
        case OpCode::Pow:
        case OpCode::Concat:
            binary(in, st[sp - 2], st[sp - 1]);
            --sp;
            break;
        case OpCode::Range:
        case OpCode::Intersect:
        case OpCode::Union:
            referenceOperator(in.op, st[sp - 2], st[sp - 1]);
            --sp;
            break;
        case OpCode::Call: {
            // in.a indexes the catalogue and in.b is the argument count. The top argc operands are
            // the arguments and are replaced by the single result. For example, with argc 3 and sp
            // 5, the arguments are st[2] to st[4], the result lands in st[2], and sp becomes 3.
            const FunctionSpec& spec = functions[static_cast<std::size_t>(in.a)];
            const int argc = in.b;
            Operand result = spec.impl(Args(st + sp - argc, static_cast<std::size_t>(argc)), ctx_);
            sp -= argc;
            st[sp++] = std::move(result);
            break;
        }
        case OpCode::JumpIfFalse: {
            // Pops the condition. Booleans and numbers decide inline, and anything else is coerced
            // by toBoolean, with a reference first reduced to one value. If coercion fails, the
            // error is pushed as the result and control jumps to in.b. A false condition jumps to
            // in.a, and a true one falls through.
            const Operand& c = st[--sp];
            bool condition = false;
            ErrorCode error{};
            bool ok = true;
            if (c.kind == Operand::Kind::Value && (c.value.isBoolean() || c.value.isNumber()))
                condition = c.value.isBoolean() ? c.value.boolean() : c.value.number() != 0.0;
            else
                ok = c.kind == Operand::Kind::Value ? toBoolean(c.value, condition, error)
                                                   : toBoolean(ctx_.scalar(c), condition, error);
            if (!ok) {
                Operand& o = st[sp++];
                o.kind = Operand::Kind::Value;
                o.value = Value::fromError(error);
                pc = in.b - 1;
            } else if (!condition) {
                pc = in.a - 1;
            }
            break;
        }
        case OpCode::Jump:
            pc = in.a - 1;
            break;
        case OpCode::JumpIfNotError: {
            // An error on top is popped so that the following code computes the fallback. Any
            // other value stays on the stack and control jumps past that code to in.a.
            const Operand& o = st[sp - 1];
            if (o.kind == Operand::Kind::Value && o.value.isError())
                --sp;
            else
                pc = in.a - 1;
            break;
        }
        }
    }
    // A program that leaves nothing on the stack gives #VALUE!.
    if (sp < 1)
        return Value::fromError(ErrorCode::Value);
    Value result = ctx_.scalar(st[sp - 1]);
    if (result.isEmpty())
        return Value::fromNumber(0.0);
    return result;
}

void Evaluator::binary(const Instr& in, Operand& a, const Operand& b)
{
    // The scalar path is taken when the instruction is not in array mode, or when both operands
    // are already values or missing. Otherwise the operator is applied element by element into a
    // new array.
    const bool plain = !in.arrayMode
        || ((a.kind == Operand::Kind::Value || a.kind == Operand::Kind::Missing)
            && (b.kind == Operand::Kind::Value || b.kind == Operand::Kind::Missing));
    if (plain) {
        Value r = binaryOperator(in.op, ctx_.scalar(a), ctx_.scalar(b));
        a.kind = Operand::Kind::Value;
        a.value = std::move(r);
        return;
    }
    a = elementwise(in, a, &b);
}

void Evaluator::unary(const Instr& in, Operand& a)
{
    // Follows the same rule as binary(), but for a single operand.
    if (!in.arrayMode || a.kind == Operand::Kind::Value || a.kind == Operand::Kind::Missing) {
        Value r = unaryOperator(in.op, ctx_.scalar(a));
        a.kind = Operand::Kind::Value;
        a.value = std::move(r);
        return;
    }
    a = elementwise(in, a, nullptr);
}

// Operators on arrays and ranges, element by element; a single row or column
// stretches over the other operand, a missing element is #N/A.
Operand Evaluator::elementwise(const Instr& in, const Operand& a, const Operand* b)
{
    const RangeView va(a, ctx_);
    // With no second operand, vb simply views a again. It is only read when b is set.
    const RangeView vb(b ? *b : a, ctx_);
    if (!va.valid() || !vb.valid())
        return Operand::error(ErrorCode::Value);
    // The result takes the larger extent in each direction. For example, a 1x3 row against a 2x1
    // column gives 2x3, with the row repeated down and the column repeated across.
    const int rows = std::max(va.rows(), vb.rows());
    const int cols = std::max(va.cols(), vb.cols());
    // Operations whose result would exceed 1 << 20 elements give #NUM! before anything is
    // allocated.
    if (static_cast<long long>(rows) * cols > kMaxArrayElements)
        return Operand::error(ErrorCode::Num);
    auto element = [](const RangeView& v, int r, int c) -> Value {
        // A dimension of 1 always reads index 0. Otherwise, an index past the operand's size gives
        // #N/A: a 2x2 operand against a 3x3 one yields #N/A in the third row and column.
        const int rr = v.rows() == 1 ? 0 : r;
        const int cc = v.cols() == 1 ? 0 : c;
        if (rr >= v.rows() || cc >= v.cols())
            return Value::fromError(ErrorCode::NA);
        return v.at(rr, cc);
    };
    Matrix m;
    m.rows = rows;
    m.cols = cols;
    m.values.reserve(static_cast<std::size_t>(rows) * cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            m.values.push_back(b ? binaryOperator(in.op, element(va, r, c), element(vb, r, c))
                                 : unaryOperator(in.op, element(va, r, c)));
    // The matrix is stored through ctx_ in arrays_, so it lasts only until the next evaluate()
    // clears that vector.
    return ctx_.arrayOperand(std::move(m));
}

// ":" spans two references, " " intersects them, "," joins them.
void Evaluator::referenceOperator(OpCode op, Operand& a, const Operand& b)
{
    // Collects the areas of a single reference or a reference list. Any other operand makes it
    // return false.
    auto areasOf = [this](const Operand& o, std::vector<Area>& out) {
        if (o.kind == Operand::Kind::Ref)
            out.push_back(o.area);
        else if (o.kind == Operand::Kind::RefList)
            out.insert(out.end(), ctx_.refList(o.index).begin(), ctx_.refList(o.index).end());
        else
            return false;
        return true;
    };
    // An error operand becomes the result; when both are errors, a's error is kept.
    if (a.isError() || b.isError()) {
        if (!a.isError())
            a = b;
        return;
    }
    // The union concatenates both lists of areas, keeping duplicates, and stores them as a new
    // reference list in refLists_.
    if (op == OpCode::Union) {
        std::vector<Area> areas;
        if (!areasOf(a, areas) || !areasOf(b, areas)) {
            a = Operand::error(ErrorCode::Value);
            return;
        }
        Operand o;
        o.kind = Operand::Kind::RefList;
        o.index = ctx_.addRefList(std::move(areas));
        a = o;
        return;
    }
    // Span and intersection need two single references over the same sheets; anything else gives
    // #VALUE!.
    if (a.kind != Operand::Kind::Ref || b.kind != Operand::Kind::Ref || a.area.sheet != b.area.sheet
        || a.area.lastSheet != b.area.lastSheet) {
        a = Operand::error(ErrorCode::Value);
        return;
    }
    Area r = a.area;
    const Area& y = b.area;
    // The span is the bounding box: A1:B2 and C3 give A1:C3. The intersection is the overlap:
    // A1:C3 and B2:D4 give B2:C3, and disjoint areas give #NULL!.
    if (op == OpCode::Range) {
        r.row = std::min(r.row, y.row);
        r.col = std::min(r.col, y.col);
        r.lastRow = std::max(r.lastRow, y.lastRow);
        r.lastCol = std::max(r.lastCol, y.lastCol);
    } else {
        r.row = std::max(r.row, y.row);
        r.col = std::max(r.col, y.col);
        r.lastRow = std::min(r.lastRow, y.lastRow);
        r.lastCol = std::min(r.lastCol, y.lastCol);
        if (r.row > r.lastRow || r.col > r.lastCol) {
            a = Operand::error(ErrorCode::Null);
            return;
        }
    }
    a = Operand::ref(r);
}

} // namespace sheet::calc
