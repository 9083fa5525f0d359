/*
 * Tests the money arithmetic and the estimate pipeline. CalculateEstimate drives a CostWorkbook
 * under upward rounding, reads each chapter's cost and base price, and rounds them to kopecks.
 * ApplyCoefficientAndVat then sums the chapters, applies a coefficient and VAT in Money, and
 * throws MoneyRangeError with the real amount once a figure passes 100 000 000 000. FakeWorkbook
 * stands in for the workbook engine and records each call with the rounding mode in force, so the
 * tests can check the call order and that nearest rounding is restored, even after a throw.
 */
#include "core/EstimateCalculation.h"
#include "platform/format/FormatSettings.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <functional>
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
    // Indexed by chapter minus one. Both arrays start at zero, so a chapter left unset reads as 0.
    std::array<double, kChapterCount> cells{};
    std::array<double, kChapterCount> basePrices{};
    std::vector<std::string> calls;
    std::vector<int> roundingSeen;
    // When set, chapterCost records the call and then throws, which simulates a workbook failure
    // in the middle of a calculation.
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
        // Records the mode at each call, so a test can require every workbook call to run under
        // FE_UPWARD.
        roundingSeen.push_back(std::fegetround());
    }
};

// Turns every chapter on with the same quantity and leaves the coefficients and VAT at their
// defaults.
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
    // The result must not depend on the decimal separator; -0.0049 rounds to zero under both.
    for (QChar separator : {QChar(u','), QChar(u'.')}) {
        format::settings().decimalSeparator = separator;
        EXPECT_EQ(SRoundTo(m(12.3450)), m(12.35));
        EXPECT_EQ(SRoundTo(m(12.34)), m(12.34));
        EXPECT_EQ(SRoundTo(m(-0.0049)), m(0));
    }
    // The dash form of sums makes the text unreadable: the amount stays.
    format::settings().decimalSeparator = u'-';
    EXPECT_EQ(SRoundTo(m(-12.3456)), m(-12.3456));
    // EXPECT failures do not return early, so the saved settings are always put back here.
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
        // The quantity does not multiply the cost read from the cell. With the other inputs at
        // their defaults, the total is that one chapter's cost.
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
        // Chapter 1's base price sits in the workbook, but the chapter is off, so its figure stays
        // at zero.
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
    // Three chapters fall out: one switched off, one with quantity 0 and one with quantity -1. The
    // six left at 100 each give 600.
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
    // The order is recalculate all, the area, all twice more, then a cost and base price read per
    // chapter. The first sheet is recalculated once, between chapters 4 and 5.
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
    // With chapter 5 off, the first-sheet recalculation is never made.
    EXPECT_EQ(std::count(without5.calls.begin(), without5.calls.end(), "sheet0"), 0);
}

TEST(CalculateEstimate, WorkbookErrorLeavesWithNearestRounding)
{
    FakeWorkbook book;
    book.failOnRead = true;
    // The read throws on chapter 1, and nearest rounding must still be restored when the exception
    // leaves.
    EXPECT_THROW(CalculateEstimate(book, allOn()), std::runtime_error);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

// The range message, as the user reads it, for an amount.
std::string refusal(const char* amount)
{
    // The exact refusal text, with the amount formatted for display put into it.
    return std::string("Сумма ") + amount + " вне допустимого диапазона (до 100 000 000 000 по модулю).";
}

// Separators as a Russian desktop has them, for the amounts in the messages.
class RussianSeparators {
public:
    // saved_ is initialised before this body runs, so it keeps the settings as they were before
    // the change. The destructor restores them even if a test fails.
    RussianSeparators()
    {
        format::settings().decimalSeparator = u',';
        format::settings().thousandSeparator = u' ';
    }
    ~RussianSeparators() { format::settings() = saved_; }

private:
    format::Settings saved_ = format::settings();
};

// Below 100 000 000 000 every amount, with its four decimals, is carried
// exactly; from there on each operation refuses, naming the amount it would
// have made, never a wrapped one.
TEST(Money, KeepsToItsLimitAndRefusesWithTheRealAmount)
{
    const RussianSeparators separators;
    const Money top = Money::fromCount(Money::kMaxCount);
    const Money least = Money::fromCount(-Money::kMaxCount);
    // The limit is kMaxCount at four decimals. 99999999999.9999 reads exactly as the limit, and
    // the same holds for the negative side.
    EXPECT_EQ(m(99999999999.9999), top);
    EXPECT_EQ(m(-99999999999.9999), least);
    EXPECT_EQ(top.format(QStringLiteral(",0.0000")), QStringLiteral("99 999 999 999,9999"));
    EXPECT_EQ(top - m(0.01) + m(0.01), top);
    EXPECT_EQ(RoundExt(top, 4), top);
    // 99999999999.9949 rounds down to ,99 and stays in range, while rounding the limit itself to
    // kopecks carries it to 100 000 000 000 and is refused.
    EXPECT_EQ(RoundExt(m(99999999999.9949), 2), m(99999999999.99));
    EXPECT_EQ(*Money::fromText(QStringLiteral("99999999999,9999")), top);

    const double infinity = std::numeric_limits<double>::infinity();
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* what;
        std::function<Money()> operation;
        const char* amount;
    } cases[] = {
        {"reading", [] { return m(1e11); }, "100 000 000 000,00"},
        {"reading below", [] { return m(-100000000000.0001); }, "-100 000 000 000,00"},
        {"sum", [&] { return top + Money::fromCount(1); }, "100 000 000 000,00"},
        {"difference", [&] { return least - Money::fromCount(1); }, "-100 000 000 000,00"},
        {"rounding to kopecks", [&] { return RoundExt(top, 2); }, "100 000 000 000,00"},
        {"coefficient", [] { return m(1e10).scaled(1000); }, "10 000 000 000 000,00"},
        {"VAT", [&] { return top.scaled(120, 100); }, "120 000 000 000,00"},
        {"text", [] { return *Money::fromText(QStringLiteral("123456789012,34")); }, "123 456 789 012,34"},
        {"counts that would wrap", [&] { return Money::fromCount(most) + Money::fromCount(most); },
         "1 844 674 407 370 955,16"},
        {"a count out of range", [&] { return Money::fromCount(most).scaled(0.5); }, "922 337 203 685 477,58"},
        {"far out", [] { return m(1e300); }, "1E300"},
        {"infinite", [&] { return m(infinity); }, "INF"},
        {"not a number", [] { return m(std::numeric_limits<double>::quiet_NaN()); }, "NAN"},
    };
    for (const Case& c : cases) {
        try {
            c.operation();
            ADD_FAILURE() << c.what << ": not refused";
        } catch (const MoneyRangeError& error) {
            EXPECT_EQ(error.what(), refusal(c.amount)) << c.what;
        }
    }
}

