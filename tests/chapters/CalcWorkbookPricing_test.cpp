// The chapter costs of the generated calculation workbook, loaded as the
// program loads it, against the independent pricing model: every chapter,
// quantities inside each range, on the boundaries, below and above the
// table, on fixed-price rows, with all factors off and with factors and
// selectors set.

#include "PricingModel.h"
#include "chapters/ChapterTables.h"
#include "core/InitApplication.h"
#include "platform/sheet/model/Workbook.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <map>
#include <set>

using namespace chapters;

namespace {

const QString kCalc = QStringLiteral(KERBO_PROGRAM_DIR "/DB/calc.xls");

// The quantities of a chapter that reach every part of its table.
std::vector<double> sampleQuantities(int chapter)
{
    const std::vector<pricing::PriceRow>& rows = pricing::priceTable(chapter);
    std::set<double> xs = {0};
    if (rows.front().from > 0) {
        xs.insert(rows.front().from / 2);
        xs.insert(0.0001);
    }
    for (const pricing::PriceRow& row : rows) {
        xs.insert(row.to ? (row.from + *row.to) / 2 : row.from * 1.5);
        if (row.to)
            xs.insert(*row.to);
    }
    if (rows.back().to)
        xs.insert(*rows.back().to * 1.25);
    std::vector<double> rounded;
    for (double x : xs)
        rounded.push_back(std::round(x * 10000) / 10000); // the program writes four decimals
    return rounded;
}

// What a chapter frame writes into its cells: every factor and selector cell
// at its resting value, or (withFactors) every other factor ticked and each
// selector at a value that changes the cost.
struct Entries {
    std::map<QString, double> numbers;
    std::map<QString, QString> labels;
};

double selectorValue(const ChapterEntry& e, bool set)
{
    switch (e.selector) {
    case SelectorKind::Val15List:
        return set ? 40 : 0;
    case SelectorKind::Val14List:
        return set ? 1.2 : 1;
    case SelectorKind::Val13List:
        return set ? 1.15 : 1;
    case SelectorKind::NumberEdit:
        if (e.selectorWrite == SelectorWrite::Hundredth)
            return set ? 0.2 : 0;
        if (e.selectorWrite == SelectorWrite::WhenNotEmpty)
            return set ? 1.25 : 0;
        return set ? 10 : 0;
    case SelectorKind::TypeList:
    case SelectorKind::None:
        break;
    }
    ADD_FAILURE() << "no numeric value for " << e.control.toStdString();
    return 0;
}

Entries chapterEntries(const Chapter& c, bool withFactors)
{
    Entries out;
    int factorIndex = 0;
    for (const ChapterEntry& e : c.entries) {
        if (e.cell.isEmpty() || e.kind == EntryKind::Base || out.numbers.count(e.cell) || out.labels.count(e.cell))
            continue;
        if (e.selector == SelectorKind::TypeList)
            out.labels[e.cell] = e.labels.at(withFactors ? 1 : 0);
        else if (e.kind == EntryKind::Factor)
            out.numbers[e.cell] = withFactors && factorIndex++ % 2 == 0 ? e.on : 1;
        else
            out.numbers[e.cell] = selectorValue(e, withFactors);
    }
    return out;
}

class CalcWorkbookPricing : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        calc_ = new sheet::Workbook;
        LoadCalculationWorkbook(*calc_, kCalc);
    }
    static void TearDownTestSuite()
    {
        delete calc_;
        calc_ = nullptr;
    }

    // The cost cell after the program's writes and an evaluation under
    // upward rounding, as the estimate reads it.
    static double cost(const Chapter& c, double x, const Entries& entries)
    {
        sheet::Sheet& first = calc_->sheet(0);
        first.setNumber(c.quantityCell, x);
        for (const auto& [cell, value] : entries.numbers)
            first.setNumber(cell, value);
        for (const auto& [cell, label] : entries.labels)
            first.setText(cell, label);
        std::fesetround(FE_UPWARD);
        calc_->recalculate();
        const double value = first.number(c.costCell);
        std::fesetround(FE_TONEAREST);
        return value;
    }

    static sheet::Workbook* calc_;
};

sheet::Workbook* CalcWorkbookPricing::calc_ = nullptr;

TEST_F(CalcWorkbookPricing, EveryChapterCostsWhatThePriceMethodGives)
{
    int compared = 0;
    for (const Chapter& c : chapterTables()) {
        for (bool withFactors : {false, true}) {
            const Entries entries = chapterEntries(c, withFactors);
            for (double x : sampleQuantities(c.number)) {
                const double expected = pricing::chapterCost(c.number, x, entries.numbers, entries.labels);
                EXPECT_NEAR(cost(c, x, entries), expected, 0.005)
                    << "chapter " << c.number << ", X = " << x << (withFactors ? ", factors set" : "");
                ++compared;
            }
        }
        cost(c, 0, chapterEntries(c, false)); // leave the chapter at rest for the next one
    }
    EXPECT_GT(compared, 200);
}

TEST_F(CalcWorkbookPricing, FactorsChangeTheCostTheyName)
{
    // A worked check of the model itself on the workbook: chapter 1 at 3758 m²
    // (a = 3720, b = 2.248), large rooms 0.8, half the floors repeated.
    const Chapter& c = chapterTable(1);
    Entries entries = chapterEntries(c, false);
    entries.numbers[QStringLiteral("E31")] = 0.8;
    entries.numbers[QStringLiteral("E32")] = 50;
    EXPECT_NEAR(cost(c, 3758, entries), (3720 + 2.248 * 3758) * 0.8 * 0.75, 0.005);
    // Chapter 5 above 70000 m² is the fixed top price.
    EXPECT_NEAR(cost(chapterTable(5), 80000, chapterEntries(chapterTable(5), false)), 75404, 0.005);
}

} // namespace
