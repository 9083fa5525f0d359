#include "core/Money.h"

#include "platform/format/NumberText.h"

#include <cmath>

MoneyRangeError::MoneyRangeError(double value)
    : std::range_error(QStringLiteral("Сумма %1 вне допустимого диапазона (до %2 по модулю).")
                           .arg(format::floatToStr(value), format::floatToStr(Money::kLimit))
                           .toStdString())
{
}

Money Money::fromDouble(double value)
{
    // NaN fails the comparison too; beyond the limit llrint has no defined result.
    if (!(std::fabs(value) <= kLimit))
        throw MoneyRangeError(value);
    // llrint rounds in the direction in force; the product is formed under it too.
    return Money(std::llrint(value * 10000.0));
}

std::optional<Money> Money::fromText(const QString& text)
{
    const std::optional<double> value = format::strToFloat(text);
    if (!value || std::fabs(*value) > kLimit)
        return std::nullopt;
    // Texts carry at most a few decimals, so the nearest count is the exact one.
    return Money(std::llround(*value * 10000.0));
}

QString Money::format(const QString& pattern) const
{
    return format::formatDecimal(pattern, format::DecimalNumber::fromScaled(count_, 4));
}
