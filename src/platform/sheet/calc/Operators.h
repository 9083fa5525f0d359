#pragma once

#include "platform/sheet/calc/Program.h"
#include "platform/sheet/model/Value.h"

namespace sheet::calc {

// The operators of the formula language on single values, with Excel's
// coercions and errors: arithmetic turns its operands into numbers (the left
// operand's error first), "&" into texts, comparisons order mixed kinds.
Value binaryOperator(OpCode op, const Value& a, const Value& b);
// Neg and Percent.
Value unaryOperator(OpCode op, const Value& a);

// x^y: 0^0 and a negative base with a fractional exponent are #NUM!,
// 0 to a negative power is #DIV/0!, an overflow is #NUM!.
Value power(double x, double y);

} // namespace sheet::calc
