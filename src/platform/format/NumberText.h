#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace format {

// A number as decimal digits: value = 0.digits × 10^exponent, sign apart.
// Lets exact amounts (fixed-point money) and doubles share one formatter.
struct DecimalNumber {
    bool negative = false;
    QByteArray digits; // '0'..'9', no leading zeros; empty for zero
    int exponent = 0;

    // 15 significant digits, as a spreadsheet or a desktop would show a double.
    static DecimalNumber fromDouble(double value);
    // An exact fixed-point amount: count × 10^-scale.
    static DecimalNumber fromScaled(std::int64_t count, int scale);

    bool isZero() const { return digits.isEmpty(); }
    // Rounds half away from zero to the given number of decimals.
    DecimalNumber roundedTo(int decimals) const;
};

// Formats by a pattern with sections "positive;negative;zero", digit
// placeholders 0 and #, "." for the decimal separator, "," for thousands
// grouping, E+/E- for an exponent and quoted literal text. "%" is a literal,
// the value is not scaled. Separators come from the process-wide settings.
QString formatFloat(const QString& pattern, double value);
QString formatDecimal(const QString& pattern, const DecimalNumber& value);

// General form with 15 significant digits: "0,5", "1234567", "1E20", "1E-7".
QString floatToStr(double value);

// Reads a number written with the process-wide decimal separator; surrounding
// blanks allowed, thousands separators not. Nothing on failure.
std::optional<double> strToFloat(const QString& text);
double strToFloatDef(const QString& text, double defaultValue);

// Reads a number that the program's own files carry (list keys, defaults,
// settings), written on a desktop with either decimal separator: "1,15" and
// "1.15" both read 1.15, whatever the process-wide format. Thousands
// separators are not allowed, so neither text is ambiguous.
std::optional<double> dataFileFloat(const QString& text);

// Reads an integer ("-12", "$1F" or "0x1F" for hexadecimal). Nothing on failure
// or overflow.
std::optional<int> strToInt(const QString& text);
int strToIntDef(const QString& text, int defaultValue);

} // namespace format
