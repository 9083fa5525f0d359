#include "platform/sheet/calc/Coercion.h"
#include "platform/sheet/calc/Criteria.h"
#include "platform/sheet/calc/RangeView.h"
#include "platform/sheet/calc/functions/Arguments.h"
#include "platform/sheet/calc/functions/Families.h"

#include <array>

namespace sheet::calc {

namespace {

// A line of values to search: a row or a column of a range.
struct Line {
    const RangeView& view;
    bool alongRows; // true: down the column `index`; false: across the row `index`
    int index;
    int length;

    const Value& operator[](int i) const { return alongRows ? view.at(i, index) : view.at(index, i); }
};

// The values of a one-row range across, of any other down its first column.
Line vectorLine(const RangeView& v)
{
    const bool across = v.rows() == 1;
    return Line{v, !across, 0, across ? v.cols() : v.filledRows()};
}

bool exactMatch(const Value& key, const Value& v)
{
    if (key.isText() && hasWildcards(key.text()))
        return v.isText() && wildcardMatch(key.text(), v.text());
    return key.type() == v.type() && compareValues(key, v) == 0;
}

int findExact(const Value& key, const Line& line)
{
    for (int i = 0; i < line.length; ++i)
        if (exactMatch(key, line[i]))
            return i;
    return -1;
}

int compareSameKind(const Value& v, const Value& key)
{
    if (v.isNumber())
        return approxEqual(v.number(), key.number()) ? 0 : (v.number() < key.number() ? -1 : 1);
    return compareValues(v, key);
}

// The same search for a number key, reading the numbers directly: the common
// case of price tables.
int findSortedNumber(double key, const Line& line, bool ascending)
{
    int lo = 0;
    int hi = line.length - 1;
    int found = -1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        int m = mid;
        const Value* v = &line[m];
        while (!v->isNumber() && ++m <= hi)
            v = &line[m];
        if (m > hi) {
            hi = mid - 1;
            continue;
        }
        const double x = v->number();
        const bool equal = approxEqual(x, key);
        if (ascending ? (equal || x < key) : (equal || x > key)) {
            found = m;
            lo = m + 1;
        } else {
            hi = mid - 1;
        }
    }
    return found;
}

// Sorted search by halving, as Excel searches sorted data: ascending, the
// last value of the key's kind that is not above the key; descending, the
// last that is not below it. Values of other kinds (blanks, texts among
// numbers) are stepped over.
int findSorted(const Value& key, const Line& line, bool ascending)
{
    if (key.isNumber())
        return findSortedNumber(key.number(), line, ascending);
    int lo = 0;
    int hi = line.length - 1;
    int found = -1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        int m = mid;
        while (m <= hi && line[m].type() != key.type())
            ++m;
        if (m > hi) {
            hi = mid - 1;
            continue;
        }
        const int c = compareSameKind(line[m], key);
        if (ascending ? c <= 0 : c >= 0) {
            found = m;
            lo = m + 1;
        } else {
            hi = mid - 1;
        }
    }
    return found;
}

// The key and the searched range of a lookup (its first two arguments).
// False with the result in `failure` when the key is an error or blank (which
// finds nothing) or the range is no single rectangle.
bool lookupInputs(Args args, const EvalContext& ctx, Value& key, Operand& failure)
{
    key = ctx.scalar(args[0]);
    if (key.isError()) {
        failure = Operand::of(key);
        return false;
    }
    if (key.isEmpty()) {
        failure = Operand::error(ErrorCode::NA);
        return false;
    }
    if (args[1].isError()) {
        failure = args[1];
        return false;
    }
    if (!RangeView(args[1], ctx).valid()) {
        failure = Operand::error(ErrorCode::Value);
        return false;
    }
    return true;
}

template <bool Vertical>
Operand tableLookup(Args args, EvalContext& ctx)
{
    Value key;
    Operand failure;
    if (!lookupInputs(args, ctx, key, failure))
        return failure;
    const RangeView table(args[1], ctx);
    int index = 0;
    ErrorCode error{};
    if (!integerArg(args[2], ctx, index, error))
        return Operand::error(error);
    const int width = Vertical ? table.cols() : table.rows();
    if (index < 1)
        return Operand::error(ErrorCode::Value);
    if (index > width)
        return Operand::error(ErrorCode::Ref);
    bool sorted = true;
    if (args.size() > 3 && !booleanArg(args[3], ctx, sorted, error))
        return Operand::error(error);
    const Line line{table, Vertical, 0, Vertical ? table.filledRows() : table.cols()};
    const int i = sorted ? findSorted(key, line, true) : findExact(key, line);
    if (i < 0)
        return Operand::error(ErrorCode::NA);
    return Operand::of(Vertical ? table.at(i, index - 1) : table.at(index - 1, i));
}

