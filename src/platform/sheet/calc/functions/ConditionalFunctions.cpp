#include "platform/sheet/calc/Criteria.h"
#include "platform/sheet/calc/Coercion.h"
#include "platform/sheet/calc/RangeView.h"
#include "platform/sheet/calc/functions/Arguments.h"
#include "platform/sheet/calc/functions/Families.h"

#include <array>

namespace sheet::calc {

namespace {

// Runs the criterion over every cell of the range, blank ones included, and
// calls hit(row, col) for each match. Rows past the sheet's last hold only
// blanks; their matches are counted in `blankHits` instead of visited.
template <class Hit>
bool scanMatches(const Operand& range, const Criterion& criterion, const EvalContext& ctx, double& blankHits, Hit&& hit)
{
    const RangeView view(range, ctx);
    if (!view.valid())
        return false;
    for (int r = 0; r < view.filledRows(); ++r)
        for (int c = 0; c < view.cols(); ++c)
            if (criterion.matches(view.at(r, c)))
                hit(r, c);
    const double blankRows = view.rows() - view.filledRows();
    blankHits = blankRows > 0 && criterion.matches(Value()) ? blankRows * view.cols() : 0.0;
    return true;
}

Operand countIf(Args args, EvalContext& ctx)
{
    if (!args[0].isReference() && args[0].kind != Operand::Kind::Array)
        return Operand::error(ErrorCode::Value);
    const Criterion criterion(ctx.scalar(args[1]));
    double count = 0;
    double blanks = 0;
    if (!scanMatches(args[0], criterion, ctx, blanks, [&](int, int) { ++count; }))
        return Operand::error(ErrorCode::Value);
    return Operand::number(count + blanks);
}

// The sum range is read from its top left cell with the shape of the
// criteria range, as Excel does.
Operand sumIf(Args args, EvalContext& ctx)
{
    if (!args[0].isReference() && args[0].kind != Operand::Kind::Array)
        return Operand::error(ErrorCode::Value);
    const Criterion criterion(ctx.scalar(args[1]));
    const bool separate = args.size() > 2 && !isOmitted(args[2]);
    if (separate && args[2].kind != Operand::Kind::Ref && args[2].kind != Operand::Kind::Array)
        return Operand::error(ErrorCode::Value);
    const Operand& sumOperand = separate ? args[2] : args[0];
    const RangeView sums(sumOperand, ctx);
    if (!sums.valid())
        return Operand::error(ErrorCode::Value);
    double total = 0;
    ErrorCode error{};
    bool failed = false;
    double blanks = 0;
    const bool ok = scanMatches(args[0], criterion, ctx, blanks, [&](int r, int c) {
        Value v;
        if (sumOperand.kind == Operand::Kind::Ref)
            v = ctx.book().cellValue(sumOperand.area.sheet, sumOperand.area.col + c, sumOperand.area.row + r);
        else if (r < sums.rows() && c < sums.cols())
            v = sums.at(r, c);
        if (v.isError() && !failed) {
            failed = true;
            error = v.error();
        } else if (v.isNumber()) {
            total = approxAdd(total, v.number());
        }
    });
    if (!ok)
        return Operand::error(ErrorCode::Value);
    if (failed)
        return Operand::error(error);
    return numberResult(total);
}

constexpr std::array kFunctions{
    FunctionSpec{u"COUNTIF", 2, 2, "RV", countIf},
    FunctionSpec{u"SUMIF", 2, 3, "RVR", sumIf},
};

} // namespace

std::span<const FunctionSpec> conditionalFunctions()
{
    return kFunctions;
}

} // namespace sheet::calc
