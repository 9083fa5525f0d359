/*
 * Computes chapter costs from piecewise-linear price tables. basePrice finds the row whose range
 * covers the quantity and evaluates a + b·x, stretching the first or last row for quantities
 * outside the table. chapterCost multiplies that price by one coefficient for each distinct cell
 * named by the entries of chapters::chapterTable. A numeric cell value is turned into a
 * coefficient by coefficientOf; a type-list cell holds a label text that labelCoefficient looks
 * up. Both lookup tables are function-local statics, built on first use and only read afterwards.
 */
#include "PricingModel.h"

#include <algorithm>
#include <stdexcept>

namespace pricing {

namespace {

// As a row's upper end, openEnd means the range has no bound; as its slope, fixedPrice means the
// price is a whatever the quantity.
constexpr std::nullopt_t openEnd = std::nullopt;
constexpr std::nullopt_t fixedPrice = std::nullopt;

// Sprinkler and deluge: MRR-3.2.79.02-14; deluge past 4500 m² is our
// extension. The other tables are the installation's samples.
const std::map<int, std::vector<PriceRow>>& tables()
{
    // Rows are in ascending order, and each starts where the previous one ends. Only chapter 5's
    // last row is open-ended.
    static const std::map<int, std::vector<PriceRow>> t = {
        {1, {{100, 200, 716, 6.0}, {200, 500, 916, 5.0}, {500, 1000, 1516, 3.8}, {1000, 2000, 2416, 2.9},
             {2000, 5000, 3720, 2.248}, {5000, 10000, 5460, 1.9}, {10000, 20000, 8460, 1.6},
             {20000, 50000, 14460, 1.3}}},
        {2, {{100, 500, 560, 2.4}, {500, 1000, 810, 1.9}, {1000, 3000, 1310, 1.4}, {3000, 10000, 2510, 1.0},
             {10000, 30000, 5510, 0.7}}},
        {3, {{0, 100, 1200, fixedPrice}, {100, 500, 800, 4.0}, {500, 1000, 1300, 3.0}, {1000, 3000, 2100, 2.2},
             {3000, 10000, 4200, 1.5}, {10000, 20000, 8200, 1.1}}},
        {4, {{0, 1, 6807.5, fixedPrice}, {1, 5, 4302, 2505.5}, {5, 10, 6329.5, 2100}, {10, 20, 10329.5, 1700},
             {20, 40, 16329.5, 1400}}},
        {5, {{0, 200, 3731.0, fixedPrice},      {200, 400, 3039.0, 3.46},     {400, 600, 3059.0, 3.41},
             {600, 1000, 3119.0, 3.31},    {1000, 1500, 4319.0, 2.11},   {1500, 2000, 4544.0, 1.96},
             {2000, 4000, 5024.0, 1.72},   {4000, 6000, 5424.0, 1.62},   {6000, 8000, 5724.0, 1.57},
             {8000, 11000, 5884.0, 1.55},  {11000, 14000, 6654.0, 1.48}, {14000, 18000, 10154.0, 1.23},
             {18000, 23000, 15374.0, 0.94}, {23000, 28000, 16064.0, 0.91}, {28000, 33000, 16904.0, 0.88},
             {33000, 38000, 18224.0, 0.84}, {38000, 44000, 18984.0, 0.82}, {44000, 50000, 20304.0, 0.79},
             {50000, 70000, 20804.0, 0.78}, {70000, openEnd, 75404.0, fixedPrice}}},
        {6, {{1, 2, 5200, 3800}, {2, 4, 6800, 3000}, {4, 8, 9200, 2400}}},
        {7, {{0, 200, 2600, fixedPrice}, {200, 1000, 1900, 3.5}, {1000, 3000, 2800, 2.6}, {3000, 10000, 5200, 1.8},
             {10000, 30000, 11200, 1.2}}},
        {8, {{0.5, 1, 3500, 9000}, {1, 3, 5500, 7000}, {3, 10, 11500, 5000}, {10, 20, 26500, 3500}}},
        {9, {{0, 25, 3404.0, fixedPrice},       {25, 50, 2723.0, 27.24},      {50, 100, 2787.0, 25.96},
             {100, 150, 2875.0, 25.08},    {150, 200, 3001.0, 24.24},    {200, 400, 3849.0, 20.00},
             {400, 600, 5041.0, 17.02},    {600, 800, 5557.0, 16.16},    {800, 1200, 11045.0, 9.30},
             {1200, 1600, 12173.0, 8.36},  {1600, 2000, 12525.0, 8.14},  {2000, 2500, 16145.0, 6.33},
             {2500, 3000, 17195.0, 5.91},  {3000, 3500, 17735.0, 5.73},  {3500, 4500, 18470.0, 5.52},
             {4500, 6000, 19910.0, 5.2},   {6000, 8000, 21710.0, 4.9},   {8000, 10000, 24110.0, 4.6}}},
    };
    return t;
}

// For example, chapter 1's row {200, 500, 916, 5.0} at x = 300 gives 916 + 5·300 = 2416.
double priceOf(const PriceRow& row, double x)
{
    return row.a + row.b.value_or(0) * x;
}

} // namespace

const std::vector<PriceRow>& priceTable(int chapter)
{
    return tables().at(chapter);
}

// A chapter missing from the tables makes at() throw std::out_of_range. A quantity of zero or less
// costs 0.
double basePrice(int chapter, double x)
{
    if (x <= 0)
        return 0;
    const std::vector<PriceRow>& rows = priceTable(chapter);
    const PriceRow& first = rows.front();
    const PriceRow& last = rows.back();
    // Below the table, the first row is evaluated at a point moved towards its lower end. For
    // chapter 1 at x = 50 that is 0.4·100 + 0.6·50 = 70, giving 716 + 6·70 = 1136.
    if (x < first.from)
        return priceOf(first, 0.4 * first.from + 0.6 * x);
    // Above a bounded last row the same blend is used. For chapter 1 at x = 60000 that is
    // 0.4·50000 + 0.6·60000 = 56000, giving 14460 + 1.3·56000 = 87260.
    if (last.to && x > *last.to)
        return priceOf(last, 0.4 * *last.to + 0.6 * x);
    // Ranges run "over from, up to to"; the first also takes its own lower end.
    const auto row = std::find_if(rows.begin(), rows.end(), [x](const PriceRow& r) { return !r.to || x <= *r.to; });
    // Once x is inside the table, find_if always finds a row. A shared end belongs to the lower
    // row: chapter 1 at x = 200 gives 716 + 6·200 = 1916.
    return priceOf(*row, x);
}

double labelCoefficient(int chapter, const QString& label)
{
    static const std::map<int, std::map<QString, double>> labels = {
        {2, {{"СОУЭ 1-го типа =", 0.8}, {"СОУЭ 2-го типа =", 1.0}, {"СОУЭ 3-го типа =", 1.3},
             {"СОУЭ 4-го типа =", 1.6}, {"СОУЭ 5-го типа =", 2.0}}},
        {3, {{"1 рубежом защиты = ", 1.0}, {"2 рубежами защиты = ", 1.3}, {"3 рубежами защиты = ", 1.5}}},
    };
    // A label must match exactly, trailing " =" and spaces included. Only chapters 2 and 3 have
    // labels, and any other chapter or label throws std::out_of_range.
    return labels.at(chapter).at(label);
}

double coefficientOf(const chapters::ChapterEntry& entry, double value)
{
    using chapters::SelectorKind;
    using chapters::SelectorWrite;
    // A factor or any other non-selector passes its value through as the coefficient itself.
    if (entry.kind != chapters::EntryKind::Selector)
        return value;
    switch (entry.selector) {
    case SelectorKind::Val15List: // share of repeated floors in %, priced at half
        // For example, 40% gives 1 - 0.5·0.4 = 0.8; the result stays between 0.5 and 1.
        return 1 - 0.5 * std::clamp(value, 0.0, 100.0) / 100;
    case SelectorKind::Val14List:
    case SelectorKind::Val13List:
        return value > 0 ? value : 1;
    case SelectorKind::NumberEdit:
        // For example, 0.3 gives 1.3; values are clamped, so the coefficient tops out at 1.5.
        if (entry.selectorWrite == SelectorWrite::Hundredth) // share with zone control, doubled
            return 1 + std::clamp(value, 0.0, 0.5);
        if (entry.selectorWrite == SelectorWrite::WhenNotEmpty) // a coefficient of the design brief
            return value > 0 ? value : 1;
        // For example, 20 gives 1.2; values are clamped, so the coefficient stays between 1 and
        // 1.5.
        return 1 + std::clamp(value, 0.0, 50.0) / 100; // difficult share of the perimeter, doubled
    case SelectorKind::TypeList:
    case SelectorKind::None:
        break;
    }
    // Type lists are priced by label in chapterCost and never reach this point from there.
    throw std::logic_error("a label has no numeric coefficient");
}

double chapterCost(int chapter, double x, const std::map<QString, double>& cells,
                   const std::map<QString, QString>& labels)
{
    const chapters::Chapter& c = chapters::chapterTable(chapter);
    double product = 1;
    QStringList seen;
    for (const chapters::ChapterEntry& e : c.entries) {
        // Each cell counts once, through its first entry in table order, so a later entry that
        // writes the same cell does not multiply again.
        if (e.cell.isEmpty() || e.kind == chapters::EntryKind::Base || seen.contains(e.cell))
            continue;
        seen << e.cell;
        if (e.selector == chapters::SelectorKind::TypeList) {
            const auto it = labels.find(e.cell);
            // A type list with no label given falls back to the entry's first label.
            product *= labelCoefficient(chapter, it == labels.end() ? e.labels.front() : it->second);
            continue;
        }
        const auto it = cells.find(e.cell);
        // Defaults of the workbook: factors 1, everything else 0.
        const double fallback = e.kind == chapters::EntryKind::Factor ? 1 : 0;
        product *= coefficientOf(e, it == cells.end() ? fallback : it->second);
    }
    return basePrice(chapter, x) * product;
}

} // namespace pricing
