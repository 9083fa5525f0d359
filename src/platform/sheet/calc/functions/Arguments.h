#pragma once

#include "platform/sheet/calc/EvalContext.h"

#include <QString>

namespace sheet::calc {

// Reading single arguments of functions. Each returns false and sets `error`
// when the argument has no value of the kind asked; an omitted argument
// reads as 0, "" or FALSE.
bool numberArg(const Operand& op, const EvalContext& ctx, double& out, ErrorCode& error);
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
