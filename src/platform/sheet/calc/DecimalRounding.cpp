#include "platform/sheet/calc/DecimalRounding.h"

#include "platform/format/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace sheet::calc {

namespace {

// Powers of ten are exact doubles up to 1e22.
constexpr std::array<double, 23> kPow10{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double fromDecimal(const format::DecimalNumber& n)
{
    if (n.isZero())
        return 0.0;
    std::string text = n.negative ? "-0." : "0.";
    text.append(n.digits.constData(), static_cast<std::size_t>(n.digits.size()));
    text += 'e';
    text += std::to_string(n.exponent);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Exact decimal rounding of the 15-digit form of the value.
double slowRound(double value, int digits, RoundingRule rule)
{
    const format::DecimalNumber n = format::DecimalNumber::fromDouble(value);
    const int keep = n.exponent + digits; // digits that stay
    if (keep >= n.digits.size())
        return fromDecimal(n);
    if (rule == RoundingRule::HalfAwayFromZero)
        return fromDecimal(n.roundedTo(digits));
    format::DecimalNumber t = n;
    if (keep <= 0)
        t.digits.clear();
    else
        t.digits.truncate(keep);
    if (rule == RoundingRule::TowardZero)
        return t.digits.isEmpty() ? 0.0 : fromDecimal(t);
    // Away from zero: something was dropped, so one unit in the last kept
    // place; a 5 right after the kept digits makes roundedTo add it.
    if (keep < 0) {
        format::DecimalNumber unit;
        unit.negative = n.negative;
        unit.digits = "1";
        unit.exponent = 1 - digits;
        return fromDecimal(unit);
    }
    t.digits = t.digits.leftJustified(keep, '0') + '5';
    t.exponent = n.exponent;
    return fromDecimal(t.roundedTo(digits));
}

} // namespace

double roundDecimal(double value, int digits, RoundingRule rule)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    if (digits > 15 + 308)
        return value;
    if (digits < -308)
        return 0.0;
    // Fast path: scale, and decide on the fraction when it lies clearly away
    // from the point where the rule turns; near it, the 15-digit decimal form
    // decides (the scaled double may sit a hair on either side).
    if (digits >= -22 && digits <= 22) {
        const double scale = kPow10[static_cast<std::size_t>(std::abs(digits))];
        const double scaled = digits >= 0 ? value * scale : value / scale;
        const double magnitude = std::fabs(scaled);
        if (magnitude < 1e15) {
            const double whole = std::trunc(magnitude);
            const double fraction = magnitude - whole;
            const double tolerance = 1e-9 * (magnitude + 1.0) * 1e-3;
            const double turn = rule == RoundingRule::HalfAwayFromZero ? 0.5 : 0.0;
            const bool nearTurn = fraction != 0.0
                && (std::fabs(fraction - turn) <= tolerance
                    || (rule != RoundingRule::HalfAwayFromZero && 1.0 - fraction <= tolerance));
            if (!nearTurn) {
                double r = whole;
                if ((rule == RoundingRule::HalfAwayFromZero && fraction > 0.5)
                    || (rule == RoundingRule::AwayFromZero && fraction != 0.0))
                    r += 1.0;
                const double back = digits >= 0 ? r / scale : r * scale;
                return value < 0 ? -back : back;
            }
        } else if (digits >= 0) {
            return value; // no decimals left to round at this size
        }
    }
    return slowRound(value, digits, rule);
}

int roundingDigits(double digits)
{
    return static_cast<int>(std::clamp(std::trunc(digits), -400.0, 400.0));
}

double toSignificant15(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    return fromDecimal(format::DecimalNumber::fromDouble(value));
}

} // namespace sheet::calc
