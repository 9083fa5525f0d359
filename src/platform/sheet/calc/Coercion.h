#pragma once

#include "platform/sheet/model/Value.h"

#include <QString>

#include <optional>

namespace sheet::calc {

// Excel's conversions between the kinds of values.

// The number of a value in arithmetic: empty 0, FALSE/TRUE 0/1, a text that
// reads as a number (parseNumberText) that number, otherwise #VALUE!; an
// error stays that error. False with `error` set when there is no number.
bool toNumber(const Value& v, double& out, ErrorCode& error);

// A text as Excel reads it into a number: blanks around, a sign, digits with
// the process-wide decimal separator, an exponent, a trailing "%", or a date
// in the process-wide short date form (giving its serial). Nothing otherwise.
std::optional<double> parseNumberText(const QString& text, bool date1904 = false);

// The text of a value in "&" and the text functions: numbers with up to 15
// significant digits in the process-wide decimal separator, TRUE/FALSE, ""
// for empty. An error has no text (check first).
QString toText(const Value& v);
QString numberToText(double value);

// The truth of a value: numbers other than 0, TRUE, the texts "TRUE" and
// "FALSE" in any case, empty as FALSE; other texts give #VALUE!.
bool toBoolean(const Value& v, bool& out, ErrorCode& error);

// Orders two values as Excel's comparison operators do: numbers before
// texts before booleans, an empty value taking the kind of the other side,
// texts without regard to case, numbers equal within 15 significant digits.
// Neither may be an error. Returns <0, 0 or >0.
int compareValues(const Value& a, const Value& b);

// Numbers that agree to about 15 significant digits.
bool approxEqualSlow(double a, double b);
inline bool approxEqual(double a, double b)
{
    if (a == b)
        return true;
    // Most pairs differ clearly; only near-equal ones need the full rule.
    const double d = a > b ? a - b : b - a;
    const double x = a < 0 ? -a : a;
    constexpr double e44 = 1.0 / (16777216.0 * 16777216.0) * 16.0;
    if (!(d <= x * e44))
        return false;
    return approxEqualSlow(a, b);
}
// a + b and a - b, giving exactly 0 when the result is only the binary
// noise of operands that are equal to 15 digits (0.3 - 0.1 - 0.2 is 0).
double approxAdd(double a, double b);
double approxSub(double a, double b);

// The longest text a cell or formula result may hold.
inline constexpr int kMaxTextLength = 32767;

} // namespace sheet::calc
