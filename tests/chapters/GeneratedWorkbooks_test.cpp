// The workbooks that the build generates, read from the program folder: the
// chapter costs of the calculation workbook (loaded as the program loads it)
// and of the estimate template against the independent pricing model, for
// every chapter, quantities inside each range, on the boundaries, below and
// above the table and on fixed-price rows, with all factors off and with
// factors and selectors set; the template's password and its rows that do
// not apply.

#include "PricingModel.h"
#include "core/CalcWorkbookCosts.h"
#include "core/ChapterTables.h"
#include "core/Configuration.h"
#include "core/EstimateCalculation.h"
#include "core/ProjectValues.h"
#include "platform/sheet/biff/BiffError.h"
#include "platform/sheet/biff/XlsFile.h"
#include "platform/sheet/model/Workbook.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <map>
#include <memory>
#include <set>

using namespace chapters;

namespace {

const QString kCalc = QStringLiteral(KERBO_PROGRAM_DIR "/DB/calc.xls");
const QString kTemplate = QStringLiteral(KERBO_PROGRAM_DIR "/DB/new.xls");
const QString kTemplatePassword = QStringLiteral("908172");
const QString kAbsent = QStringLiteral("Отсутствует");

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

// What a chapter frame writes into its cells.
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

// Every factor and selector cell of a chapter at rest, or (set) every other
// factor ticked and each selector at a value that changes the cost.
Entries chapterEntries(const Chapter& c, bool set)
{
    Entries out;
    int factorIndex = 0;
    for (const ChapterEntry& e : c.entries) {
        if (e.cell.isEmpty() || e.kind == EntryKind::Base || out.numbers.count(e.cell) || out.labels.count(e.cell))
            continue;
        if (e.selector == SelectorKind::TypeList)
            out.labels[e.cell] = e.labels.at(set ? 1 : 0);
        else if (e.kind == EntryKind::Factor)
            out.numbers[e.cell] = set && factorIndex++ % 2 == 0 ? e.on : 1;
        else
            out.numbers[e.cell] = selectorValue(e, set);
    }
    return out;
}

// A generated workbook, read once for all tests of its kind.
struct Generated {
    const char* name;
    QString file;
    void (*load)(sheet::Workbook&, const QString&);
};

void loadCalc(sheet::Workbook& wb, const QString& file)
{
    LoadCalculationWorkbook(wb, file);
}

void loadTemplate(sheet::Workbook& wb, const QString& file)
{
    sheet::biff::XlsFile().load(file, kTemplatePassword, wb);
}

class GeneratedWorkbook : public ::testing::TestWithParam<Generated> {
protected:
    void SetUp() override
    {
        wb_ = std::make_unique<sheet::Workbook>();
        GetParam().load(*wb_, GetParam().file);
    }

    // The cost cell after the program's writes and an evaluation under
    // upward rounding, as the estimate reads it.
    double cost(const Chapter& c, double x, const Entries& entries)
    {
        sheet::Sheet& first = wb_->sheet(0);
        first.setNumber(c.quantityCell, x);
        for (const auto& [cell, value] : entries.numbers)
            first.setNumber(cell, value);
        for (const auto& [cell, label] : entries.labels)
            first.setText(cell, label);
        std::fesetround(FE_UPWARD);
        wb_->recalculate();
        const double value = first.number(c.costCell);
        std::fesetround(FE_TONEAREST);
        return value;
    }

