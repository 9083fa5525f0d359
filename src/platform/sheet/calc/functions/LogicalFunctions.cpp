#include "platform/sheet/calc/Coercion.h"
#include "platform/sheet/calc/functions/Arguments.h"
#include "platform/sheet/calc/functions/Families.h"

#include <array>

namespace sheet::calc {

namespace {

// IF and IFERROR are compiled into jumps, so only their arguments that were
// taken are evaluated; these bodies serve a call that reaches them anyway.
Operand ifFunction(Args args, EvalContext& ctx)
{
    bool condition = false;
    ErrorCode error{};
    if (!booleanArg(args[0], ctx, condition, error))
        return Operand::error(error);
    if (condition)
        return args.size() > 1 ? args[1] : Operand::boolean(true);
    return args.size() > 2 ? args[2] : Operand::boolean(false);
}

Operand ifError(Args args, EvalContext& ctx)
{
    const Value v = ctx.scalar(args[0]);
    return v.isError() ? args[1] : Operand::of(v);
}

// AND and OR: booleans and numbers count; texts and blanks in cells are
// skipped, a text written in the call is #VALUE!; nothing to count is #VALUE!.
template <bool IsAnd>
Operand logicalFold(Args args, EvalContext& ctx)
{
    bool result = IsAnd;
    bool any = false;
    ErrorCode error{};
    bool failed = false;
    for (const Operand& arg : args) {
        forEachValue(arg, ctx, [&](const Value& v, bool direct) {
            bool b = false;
            if (v.isError()) {
                error = v.error();
                failed = true;
                return false;
            }
            if (v.isText() && !direct)
                return true;
            if (v.isEmpty())
                return true;
            if (!toBoolean(v, b, error)) {
                failed = true;
                return false;
            }
            any = true;
            result = IsAnd ? (result && b) : (result || b);
            return true;
        });
        if (failed)
            return Operand::error(error);
    }
    if (!any)
        return Operand::error(ErrorCode::Value);
    return Operand::boolean(result);
}

Operand notFunction(Args args, EvalContext& ctx)
{
    bool b = false;
    ErrorCode error{};
    if (!booleanArg(args[0], ctx, b, error))
        return Operand::error(error);
    return Operand::boolean(!b);
}

constexpr std::array kFunctions{
    FunctionSpec{u"IF", 1, 3, "VRR", ifFunction, true},
    FunctionSpec{u"IFERROR", 2, 2, "V", ifError},
    FunctionSpec{u"AND", 1, 255, "R", logicalFold<true>},
    FunctionSpec{u"OR", 1, 255, "R", logicalFold<false>},
    FunctionSpec{u"NOT", 1, 1, "V", notFunction},
};

} // namespace

std::span<const FunctionSpec> logicalFunctions()
{
    return kFunctions;
}

} // namespace sheet::calc
