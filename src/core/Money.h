#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>

// An amount that money cannot carry (beyond about ±9.2 × 10^14, infinite or
// not a number).
class MoneyRangeError : public std::range_error {
public:
    explicit MoneyRangeError(double value);
};

// An amount of money as a signed 64-bit count of ten-thousandths: exact
// sums, and the rounding of every conversion from floating point is explicit.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCount(std::int64_t count) { return Money(count); }

    // x × 10000 rounded to a whole count in the floating-point rounding
    // direction in force (round-to-nearest-even normally; upward inside the
    // estimate's evaluation window). Throws MoneyRangeError for an amount
    // out of range.
    static Money fromDouble(double value);
    // The largest amount in absolute value that fromDouble takes.
    static constexpr double kLimit = 9.2e14;

    // Reads a number written with the process-wide decimal separator; nothing
    // when the text is no number.
    static std::optional<Money> fromText(const QString& text);

    constexpr std::int64_t count() const { return count_; }
    double toDouble() const { return static_cast<double>(count_) / 10000.0; }

    // Text by a number pattern such as "0.00" or ",0.00", exact (no binary tail).
    QString format(const QString& pattern) const;

    friend constexpr Money operator+(Money a, Money b) { return Money(a.count_ + b.count_); }
    friend constexpr Money operator-(Money a, Money b) { return Money(a.count_ - b.count_); }
    Money& operator+=(Money other)
    {
        count_ += other.count_;
        return *this;
    }
    friend constexpr bool operator==(Money a, Money b) = default;
    friend constexpr auto operator<=>(Money a, Money b) = default;

private:
    constexpr explicit Money(std::int64_t count)
        : count_(count)
    {
    }

    std::int64_t count_ = 0;
};