    std::unique_ptr<sheet::Workbook> wb_;
};

TEST_P(GeneratedWorkbook, EveryChapterCostsWhatThePriceMethodGives)
{
    int compared = 0;
    for (const Chapter& c : chapterTables()) {
        for (bool set : {false, true}) {
            const Entries entries = chapterEntries(c, set);
            for (double x : sampleQuantities(c.number)) {
                const double expected = pricing::chapterCost(c.number, x, entries.numbers, entries.labels);
                EXPECT_NEAR(cost(c, x, entries), expected, 0.005)
                    << "chapter " << c.number << ", X = " << x << (set ? ", factors set" : "");
                ++compared;
            }
        }
        cost(c, 0, chapterEntries(c, false)); // the chapter at rest for the next one
    }
    EXPECT_GT(compared, 300);
}

TEST_P(GeneratedWorkbook, WorkedExamplesOfThePublishedMethod)
{
    // Chapter 1 at 3758 m² (a = 3720, b = 2.248), large rooms 0.8, half the floors repeated.
    const Chapter& c = chapterTable(1);
    Entries entries = chapterEntries(c, false);
    entries.numbers[QStringLiteral("E31")] = 0.8;
    entries.numbers[QStringLiteral("E32")] = 50;
    EXPECT_NEAR(cost(c, 3758, entries), (3720 + 2.248 * 3758) * 0.8 * 0.75, 0.005);
    // Modular extinguishing at 3 directions (a = 4302, b = 2505.5).
    EXPECT_NEAR(cost(chapterTable(4), 3, chapterEntries(chapterTable(4), false)), 4302 + 2505.5 * 3, 0.005);
    // Sprinkler above 70000 m² is the fixed top price.
    EXPECT_NEAR(cost(chapterTable(5), 80000, chapterEntries(chapterTable(5), false)), 75404, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Installed, GeneratedWorkbook,
                         ::testing::Values(Generated{"calc", kCalc, loadCalc},
                                           Generated{"template", kTemplate, loadTemplate}),
                         [](const ::testing::TestParamInfo<Generated>& info) { return info.param.name; });

TEST(EstimateTemplate, OpensOnlyWithTheTemplatePassword)
{
    sheet::Workbook wb;
    try {
        sheet::biff::XlsFile().load(kTemplate, QStringLiteral("123"), wb);
        FAIL() << "opened with another password";
    } catch (const sheet::biff::BiffError& e) {
        EXPECT_EQ(e.kind(), sheet::biff::BiffError::Kind::WrongPassword);
    }
    sheet::biff::XlsFile().load(kTemplate, kTemplatePassword, wb);
    EXPECT_EQ(wb.sheet(0).text(QStringLiteral("B14")), QStringLiteral("Площадь защищаемых помещений"));
}

TEST(EstimateTemplate, RowsThatDoNotApplyReadAbsent)
{
    sheet::Workbook wb;
    loadTemplate(wb, kTemplate);
    sheet::Sheet& first = wb.sheet(0);
    wb.recalculate();
    EXPECT_EQ(first.text(QStringLiteral("B16")), kAbsent); // a row of the block without content
    EXPECT_EQ(first.text(QStringLiteral("B31")), kAbsent); // a factor that is off
    EXPECT_EQ(first.text(QStringLiteral("B67")), QStringLiteral("Тип системы оповещения и управления эвакуацией"));
    first.setNumber(QStringLiteral("E31"), 0.8);
    wb.recalculate();
    EXPECT_EQ(first.text(QStringLiteral("B31")).left(28), QStringLiteral("Помещения большой площади бе"));
}

// The coefficient and VAT by their definition, in whole numbers: the sum
// times the coefficient (num / den) to the nearest count, ties to even, half
// up to kopecks; the VAT on that likewise; the total their sum.
struct ExactFigures {
    std::int64_t adjusted;
    std::int64_t vat;
    std::int64_t total;
};

ExactFigures exactFigures(std::int64_t sum, std::int64_t num, std::int64_t den, std::int64_t vatPercent)
{
    const auto nearest = [](__int128 n, __int128 d) {
        __int128 q = n / d;
        const __int128 twice = 2 * (n % d);
        if (twice > d || (twice == d && q % 2 != 0))
            ++q;
        return q;
    };
    const auto toKopecks = [](__int128 count) { return static_cast<std::int64_t>((count + 50) / 100 * 100); };
    const std::int64_t adjusted = toKopecks(nearest(__int128(sum) * num, den));
    const std::int64_t vat = vatPercent > 0 ? toKopecks(nearest(__int128(adjusted) * vatPercent, 100)) : 0;
    return {adjusted, vat, adjusted + vat};
}

// The amount a range message names, in the default separators.
double amountOf(const std::string& message)
{
    const std::string::size_type from = message.find("Сумма ") + std::string("Сумма ").size();
    std::string digits = message.substr(from, message.find(" вне") - from);
    std::erase(digits, ',');
    return std::stod(digits);
}

// Over the whole range of every quantity, coefficient and VAT rate, the
// estimate on the generated workbook is exact (whole kopecks, the costs of
// the price method, the coefficient and VAT by their definition) or refused
// with an amount beyond the limit; never a wrapped or a broken figure.
TEST(GeneratedCalculation, IsExactOrRefusedOverTheWholeRange)
{
    sheet::Workbook wb;
    LoadCalculationWorkbook(wb, kCalc);
    CalcWorkbookCosts workbook(wb);
    struct Coefficient {
        double value;
        std::int64_t num;
        std::int64_t den;
    };
    const Coefficient coefficients[] = {{0.0001, 1, 10000}, {1, 1, 1}, {8.222, 8222, 1000}, {1000, 1000, 1}};
    int exact = 0;
    int refused = 0;
    for (const Chapter& c : chapterTables()) {
        const Entries entries = chapterEntries(c, false);
        for (const auto& [cell, value] : entries.numbers)
            wb.sheet(0).setNumber(cell, value);
        for (const auto& [cell, label] : entries.labels)
            wb.sheet(0).setText(cell, label);
        const std::size_t i = static_cast<std::size_t>(c.number - 1);
        for (double x = QuantityRange(c.number).most; x >= 0.001; x /= 6.1) {
            x = std::round(x * 10000) / 10000;
            wb.sheet(0).setNumber(c.quantityCell, x);
            EstimateInputs plain;
            plain.switchedOn[i] = true;
            plain.quantities[i] = x;
            std::array<Money, kChapterCount> costs{};
            try {
                costs = CalculateEstimate(workbook, plain).ChapterCosts;
            } catch (const MoneyRangeError& error) {
                ++refused;
                EXPECT_GE(amountOf(error.what()), 1e11) << error.what();
                continue;
            }
            EXPECT_NEAR(costs[i].toDouble(), pricing::chapterCost(c.number, x, entries.numbers, entries.labels), 0.01)
                << "chapter " << c.number << ", X = " << x;
            for (const Coefficient& k : coefficients) {
                for (const double vat : {0.0, 20.0, 100.0}) {
                    EstimateInputs in = plain;
                    in.inflationCoefficient = k.value;
                    in.vatRate = vat;
                    const ExactFigures expected = exactFigures(costs[i].count(), k.num, k.den, std::int64_t(vat));
                    try {
                        const EstimateFigures f = ApplyCoefficientAndVat(costs, in);
                        ++exact;
                        EXPECT_EQ(costs[i].count() % 100, 0);
                        EXPECT_EQ(f.EstimateWithCoefficient.count(), expected.adjusted) << c.number << " " << x;
                        EXPECT_EQ(f.EstimateVat.count(), expected.vat) << c.number << " " << x;
                        EXPECT_EQ(f.EstimateTotal.count(), expected.total) << c.number << " " << x;
                    } catch (const MoneyRangeError& error) {
                        ++refused;
                        EXPECT_GT(std::max(expected.adjusted, expected.total), Money::kMaxCount) << error.what();
                        EXPECT_GE(amountOf(error.what()), 1e11) << error.what();
                    }
                }
            }
        }
        wb.sheet(0).setNumber(c.quantityCell, 0);
    }
    EXPECT_GT(exact, 500);
    EXPECT_GT(refused, 50);
}

} // namespace
