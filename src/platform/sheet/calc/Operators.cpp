/*
 * Evaluates the formula language's operators on single values. Arithmetic converts both operands
 * to numbers and turns a non-finite result into #NUM!. "&" joins the texts of both operands, up to
 * kMaxTextLength. A comparison passes an error through first, then orders the two values with
 * compareValues and tests that order with orderSatisfies. compareNumbers and power are shared
 * helpers: the first reduces two doubles to an order through approxEqual, the second guards the
 * edge cases of pow.
 */
#include "platform/sheet/calc/Operators.h"

#include "platform/sheet/calc/Coercion.h"

#include <cmath>

namespace sheet::calc {

namespace {

// Infinity or NaN from an operation (1e308 * 10) becomes #NUM! rather than a number.
Value numberOrNum(double r)
{
    return std::isfinite(r) ? Value::fromNumber(r) : Value::fromError(ErrorCode::Num);
}

Value arithmetic(OpCode op, double x, double y)
{
    switch (op) {
    case OpCode::Add:
        return numberOrNum(approxAdd(x, y));
    case OpCode::Sub:
        return numberOrNum(approxSub(x, y));
    case OpCode::Mul:
        return numberOrNum(x * y);
    case OpCode::Div:
        // Only a divisor of exactly zero is #DIV/0!; a tiny nonzero divisor whose quotient
        // overflows becomes #NUM! through numberOrNum.
        if (y == 0)
            return Value::fromError(ErrorCode::Div0);
        return numberOrNum(x / y);
    case OpCode::Pow:
        return power(x, y);
    default:
        return Value::fromError(ErrorCode::Value);
    }
}

Value comparison(OpCode op, const Value& a, const Value& b)
{
    // When both operands are errors, the left one wins.
    if (a.isError())
        return a;
    if (b.isError())
        return b;
    return Value::fromBoolean(orderSatisfies(op, compareValues(a, b)));
}

} // namespace

bool orderSatisfies(OpCode op, int order)
{
    switch (op) {
    case OpCode::Lt:
        return order < 0;
    case OpCode::Le:
        return order <= 0;
    case OpCode::Eq:
        return order == 0;
    case OpCode::Ge:
        return order >= 0;
    case OpCode::Gt:
        return order > 0;
    default:
        // Ne, and any opcode outside Lt to Gt, holds when the order is nonzero.
        return order != 0;
    }
}

bool compareNumbers(OpCode op, double x, double y)
{
    // Numbers that approxEqual accepts count as order 0, so Eq holds for values that differ only
    // past that tolerance; otherwise plain < decides the sign.
    return orderSatisfies(op, approxEqual(x, y) ? 0 : (x < y ? -1 : 1));
}

Value power(double x, double y)
{
    if (x == 0 && y == 0)
        return Value::fromError(ErrorCode::Num);
    if (x == 0 && y < 0)
        return Value::fromError(ErrorCode::Div0);
    // trunc(y) != y detects a fractional exponent: (-8)^0.5 is #NUM!, while (-8)^2 reaches pow and
    // gives 64.
    if (x < 0 && std::trunc(y) != y)
        return Value::fromError(ErrorCode::Num);
    return numberOrNum(std::pow(x, y));
}

Value binaryOperator(OpCode op, const Value& a, const Value& b)
{
    switch (op) {
    case OpCode::Add:
    case OpCode::Sub:
    case OpCode::Mul:
    case OpCode::Div:
    case OpCode::Pow: {
        double x = 0;
        double y = 0;
        ErrorCode error{};
        // The left operand is converted first and || stops at its failure, so the left error is
        // the one reported; toNumber writes the code into `error`.
        if (!toNumber(a, x, error) || !toNumber(b, y, error))
            return Value::fromError(error);
        return arithmetic(op, x, y);
    }
    case OpCode::Concat: {
        if (a.isError())
            return a;
        if (b.isError())
            return b;
        QString text = toText(a) + toText(b);
        // The length is checked after joining; a result longer than kMaxTextLength is #VALUE!.
        if (text.size() > kMaxTextLength)
            return Value::fromError(ErrorCode::Value);
        return Value::fromText(std::move(text));
    }
    default:
        return comparison(op, a, b);
    }
}

Value unaryOperator(OpCode op, const Value& a)
{
    double x = 0;
    ErrorCode error{};
    if (!toNumber(a, x, error))
        return Value::fromError(error);
    // Every opcode other than Percent is treated as negation; 50 with Percent gives 0.5.
    return op == OpCode::Percent ? Value::fromNumber(x / 100.0) : Value::fromNumber(-x);
}

} // namespace sheet::calc
