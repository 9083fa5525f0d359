#include "core/EstimateCalculation.h"
#include "platform/format/FormatSettings.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

Money m(double value)
{
    return Money::fromDouble(value);
}

// A calculation workbook whose cost and base price cells hold given values,
// recording the calls and the rounding direction each ran under.
class FakeWorkbook : public CostWorkbook {
public:
    std::array<double, kChapterCount> cells{};
    std::array<double, kChapterCount> basePrices{};
    std::vector<std::string> calls;
    std::vector<int> roundingSeen;
    bool failOnRead = false;

    void recalculateAll() override { record("all"); }
    void recomputeUsedArea() override { record("area"); }
    void recalculateFirstSheet() override { record("sheet0"); }
    double chapterCost(int chapter) override
    {
        record("read" + std::to_string(chapter));
        if (failOnRead)
            throw std::runtime_error("bad cell");
        return asTheEngineGives(cells[chapter - 1]);
    }
    double chapterBasePrice(int chapter) override
    {
        record("base" + std::to_string(chapter));
        return asTheEngineGives(basePrices[chapter - 1]);
    }

private:
    // A product formed here is rounded by the direction in force, as the engine's are.
    static double asTheEngineGives(double value)
    {
        volatile double one = 1.0;
        return value * one;
    }
    void record(const std::string& call)
    {
        calls.push_back(call);
        roundingSeen.push_back(std::fegetround());
    }
};

EstimateInputs allOn(double quantity = 1)
{
    EstimateInputs in;
    in.switchedOn.fill(true);
    in.quantities.fill(quantity);
    return in;
}

TEST(RoundExt, RoundsHalfUp)
{
    struct Case {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {1.2350, 2, 1.24}, {1.2349, 2, 1.23}, {7, 0, 7}, {7.5, 0, 8}, {2.8248, 4, 2.8248},
        {12.3450, 2, 12.35}, {0.005, 2, 0.01}, {99.995, 2, 100}, {1.23456, -1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundExt(m(c.value), c.decimals), m(c.expected)) << c.value << " to " << c.decimals;
}

TEST(SRoundTo, PassesThroughTwoDecimalTextUnderEitherSeparator)
{
    const format::Settings saved = format::settings();
    for (QChar separator : {QChar(u','), QChar(u'.')}) {
        format::settings().decimalSeparator = separator;
        EXPECT_EQ(SRoundTo(m(12.3450)), m(12.35));
        EXPECT_EQ(SRoundTo(m(12.34)), m(12.34));
        EXPECT_EQ(SRoundTo(m(-0.0049)), m(0));
    }
    // The dash form of sums makes the text unreadable: the amount stays.
    format::settings().decimalSeparator = u'-';
    EXPECT_EQ(SRoundTo(m(-12.3456)), m(-12.3456));
    format::settings() = saved;
}

TEST(CalculateEstimate, ReadsCostsUpwardThenRoundsToKopecks)
{
    struct Case {
        double cell;
        double expected;
    } cases[] = {
        {12.34561, 12.35},
        {12.34491, 12.35}, // the upward reading crosses the half-kopeck: nearest would give 12.34
        {12.34449, 12.34},
        {1000, 1000},
    };
    for (const Case& c : cases) {
        FakeWorkbook book;
        book.cells[0] = c.cell;
        EstimateInputs in;
        in.switchedOn[0] = true;
        in.quantities[0] = 10;
        const EstimateFigures f = CalculateEstimate(book, in);
        EXPECT_EQ(f.ChapterCosts[0], m(c.expected)) << c.cell;
        EXPECT_EQ(f.EstimateTotal, m(c.expected));
    }
}

// The line above a chapter's coefficients: with none ticked it is the
// chapter's total, and reads so also where the nearest double of its price
// lies just below a half kopeck (24 110 + 4,6 × 87 812,275 = 428 046,465).
TEST(CalculateEstimate, ReadsBasePricesAsItReadsCosts)
{
    struct Case {
        double cell;
        double expected;
    } cases[] = {
        {24110 + 4.6 * 87812.275, 428046.47},
        {12.34491, 12.35},
        {12.34449, 12.34},
    };
    for (const Case& c : cases) {
        FakeWorkbook book;
        book.cells[8] = book.basePrices[8] = c.cell;
        book.basePrices[0] = 500; // chapter 1 is off
        EstimateInputs in;
        in.switchedOn[8] = true;
        in.quantities[8] = 139687.125;
        const EstimateFigures f = CalculateEstimate(book, in);
        EXPECT_EQ(f.ChapterBasePrices[8], m(c.expected)) << c.cell;
        EXPECT_EQ(f.ChapterBasePrices[8], f.ChapterCosts[8]) << c.cell;
        EXPECT_EQ(f.ChapterBasePrices[0], Money());
    }
}

TEST(CalculateEstimate, ChaptersOffOrWithoutQuantityCostNothing)
{
    FakeWorkbook book;
    book.cells.fill(100);
    EstimateInputs in = allOn(5);
    in.switchedOn[1] = false; // off with a quantity
    in.quantities[2] = 0;     // on without a quantity
    in.quantities[3] = -1;
    const EstimateFigures f = CalculateEstimate(book, in);
    EXPECT_EQ(f.ChapterCosts[1], Money());
    EXPECT_EQ(f.ChapterCosts[2], Money());
    EXPECT_EQ(f.ChapterCosts[3], Money());
    EXPECT_EQ(f.EstimateSum, m(600));
}

TEST(CalculateEstimate, EvaluatesUpwardInItsOrderAndRestoresNearest)
{
    FakeWorkbook book;
    const EstimateInputs in = allOn();
    CalculateEstimate(book, in);
    const std::vector<std::string> expected = {"all",   "area",  "all",   "all",   "read1", "base1", "read2",
                                               "base2", "read3", "base3", "read4", "base4", "sheet0", "read5",
                                               "base5", "read6", "base6", "read7", "base7", "read8", "base8",
                                               "read9", "base9"};
    EXPECT_EQ(book.calls, expected);
    for (int direction : book.roundingSeen)
        EXPECT_EQ(direction, FE_UPWARD);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);

    FakeWorkbook without5;
    EstimateInputs in5 = allOn();
    in5.switchedOn[4] = false;
    CalculateEstimate(without5, in5);
    EXPECT_EQ(std::count(without5.calls.begin(), without5.calls.end(), "sheet0"), 0);
}

