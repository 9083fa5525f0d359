#include "core/Money.h"

#include "platform/format/NumberText.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>

namespace {

// Holds a count times a double's 53-bit mantissa exactly.
__extension__ typedef __int128 Wide;

format::DecimalNumber decimalOfCount(Wide count)
{
    format::DecimalNumber n;
    n.negative = count < 0;
    __extension__ unsigned __int128 magnitude = n.negative ? -static_cast<unsigned __int128>(count) : count;
    for (; magnitude != 0; magnitude /= 10)
        n.digits.prepend(static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    n.exponent = static_cast<int>(n.digits.size()) - 4;
    return n;
}

Money checkedMoney(Wide count)
{
    if (count > Money::kMaxCount || count < -Money::kMaxCount)
        throw MoneyRangeError(format::formatDecimal(QStringLiteral(",0.00"), decimalOfCount(count)));
    return Money::fromCount(static_cast<std::int64_t>(count));
}

// numerator ÷ denominator (denominator > 0) rounded to a whole number in
// the given floating-point rounding direction; ties to even when nearest.
Wide roundedQuotient(Wide numerator, Wide denominator, int direction)
{
    const Wide quotient = numerator / denominator;
    const Wide remainder = numerator % denominator;
    if (remainder == 0)
        return quotient;
    const int sign = remainder > 0 ? 1 : -1;
    switch (direction) {
    case FE_UPWARD:
        return sign > 0 ? quotient + 1 : quotient;
    case FE_DOWNWARD:
        return sign < 0 ? quotient - 1 : quotient;
    case FE_TOWARDZERO:
        return quotient;
    default: {
        const Wide twice = 2 * (sign > 0 ? remainder : -remainder);
        const bool away = twice > denominator || (twice == denominator && quotient % 2 != 0);
        return away ? quotient + sign : quotient;
    }
    }
}

// A finite double as mantissa × base^exponent, exactly.
struct ExactFactor {
    std::int64_t mantissa = 0;
    int exponent = 0;
    int base = 2;
};

// The double's own binary value.
ExactFactor binaryValue(double value)
{
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent); // value = fraction × 2^exponent
    return {static_cast<std::int64_t>(std::ldexp(fraction, 53)), exponent - 53, 2};
}

// The shortest decimal that reads back as the double: the number as it was
// typed or stored (8,222 rather than the binary value a little below it).
ExactFactor typedValue(double value)
{
    char text[64];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    ExactFactor factor{0, 0, 10};
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    int decimals = -1;
    for (; p < written.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            decimals = 0;
            continue;
        }
        factor.mantissa = factor.mantissa * 10 + (*p - '0');
        if (decimals >= 0)
            ++decimals;
    }
    const char* exponent = p + 1;
    if (exponent < written.ptr && *exponent == '+') // from_chars takes a minus sign only
        ++exponent;
    std::from_chars(exponent, written.ptr, factor.exponent);
    factor.exponent -= std::max(decimals, 0);
    if (negative)
        factor.mantissa = -factor.mantissa;
    return factor;
}

Wide power(int base, int exponent)
{
    Wide result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

// count × value ÷ divisor, with value read by `exactly`, rounded in the given
// direction; nothing when value is not finite or the result lies far beyond
// any count. |count| stays below 2^50 and divisor at most 100, which keeps
// every step within 128 bits.
std::optional<Wide> exactProduct(std::int64_t count, double value, std::int64_t divisor, int direction,
                                 ExactFactor (*exactly)(double))
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double estimate = std::fabs(static_cast<double>(count) * value / static_cast<double>(divisor));
    if (!(estimate < 1e30))
        return std::nullopt;
    if (count == 0 || value == 0)
        return Wide(0);
    if (estimate < 0x1p-10) // far below one count: only the direction and the sign decide
        return roundedQuotient((count > 0) == (value > 0) ? 1 : -1, Wide(1) << 20, direction);
    const ExactFactor factor = exactly(value);
    Wide numerator = Wide(count) * factor.mantissa;
    Wide denominator = divisor;
    if (factor.exponent >= 0)
        numerator *= power(factor.base, factor.exponent);
    else
        denominator *= power(factor.base, -factor.exponent);
    return roundedQuotient(numerator, denominator, direction);
}

} // namespace

MoneyRangeError::MoneyRangeError(const QString& amount)
    : std::range_error(
          QStringLiteral("Сумма %1 вне допустимого диапазона (до %2 по модулю).")
              .arg(amount, format::formatDecimal(QStringLiteral(",0"),
                                                 format::DecimalNumber::fromScaled(Money::kMaxCount + 1, 4)))
              .toStdString())
{
}

Money Money::fromDouble(double value)
{
    const std::optional<Wide> count = exactProduct(10000, value, 1, std::fegetround(), binaryValue);
    if (!count)
        throw MoneyRangeError(format::floatToStr(value));
    return checkedMoney(*count);
}

std::optional<Money> Money::fromText(const QString& text)
{
    const std::optional<double> value = format::strToFloat(text);
    if (!value)
        return std::nullopt;
    // Within range a text of at most four decimals has at most fifteen
    // significant digits: the nearest count is its own.
    const std::optional<Wide> count = exactProduct(10000, *value, 1, FE_TONEAREST, typedValue);
    if (!count)
        throw MoneyRangeError(text.trimmed());
    return checkedMoney(*count);
}

Money Money::total(std::span<const Money> amounts)
{
    Wide sum = 0;
    for (const Money amount : amounts)
        sum += amount.count_;
    return checkedMoney(sum);
}

Money Money::scaled(double factor, std::int64_t divisor) const
{
    const Money operand = checkedMoney(count_);
    const std::optional<Wide> product = exactProduct(operand.count_, factor, divisor, FE_TONEAREST, typedValue);
    if (!product)
        throw MoneyRangeError(format::floatToStr(toDouble() * factor / static_cast<double>(divisor)));
    return checkedMoney(*product);
}

Money Money::roundedHalfUp(int decimals) const
{
    if (decimals > 4)
        return checkedMoney(count_);
    const Wide unit = power(10, 4 - std::max(decimals, 0));
    // count ÷ unit + 0.5 = (2·count + unit) ÷ (2·unit), cut toward zero.
    const Wide whole = (2 * Wide(count_) + unit) / (2 * unit);
    return checkedMoney(whole * unit);
}

Money operator+(Money a, Money b)
{
    return checkedMoney(Wide(a.count_) + b.count_);
}

Money operator-(Money a, Money b)
{
    return checkedMoney(Wide(a.count_) - b.count_);
}

QString Money::format(const QString& pattern) const
{
    return format::formatDecimal(pattern, format::DecimalNumber::fromScaled(count_, 4));
}
