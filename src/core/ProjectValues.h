#pragma once

#include <QString>

namespace db {
class Query;
}

// The largest quantity of a chapter: what the calculation and the money
// amounts it gives can carry.
inline constexpr double kMaxQuantity = 999999999;

// Looks at every number, flag and date of a project query's records before
// the project is used: each must be of its column's kind and,
// where the estimate reads it, within its range (quantities 0 to
// kMaxQuantity, VAT 0 to 100 %, coefficients 0 to 1000, every number finite).
// Returns what is wrong with the first bad value, or an empty text.
QString ProjectValueFault(db::Query& query);
