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

// Whether the order of two operands (<0, 0, >0) satisfies the comparison
// operator `op` (Lt to Ne).
bool orderSatisfies(OpCode op, int order);

// A comparison of two numbers, equal within 15 significant digits.
bool compareNumbers(OpCode op, double x, double y);

// x^y: 0^0 and a negative base with a fractional exponent are #NUM!,
// 0 to a negative power is #DIV/0!, an overflow is #NUM!.
Value power(double x, double y);

} // namespace sheet::calc
