#include "platform/sheet/calc/Coercion.h"
#include "platform/sheet/calc/DecimalRounding.h"
#include "platform/sheet/calc/Operators.h"
#include "platform/sheet/calc/functions/Arguments.h"
#include "platform/sheet/calc/functions/Families.h"

#include <array>
#include <cmath>

namespace sheet::calc {

namespace {

// The shapes of the numeric functions: one or two number arguments (the
// second may be optional, reading as `Default`) and a body on doubles.
using Body1 = Operand (*)(double);
using Body2 = Operand (*)(double, double);

template <Body1 F>
Operand unary(Args args, EvalContext& ctx)
{
    double x = 0;
    ErrorCode error{};
    if (!numberArg(args[0], ctx, x, error))
        return Operand::error(error);
    return F(x);
}

template <Body2 F>
Operand binary(Args args, EvalContext& ctx)
{
    double x = 0;
    double y = 0;
    ErrorCode error{};
    if (!numberArg(args[0], ctx, x, error))
        return Operand::error(error);
    if (args.size() > 1 && !numberArg(args[1], ctx, y, error))
        return Operand::error(error);
    return F(x, y);
}

template <RoundingRule Rule>
Operand roundBody(double x, double digits)
{
    return numberResult(roundDecimal(x, roundingDigits(digits), Rule));
}

Operand intBody(double x)
{
    return numberResult(std::floor(x));
}

Operand absBody(double x)
{
    return numberResult(std::fabs(x));
}

Operand sqrtBody(double x)
{
    if (x < 0)
        return Operand::error(ErrorCode::Num);
    return numberResult(std::sqrt(x));
}

// The quotient with binary noise removed, so that 0.3/0.1 counts as 3.
double cleanQuotient(double q)
{
    const double r = std::round(q);
    return approxEqual(q, r) ? r : q;
}

// MOD: the remainder takes the sign of the divisor.
Operand modBody(double n, double d)
{
    if (d == 0)
        return Operand::error(ErrorCode::Div0);
    const double q = std::floor(cleanQuotient(n / d));
    const double r = approxSub(n, d * q);
    // A remainder of the divisor's size left by rounding is none at all.
    return numberResult(approxEqual(r, d) ? 0.0 : r);
}

Operand powerBody(double x, double y);

// CEILING and FLOOR as Excel 2010 and LibreOffice's Excel mode define them:
// a multiple of the significance, rounded up (toward +infinity) or down;
// a positive number with a negative significance is #NUM!.
Operand ceilingBody(double x, double significance)
{
    if (x == 0 || significance == 0)
        return Operand::number(0.0);
    if (x > 0 && significance < 0)
        return Operand::error(ErrorCode::Num);
    return numberResult(std::ceil(cleanQuotient(x / significance)) * significance);
}

Operand floorBody(double x, double significance)
{
    if (x == 0)
        return Operand::number(0.0);
    if (significance == 0)
        return Operand::error(ErrorCode::Div0);
    if (x > 0 && significance < 0)
        return Operand::error(ErrorCode::Num);
    return numberResult(std::floor(cleanQuotient(x / significance)) * significance);
}

// CEILING.MATH, FLOOR.MATH and the PRECISE forms: the significance counts
// without its sign (1 when omitted); a negative number goes toward +infinity
// (CEILING) or -infinity (FLOOR), the other way when a mode other than 0 asks.
template <bool Up>
Operand mathRounding(Args args, EvalContext& ctx)
{
    double x = 0;
    double significance = 1;
    double mode = 0;
    ErrorCode error{};
    if (!numberArg(args[0], ctx, x, error))
        return Operand::error(error);
    if (args.size() > 1 && !isOmitted(args[1]) && !numberArg(args[1], ctx, significance, error))
        return Operand::error(error);
    if (args.size() > 2 && !numberArg(args[2], ctx, mode, error))
        return Operand::error(error);
    significance = std::fabs(significance);
    if (x == 0 || significance == 0)
        return Operand::number(0.0);
    const bool up = (x < 0 && mode != 0) ? !Up : Up;
    const double q = cleanQuotient(x / significance);
    return numberResult((up ? std::ceil(q) : std::floor(q)) * significance);
}

constexpr std::array kFunctions{
    FunctionSpec{u"ROUND", 2, 2, "V", binary<roundBody<RoundingRule::HalfAwayFromZero>>},
    FunctionSpec{u"ROUNDUP", 2, 2, "V", binary<roundBody<RoundingRule::AwayFromZero>>},
    FunctionSpec{u"ROUNDDOWN", 2, 2, "V", binary<roundBody<RoundingRule::TowardZero>>},
    FunctionSpec{u"TRUNC", 1, 2, "V", binary<roundBody<RoundingRule::TowardZero>>},
    FunctionSpec{u"INT", 1, 1, "V", unary<intBody>},
    FunctionSpec{u"ABS", 1, 1, "V", unary<absBody>},
    FunctionSpec{u"MOD", 2, 2, "V", binary<modBody>},
    FunctionSpec{u"POWER", 2, 2, "V", binary<powerBody>},
    FunctionSpec{u"SQRT", 1, 1, "V", unary<sqrtBody>},
    FunctionSpec{u"CEILING", 2, 2, "V", binary<ceilingBody>},
    FunctionSpec{u"FLOOR", 2, 2, "V", binary<floorBody>},
    FunctionSpec{u"CEILING.MATH", 1, 3, "V", mathRounding<true>},
    FunctionSpec{u"FLOOR.MATH", 1, 3, "V", mathRounding<false>},
    FunctionSpec{u"CEILING.PRECISE", 1, 2, "V", mathRounding<true>},
    FunctionSpec{u"ISO.CEILING", 1, 2, "V", mathRounding<true>},
    FunctionSpec{u"FLOOR.PRECISE", 1, 2, "V", mathRounding<false>},
};

Operand powerBody(double x, double y)
{
    return Operand::of(power(x, y));
}

} // namespace

std::span<const FunctionSpec> mathFunctions()
{
    return kFunctions;
}

} // namespace sheet::calc