// The value at position i of a result vector; a reference may be read past
// its end, as Excel does.
Value resultAt(const Operand& op, const RangeView& view, int i, const EvalContext& ctx)
{
    const bool across = view.rows() == 1;
    if (op.kind == Operand::Kind::Ref)
        return ctx.book().cellValue(op.area.sheet, op.area.col + (across ? i : 0), op.area.row + (across ? 0 : i));
    if (across ? i < view.cols() : i < view.rows())
        return across ? view.at(0, i) : view.at(i, 0);
    return Value::fromError(ErrorCode::NA);
}

Operand lookup(Args args, EvalContext& ctx)
{
    Value key;
    Operand failure;
    if (!lookupInputs(args, ctx, key, failure))
        return failure;
    const RangeView source(args[1], ctx);
    if (args.size() > 2) {
        const int i = findSorted(key, vectorLine(source), true);
        if (i < 0)
            return Operand::error(ErrorCode::NA);
        const RangeView result(args[2], ctx);
        if (!result.valid())
            return Operand::error(ErrorCode::Value);
        return Operand::of(resultAt(args[2], result, i, ctx));
    }
    // Array form: search the first row of a wide array, else the first column;
    // the answer comes from the last row or column.
    const bool wide = source.cols() > source.rows();
    const Line line{source, !wide, 0, wide ? source.cols() : source.filledRows()};
    const int i = findSorted(key, line, true);
    if (i < 0)
        return Operand::error(ErrorCode::NA);
    return Operand::of(wide ? source.at(source.rows() - 1, i) : source.at(i, source.cols() - 1));
}

Operand match(Args args, EvalContext& ctx)
{
    Value key;
    Operand failure;
    if (!lookupInputs(args, ctx, key, failure))
        return failure;
    const RangeView source(args[1], ctx);
    if (source.rows() > 1 && source.cols() > 1)
        return Operand::error(ErrorCode::NA);
    double type = 1;
    ErrorCode error{};
    if (args.size() > 2 && !numberArg(args[2], ctx, type, error))
        return Operand::error(error);
    const Line line = vectorLine(source);
    const int i = type == 0 ? findExact(key, line) : findSorted(key, line, type > 0);
    if (i < 0)
        return Operand::error(ErrorCode::NA);
    return Operand::number(i + 1);
}

// INDEX: a cell, or with 0 for the row or the column a whole column or row;
// a reference stays a reference.
Operand index(Args args, EvalContext& ctx)
{
    if (args[0].isError())
        return args[0];
    const RangeView view(args[0], ctx);
    if (!view.valid())
        return Operand::error(ErrorCode::Value);
    int row = 0;
    int col = 0;
    ErrorCode error{};
    if (!integerArg(args[1], ctx, row, error))
        return Operand::error(error);
    if (args.size() > 2 && !integerArg(args[2], ctx, col, error))
        return Operand::error(error);
    if (args.size() == 2 && view.rows() == 1) {
        col = row; // one row: the single index picks the column
        row = 0;
    }
    if (row < 0 || col < 0)
        return Operand::error(ErrorCode::Value);
    if (row > view.rows() || col > view.cols())
        return Operand::error(ErrorCode::Ref);
    if (view.rows() == 1 && row == 0)
        row = 1;
    if (view.cols() == 1 && col == 0)
        col = 1;
    if (args[0].kind == Operand::Kind::Ref) {
        Area a = args[0].area;
        if (row > 0)
            a.row = a.lastRow = a.row + row - 1;
        if (col > 0)
            a.col = a.lastCol = a.col + col - 1;
        return Operand::ref(a);
    }
    if (row > 0 && col > 0)
        return Operand::of(view.at(row - 1, col - 1));
    // A whole row or column of an array.
    Matrix m;
    m.rows = row > 0 ? 1 : view.rows();
    m.cols = col > 0 ? 1 : view.cols();
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.cols; ++c)
            m.values.push_back(view.at(row > 0 ? row - 1 : r, col > 0 ? col - 1 : c));
    return ctx.arrayOperand(std::move(m));
}

Operand choose(Args args, EvalContext& ctx)
{
    int i = 0;
    ErrorCode error{};
    if (!integerArg(args[0], ctx, i, error))
        return Operand::error(error);
    if (i < 1 || i >= static_cast<int>(args.size()))
        return Operand::error(ErrorCode::Value);
    const Operand& chosen = args[static_cast<std::size_t>(i)];
    return isOmitted(chosen) ? Operand::of(Value()) : chosen;
}

constexpr std::array kFunctions{
    FunctionSpec{u"VLOOKUP", 3, 4, "VRVV", tableLookup<true>},
    FunctionSpec{u"HLOOKUP", 3, 4, "VRVV", tableLookup<false>},
    FunctionSpec{u"LOOKUP", 2, 3, "VR", lookup},
    FunctionSpec{u"MATCH", 2, 3, "VRV", match},
    FunctionSpec{u"INDEX", 2, 3, "RV", index, true},
    FunctionSpec{u"CHOOSE", 2, 255, "VR", choose, true},
};

} // namespace

std::span<const FunctionSpec> lookupFunctions()
{
    return kFunctions;
}

} // namespace sheet::calc
