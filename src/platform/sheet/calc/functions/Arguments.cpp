/*
 * Reads function arguments as a number, a whole number, a text or a boolean by reducing the
 * operand to one value through the context and coercing it. It also wraps results so that
 * non-finite numbers and over-long texts become errors. Each reader returns false with `error`
 * set, so a caller can return Operand::error(error) at once.
 */
#include "platform/sheet/calc/functions/Arguments.h"

#include "platform/sheet/calc/Coercion.h"

#include <cmath>
#include <limits>

namespace sheet::calc {

bool numberArgSlow(const Operand& op, const EvalContext& ctx, double& out, ErrorCode& error)
{
    // Reached from numberArg when the operand is not a number held directly; the context reduces
    // it to one value before coercion.
    return toNumber(ctx.scalar(op), out, error);
}

bool integerArg(const Operand& op, const EvalContext& ctx, int& out, ErrorCode& error)
{
    double d = 0;
    if (!numberArg(op, ctx, d, error))
        return false;
    // Truncation comes before the range check, so 2147483647.9 passes as 2147483647 while 3e9
    // gives #NUM!.
    d = std::trunc(d);
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
        error = ErrorCode::Num;
        return false;
    }
    out = static_cast<int>(d);
    return true;
}

bool textArg(const Operand& op, const EvalContext& ctx, QString& out, ErrorCode& error)
{
    const Value v = ctx.scalar(op);
    // An error value keeps its own code instead of being turned into text.
    if (v.isError()) {
        error = v.error();
        return false;
    }
    out = toText(v);
    return true;
}

bool booleanArg(const Operand& op, const EvalContext& ctx, bool& out, ErrorCode& error)
{
    return toBoolean(ctx.scalar(op), out, error);
}

Operand numberResult(double value)
{
    if (!std::isfinite(value))
        return Operand::error(ErrorCode::Num);
    return Operand::number(value);
}

Operand textResult(QString text)
{
    if (text.size() > kMaxTextLength)
        return Operand::error(ErrorCode::Value);
    return Operand::text(std::move(text));
}

bool isOmitted(const Operand& op)
{
    return op.kind == Operand::Kind::Missing;
}

} // namespace sheet::calc
