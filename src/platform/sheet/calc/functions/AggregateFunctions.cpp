#include "platform/sheet/calc/Coercion.h"
#include "platform/sheet/calc/RangeView.h"
#include "platform/sheet/calc/functions/Arguments.h"
#include "platform/sheet/calc/functions/Families.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace sheet::calc {

namespace {

// Feeds every number of the arguments to `take`, as SUM and its kin read
// them: values written in the call count when they read as numbers (a text
// that does not is #VALUE!), cells and array elements only when they hold
// numbers. The first error met is the result.
template <class Take>
bool collectNumbers(Args args, const EvalContext& ctx, ErrorCode& error, Take&& take)
{
    for (const Operand& arg : args) {
        const bool ok = forEachValue(arg, ctx, [&](const Value& v, bool direct) {
            if (v.isError()) {
                error = v.error();
                return false;
            }
            if (v.isNumber()) {
                take(v.number());
                return true;
            }
            if (!direct || v.isEmpty())
                return true;
            double n = 0;
            if (!toNumber(v, n, error))
                return false;
            take(n);
            return true;
        });
        if (!ok)
            return false;
    }
    return true;
}

Operand sum(Args args, EvalContext& ctx)
{
    double total = 0;
    ErrorCode error{};
    if (!collectNumbers(args, ctx, error, [&](double n) { total = approxAdd(total, n); }))
        return Operand::error(error);
    return numberResult(total);
}

Operand product(Args args, EvalContext& ctx)
{
    double total = 1;
    bool any = false;
    ErrorCode error{};
    if (!collectNumbers(args, ctx, error, [&](double n) {
            total *= n;
            any = true;
        }))
        return Operand::error(error);
    return numberResult(any ? total : 0.0);
}

template <bool Max>
Operand extreme(Args args, EvalContext& ctx)
{
    double best = Max ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    bool any = false;
    ErrorCode error{};
    if (!collectNumbers(args, ctx, error, [&](double n) {
            best = Max ? std::max(best, n) : std::min(best, n);
            any = true;
        }))
        return Operand::error(error);
    return Operand::number(any ? best : 0.0);
}

Operand average(Args args, EvalContext& ctx)
{
    double total = 0;
    int count = 0;
    ErrorCode error{};
    if (!collectNumbers(args, ctx, error, [&](double n) {
            total = approxAdd(total, n);
            ++count;
        }))
        return Operand::error(error);
    if (count == 0)
        return Operand::error(ErrorCode::Div0);
    return numberResult(total / count);
}

// COUNT: numbers; values written in the call also when they read as numbers
// (TRUE, "3"). Errors are not counted and stop nothing.
Operand count(Args args, EvalContext& ctx)
{
    double n = 0;
    for (const Operand& arg : args) {
        forEachValue(arg, ctx, [&](const Value& v, bool direct) {
            double ignored = 0;
            ErrorCode e{};
            if (v.isNumber() || (direct && !v.isEmpty() && !v.isError() && toNumber(v, ignored, e)))
                ++n;
            return true;
        });
    }
    return Operand::number(n);
}

// COUNTA: every value that is not empty, errors included.
Operand countA(Args args, EvalContext& ctx)
{
    double n = 0;
    for (const Operand& arg : args) {
        if (isOmitted(arg))
            continue;
        forEachValue(arg, ctx, [&](const Value& v, bool) {
            if (!v.isEmpty())
                ++n;
            return true;
        });
    }
    return Operand::number(n);
}

// SUMPRODUCT: arrays of one size multiplied element by element; anything
// but a number counts as 0, an error anywhere is the result.
Operand sumProduct(Args args, EvalContext& ctx)
{
    std::vector<RangeView> views;
    views.reserve(args.size());
    for (const Operand& arg : args) {
        if (arg.isError())
            return arg;
        views.emplace_back(arg, ctx);
        if (!views.back().valid())
            return Operand::error(ErrorCode::Value);
    }
    const int rows = views.front().rows();
    const int cols = views.front().cols();
    int filled = 0;
    for (const RangeView& v : views) {
        if (v.rows() != rows || v.cols() != cols)
            return Operand::error(ErrorCode::Value);
        filled = std::max(filled, v.filledRows());
    }
    double total = 0;
    for (int r = 0; r < filled; ++r) {
        for (int c = 0; c < cols; ++c) {
            double p = 1;
            for (const RangeView& v : views) {
                const Value& x = v.at(r, c);
                if (x.isError())
                    return Operand::error(x.error());
                p *= x.isNumber() ? x.number() : 0.0;
            }
            total = approxAdd(total, p);
        }
    }
    return numberResult(total);
}

constexpr std::array kFunctions{
    FunctionSpec{u"SUM", 1, 255, "R", sum},
    FunctionSpec{u"PRODUCT", 1, 255, "R", product},
    FunctionSpec{u"MIN", 1, 255, "R", extreme<false>},
    FunctionSpec{u"MAX", 1, 255, "R", extreme<true>},
    FunctionSpec{u"AVERAGE", 1, 255, "R", average},
    FunctionSpec{u"COUNT", 1, 255, "R", count},
    FunctionSpec{u"COUNTA", 1, 255, "R", countA},
    FunctionSpec{u"SUMPRODUCT", 1, 255, "A", sumProduct},
};

} // namespace

std::span<const FunctionSpec> aggregateFunctions()
{
    return kFunctions;
}

} // namespace sheet::calc
