#pragma once

#include "core/ChapterTables.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

// An independent model of the chapter costs that the calculation workbook
// computes: the base price method on the price tables, typed in here from
// their sources, and the coefficients the workbook derives from the written
// cells. The tests check the workbook description and the generated
// workbook against it.
namespace pricing {

// Price a + b·X for X over from up to to; no to: open upwards; no b: fixed price a.
struct PriceRow {
    double from = 0;
    std::optional<double> to;
    double a = 0;
    std::optional<double> b;
};

const std::vector<PriceRow>& priceTable(int chapter);

// The base price of a chapter for the quantity x; 0 when x is not positive.
// Outside the table X becomes 0.4·Xmin + 0.6·X below and 0.4·Xmax + 0.6·X
// above, with a and b of the end row.
double basePrice(int chapter, double x);

// Coefficient of a label of chapter 2 (system type) or 3 (protection lines).
double labelCoefficient(int chapter, const QString& label);

// The coefficient that a value written by an entry contributes to the cost.
double coefficientOf(const chapters::ChapterEntry& entry, double value);

// The cost of a chapter from its quantity and the values of its written
// cells (cells not given hold their defaults); labels by cell.
double chapterCost(int chapter, double x, const std::map<QString, double>& cells,
                   const std::map<QString, QString>& labels = {});

} // namespace pricing
