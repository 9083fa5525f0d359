#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>

// An amount that money cannot carry (see Money::kMaxCount, and infinite or
// not a number), told with the amount it would have been.
class MoneyRangeError : public std::range_error {
public:
    // amount: the amount as the user reads it.
    explicit MoneyRangeError(const QString& amount);
};

// An amount of money as a signed 64-bit count of ten-thousandths: exact
// sums, and the rounding of every conversion from floating point is explicit.
// Every operation below checks its result and throws MoneyRangeError with
// the real amount when it is out of range; none wraps round.
class Money {
public:
    // The largest count in absolute value: amounts below 100 000 000 000.
    // With its four decimals such an amount has at most fifteen significant
    // digits, all of which a double carries, so it passes unchanged through
    // the workbooks' numbers and through text, and every figure rounded to
    // kopecks is a whole number of kopecks.
    static constexpr std::int64_t kMaxCount = 999'999'999'999'999;

    constexpr Money() = default;
    // Any count, as it is (the sum in words takes every 64-bit count); the
    // arithmetic below refuses a result out of range.
    static constexpr Money fromCount(std::int64_t count) { return Money(count); }

    // x × 10000 rounded to a whole count in the floating-point rounding
    // direction in force (round-to-nearest-even normally; upward inside the
    // estimate's evaluation window), the product taken exactly.
    static Money fromDouble(double value);

    // The sum of the amounts, refused as a whole: the message names the sum.
    static Money total(std::span<const Money> amounts);

    // Reads a number written with the process-wide decimal separator; nothing
    // when the text is no number, MoneyRangeError when it is out of range.
    static std::optional<Money> fromText(const QString& text);

    // count × factor ÷ divisor, formed exactly and rounded to the nearest
    // count, ties to even. The factor counts as the shortest decimal that
    // reads back as it: the coefficient or rate as typed or stored.
    Money scaled(double factor, std::int64_t divisor = 1) const;

    // Rounded half up to the given decimals (more than four keep the
    // amount): the integer part, toward zero, of value × 10^decimals + 0.5,
    // divided by the same power of ten.
    Money roundedHalfUp(int decimals) const;

    constexpr std::int64_t count() const { return count_; }
    double toDouble() const { return static_cast<double>(count_) / 10000.0; }

    // Text by a number pattern such as "0.00" or ",0.00", exact (no binary tail).
    QString format(const QString& pattern) const;

    friend Money operator+(Money a, Money b);
    friend Money operator-(Money a, Money b);
    Money& operator+=(Money other) { return *this = *this + other; }
    friend constexpr bool operator==(Money a, Money b) = default;
    friend constexpr auto operator<=>(Money a, Money b) = default;

private:
    constexpr explicit Money(std::int64_t count)
        : count_(count)
    {
    }

    std::int64_t count_ = 0;
};
