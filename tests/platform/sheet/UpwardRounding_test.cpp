// The estimate recalculates under upward rounding: every operation of the
// evaluation must round in the direction in force, and nothing in the engine
// may reset it. Expected values are computed here under the same direction
// from operands the compiler cannot see (volatile), so no folding hides the
// rounding.

#include "FormatScope.h"

#include "platform/sheet/model/Workbook.h"

#include <gtest/gtest.h>

#include <cfenv>

using namespace sheet;
using formula::Notation;

namespace {

// Sets a rounding direction for a scope.
class RoundingScope {
public:
    explicit RoundingScope(int mode)
        : saved_(std::fegetround())
    {
        std::fesetround(mode);
    }
    ~RoundingScope() { std::fesetround(saved_); }

private:
    int saved_;
};

double divide(double x, double y)
{
    volatile double a = x;
    volatile double b = y;
    return a / b;
}

double multiply(double x, double y)
{
    volatile double a = x;
    volatile double b = y;
    return a * b;
}

// A workbook exercising every path of the evaluator: plain arithmetic,
// functions, lookups, text, and a formatted cell (precision as displayed).
struct Fixture {
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));

    Fixture()
    {
        s.setNumber(0, 0, 1);
        s.setNumber(0, 1, 3);
        s.setNumber(0, 2, 1.1);
        auto f = [this](int row, const char* text) { s.setFormula(1, row, QString::fromUtf8(text), Notation::Invariant); };
        f(0, "=A1/A2");                   // B1: 1/3
        f(1, "=1/3");                     // B2: a constant expression, not folded
        f(2, "=B1*A2");                   // B3
        f(3, "=A3*A3*A3");                // B4
        f(4, "=SUM(A1:A3)/A2");           // B5
        f(5, "=VLOOKUP(3,A1:B3,2)");      // B6
        f(6, "=ROUND(B1,5)&\"\"");        // B7
        f(7, "=IF(A1>0,A1/A2,0)");        // B8
        f(8, "=B1*3");                    // B9, formatted below
        s.setNumberFormat({1, 8}, QStringLiteral("0.0000000000"));
        WorkbookOptions o = book.options();
        o.precisionAsDisplayed = true;
        book.setOptions(o);
    }
};

TEST(UpwardRounding, EveryOperationRoundsUpward)
{
    Fixture fx;
    RoundingScope upward(FE_UPWARD);
    fx.book.recalculate();
    const double third = divide(1, 3);
    EXPECT_EQ(fx.s.number(1, 0), third);
    EXPECT_EQ(fx.s.number(1, 1), third);
    EXPECT_EQ(fx.s.number(1, 2), multiply(third, 3));
    EXPECT_EQ(fx.s.number(1, 3), multiply(multiply(1.1, 1.1), 1.1));
    EXPECT_EQ(fx.s.number(1, 7), third);
    EXPECT_EQ(std::fegetround(), FE_UPWARD);

    // And differently from round-to-nearest, where that is visible.
    std::fesetround(FE_TONEAREST);
    const double nearThird = divide(1, 3);
    ASSERT_NE(third, nearThird);
    fx.book.recalculate();
    EXPECT_EQ(fx.s.number(1, 0), nearThird);
    EXPECT_EQ(fx.s.number(1, 2), 1.0);
}

TEST(UpwardRounding, NoStepResetsTheDirection)
{
    FormatScope format(u',', u' ');
    Fixture fx;
    RoundingScope upward(FE_UPWARD);
    fx.book.recalculate();
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    fx.s.recomputeUsedArea();
    fx.book.recalculateSheet(0);
    for (int r = 0; r < 9; ++r) {
        fx.s.text(1, r);
        fx.s.number(1, r);
    }
    fx.s.setFormula(2, 0, QStringLiteral("1,5"), Notation::Local);
    fx.s.setNumber(QStringLiteral("A1"), 2);
    fx.book.recalculate();
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    EXPECT_EQ(fx.s.number(1, 0), divide(2, 3));
}

} // namespace
