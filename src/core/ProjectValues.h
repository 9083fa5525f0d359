#pragma once

#include <QString>

namespace db {
class Query;
}

// The range of a number the estimate is calculated from.
struct ValueRange {
    double least = 0;
    double most = 0;
    constexpr bool contains(double value) const { return value >= least && value <= most; }
};

// The largest quantity of a chapter that the calculation takes; the
// amounts it gives may still lie beyond money's range (Money::kMaxCount),
// and the estimate is then refused.
inline constexpr double kMaxQuantity = 999999999;

// The quantity of chapter n (1 to 9), on every way into a project: typed or
// chosen in the main window, read from a project file or from the chapter
// defaults. 0 to kMaxQuantity; fire-protected directions (4) up to 999999,
// pump groups (6) the list's 0 to 4.
ValueRange QuantityRange(int chapter);

// The contract coefficient as the main window and the default settings
// take it.
inline constexpr ValueRange kContractCoefficientRange{0, 100};
// The inflation coefficient, and either coefficient in a project file.
inline constexpr ValueRange kCoefficientRange{0, 1000};
// The VAT rate, in percent.
inline constexpr ValueRange kVatRateRange{0, 100};

// Looks at every number, flag and date of a project query's records before
// the project is used: each must be of its column's kind and,
// where the estimate reads it, within its range (quantities by
// QuantityRange, VAT by kVatRateRange, coefficients by kCoefficientRange,
// every number finite). Returns what is wrong with the first bad value, or
// an empty text.
QString ProjectValueFault(db::Query& query);