TEST(CalculateEstimate, WorkbookErrorLeavesWithNearestRounding)
{
    FakeWorkbook book;
    book.failOnRead = true;
    EXPECT_THROW(CalculateEstimate(book, allOn()), std::runtime_error);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

TEST(Money, RefusesAmountsItCannotCarry)
{
    EXPECT_EQ(Money::fromDouble(9.2e14).count(), 9200000000000000000LL);
    EXPECT_EQ(Money::fromDouble(-9.2e14).count(), -9200000000000000000LL);
    for (const double value : {1e15, -1e15, 1e300, std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(Money::fromDouble(value), MoneyRangeError) << value;
    try {
        Money::fromDouble(1e15);
    } catch (const MoneyRangeError& error) {
        EXPECT_NE(std::string(error.what()).find("вне допустимого диапазона"), std::string::npos) << error.what();
    }
}

TEST(CalculateEstimate, ACostMoneyCannotCarryIsAnErrorNotZero)
{
    FakeWorkbook book;
    book.cells[0] = 1e16;
    EXPECT_THROW(CalculateEstimate(book, allOn()), MoneyRangeError);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

TEST(ApplyCoefficientAndVat, FollowsTheCoefficientRules)
{
    struct Case {
        const char* what;
        double inflation;
        bool contractOn;
        double contract;
        double vat;
        double adjusted;
        double vatAmount;
        double total;
    } cases[] = {
        {"contract on replaces inflation", 1.1, true, 1.3, 0, 1300.13, 0, 1300.13},
        {"contract off: inflation", 1.1, false, 1.3, 0, 1100.11, 0, 1100.11},
        {"both zero: the sum", 0, true, 0, 0, 1000.10, 0, 1000.10},
        {"contract on but zero: inflation", 1.1, true, 0, 0, 1100.11, 0, 1100.11},
        {"negative coefficients are ignored", -2, true, -1, 0, 1000.10, 0, 1000.10},
        {"VAT 20", 1, false, 0, 20, 1000.10, 200.02, 1200.12},
        {"VAT of a half kopeck rounds up", 1, false, 0, 18, 1000.10, 180.02, 1180.12},
        {"VAT 0: total is adjusted", 1.5, false, 0, 0, 1500.15, 0, 1500.15},
    };
    std::array<Money, kChapterCount> costs{};
    costs[0] = m(600.05);
    costs[8] = m(400.05);
    for (const Case& c : cases) {
        EstimateInputs in;
        in.inflationCoefficient = c.inflation;
        in.contractCoefficientOn = c.contractOn;
        in.contractCoefficient = c.contract;
        in.vatRate = c.vat;
        const EstimateFigures f = ApplyCoefficientAndVat(costs, in);
        EXPECT_EQ(f.EstimateSum, m(1000.10)) << c.what;
        EXPECT_EQ(f.EstimateWithCoefficient, m(c.adjusted)) << c.what;
        EXPECT_EQ(f.EstimateVat, m(c.vatAmount)) << c.what;
        EXPECT_EQ(f.EstimateTotal, m(c.total)) << c.what;
    }
}

} // namespace
