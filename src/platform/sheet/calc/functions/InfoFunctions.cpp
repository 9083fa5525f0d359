/*
 * Implements the IS functions by reducing the one argument to a value and comparing its type with
 * the ValueType given as template argument, returning TRUE or FALSE.
 */
#include "platform/sheet/calc/functions/Arguments.h"
#include "platform/sheet/calc/functions/Families.h"

#include <array>

namespace sheet::calc {

namespace {

template <ValueType Type>
Operand isType(Args args, EvalContext& ctx)
{
    // An error argument is compared like any other value rather than returned.
    return Operand::boolean(ctx.scalar(args[0]).type() == Type);
}

constexpr std::array kFunctions{
    FunctionSpec{u"ISBLANK", 1, 1, "V", isType<ValueType::Empty>},
    FunctionSpec{u"ISNUMBER", 1, 1, "V", isType<ValueType::Number>},
    FunctionSpec{u"ISTEXT", 1, 1, "V", isType<ValueType::Text>},
    FunctionSpec{u"ISERROR", 1, 1, "V", isType<ValueType::Error>},
};

} // namespace

std::span<const FunctionSpec> infoFunctions()
{
    return kFunctions;
}

} // namespace sheet::calc
