#pragma once

namespace sheet::calc {

enum class RoundingRule {
    HalfAwayFromZero, // ROUND
    AwayFromZero,     // ROUNDUP
    TowardZero,       // ROUNDDOWN, TRUNC
};

// Rounds to `digits` decimals (negative: to tens, hundreds...) as the decimal
// number a user reads, that is to 15 significant digits first: 2.675 rounds
// to 2.68 although its double lies just below. The arithmetic runs in the
// rounding direction in force; nothing changes that direction.
double roundDecimal(double value, int digits, RoundingRule rule);

// The digits argument of ROUND and its kin: cut toward zero, within reach.
int roundingDigits(double digits);

// The value to 15 significant digits, as Excel keeps a number it shows.
double toSignificant15(double value);

} // namespace sheet::calc