// Up to the limit every figure is a whole number of kopecks, each product
// taken exactly and rounded once to the count and once to kopecks, with the
// coefficient as typed; products formed in doubles missed a kopeck there.
TEST(ApplyCoefficientAndVat, IsExactUpToTheLimitAndRefusesPastIt)
{
    const RussianSeparators separators;
    struct Case {
        const char* what;
        std::int64_t sum;
        double inflation;
        double vat;
        std::int64_t adjusted;
        std::int64_t vatAmount;
        std::int64_t total;
    } cases[] = {
        {"a product of exactly half a kopeck", 8229499480600, 99.75, 10, 820892573189900, 82089257319000,
         902981830508900},
        {"a coefficient of four decimals", 1460264608900, 604.2034, 12.5, 882296841597100, 110287105199600,
         992583946796700},
        {"the coefficient as typed, not its binary value", 1167772772400, 312.9598, 20, 365465933295800,
         73093186659200, 438559119955000},
        {"the most a total may be, but a kopeck", 833333333333200, 1, 20, 833333333333200, 166666666666600,
         999999999999800},
    };
    for (const Case& c : cases) {
        std::array<Money, kChapterCount> costs{};
        costs[7] = Money::fromCount(c.sum);
        EstimateInputs in;
        in.inflationCoefficient = c.inflation;
        in.vatRate = c.vat;
        const EstimateFigures f = ApplyCoefficientAndVat(costs, in);
        EXPECT_EQ(f.EstimateWithCoefficient.count(), c.adjusted) << c.what;
        EXPECT_EQ(f.EstimateVat.count(), c.vatAmount) << c.what;
        EXPECT_EQ(f.EstimateTotal.count(), c.total) << c.what;
    }

    std::array<Money, kChapterCount> costs{};
    // One kopeck more makes the VAT 16 666 666 666,67 and the total exactly 100 000 000 000,00,
    // which is refused.
    costs[7] = Money::fromCount(833333333333300);
    EstimateInputs in;
    in.vatRate = 20;
    try {
        ApplyCoefficientAndVat(costs, in);
        ADD_FAILURE() << "a total of 100 000 000 000 taken";
    } catch (const MoneyRangeError& error) {
        EXPECT_EQ(error.what(), refusal("100 000 000 000,00"));
    }
}

// Whichever step leaves the range, the estimate is refused with the amount
// of that step: a chapter's cost, the sum, the coefficient, the VAT.
TEST(CalculateEstimate, RefusesAmountsBeyondTheLimitWithTheirRealAmount)
{
    const RussianSeparators separators;
    struct Case {
        const char* what;
        double cost;
        int chapters;
        double inflation;
        double vat;
        const char* amount;
    } cases[] = {
        {"a chapter", 800000000000.5, 1, 0, 20, "800 000 000 000,50"},
        {"the sum", 20000000000, 9, 0, 0, "180 000 000 000,00"},
        {"the coefficient", 90000000000, 1, 1000, 20, "90 000 000 000 000,00"},
        {"the total", 90000000000, 1, 1, 20, "108 000 000 000,00"},
    };
    for (const Case& c : cases) {
        FakeWorkbook book;
        book.cells.fill(c.cost);
        EstimateInputs in;
        for (int i = 0; i < c.chapters; ++i) {
            // Switches chapters on from chapter 9 downward. Nine chapters of 20 000 000 000 each
            // are in range individually, but their sum of 180 000 000 000 is refused.
            in.switchedOn[static_cast<std::size_t>(8 - i)] = true;
            in.quantities[static_cast<std::size_t>(8 - i)] = 1;
        }
        in.inflationCoefficient = c.inflation;
        in.vatRate = c.vat;
        try {
            CalculateEstimate(book, in);
            ADD_FAILURE() << c.what << ": not refused";
        } catch (const MoneyRangeError& error) {
            EXPECT_EQ(error.what(), refusal(c.amount)) << c.what;
        }
        // Every refusal must still leave nearest rounding in force.
        EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    }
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
    // Chapters 1 and 9 give a sum of 600,05 + 400,05 = 1000,10 in every case.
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
