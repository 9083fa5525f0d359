#pragma once

#include "platform/sheet/calc/EvalContext.h"

#include <QString>

namespace sheet::calc {

// Reading single arguments of functions. Each returns false and sets `error`
// when the argument has no value of the kind asked; an omitted argument
// reads as 0, "" or FALSE.
bool numberArgSlow(const Operand& op, const EvalContext& ctx, double& out, ErrorCode& error);
inline bool numberArg(const Operand& op, const EvalContext& ctx, double& out, ErrorCode& error)
{
    if (op.kind == Operand::Kind::Value && op.value.isNumber()) {
        out = op.value.number();
        return true;
    }
    return numberArgSlow(op, ctx, out, error);
}
// A number truncated toward zero to a whole number within int range.
bool integerArg(const Operand& op, const EvalContext& ctx, int& out, ErrorCode& error);
bool textArg(const Operand& op, const EvalContext& ctx, QString& out, ErrorCode& error);
bool booleanArg(const Operand& op, const EvalContext& ctx, bool& out, ErrorCode& error);

// A number result; infinities and NaN become #NUM!.
Operand numberResult(double value);
// A text result; longer than a cell may hold becomes #VALUE!.
Operand textResult(QString text);

bool isOmitted(const Operand& op);

} // namespace sheet::calc
