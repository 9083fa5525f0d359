#include "platform/sheet/model/Workbook.h"

#include "ValuePrinter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sheet;
using formula::Notation;

namespace {

void setFormula(Sheet& s, const char* a1, const char* text)
{
    s.setFormula(QString::fromLatin1(a1), QString::fromUtf8(text), Notation::Invariant);
}

void enableIteration(Workbook& book, int maxIterations, double maxChange)
{
    WorkbookOptions o = book.options();
    o.iterationEnabled = true;
    o.maxIterations = maxIterations;
    o.maxChange = maxChange;
    book.setOptions(o);
}

// Formulas written in the opposite order of their dependencies, across two
// sheets, are all right after one recalculation.
TEST(Recalculation, FollowsDependenciesAcrossSheets)
{
    Workbook book;
    Sheet& a = book.addSheet(QStringLiteral("A"));
    Sheet& b = book.addSheet(QStringLiteral("B"));
    setFormula(a, "A1", "=B!C3*2");      // 4: reads the end of the chain
    setFormula(b, "C3", "=A!B2+1");      // 3
    setFormula(a, "B2", "=SUM(B!A1:A5)"); // 2
    setFormula(b, "A5", "=A!C1*2");      // 2
    a.setNumber(QStringLiteral("C1"), 1);
    book.recalculate();
    EXPECT_EQ(b.number(0, 4), 2.0);
    EXPECT_EQ(a.number(1, 1), 2.0);
    EXPECT_EQ(b.number(2, 2), 3.0);
    EXPECT_EQ(a.number(0, 0), 6.0);
    a.setNumber(QStringLiteral("C1"), 10);
    book.recalculate();
    EXPECT_EQ(a.number(0, 0), 42.0);
}

TEST(Recalculation, RecalculatesOneSheetAlone)
{
    Workbook book;
    Sheet& a = book.addSheet(QStringLiteral("A"));
    Sheet& b = book.addSheet(QStringLiteral("B"));
    a.setNumber(0, 0, 1);
    setFormula(a, "B1", "=A1+1");
    setFormula(b, "A1", "=A!A1+100");
    setFormula(a, "C1", "=B!A1+1");
    book.recalculate();
    a.setNumber(0, 0, 5);
    book.recalculateSheet(0);
    EXPECT_EQ(a.number(1, 0), 6.0);
    EXPECT_EQ(b.number(0, 0), 101.0); // the other sheet keeps its results
    EXPECT_EQ(a.number(2, 0), 102.0); // and this sheet reads them as they are
    book.recalculate();
    EXPECT_EQ(a.number(2, 0), 106.0);
}

TEST(Recalculation, GivesAnErrorForCyclesWithoutIteration)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    setFormula(s, "A1", "=B1+1");
    setFormula(s, "B1", "=A1+1");
    setFormula(s, "C1", "=C1*2");
    setFormula(s, "D1", "=A1+5"); // depends on the cycle without being on it
    setFormula(s, "E1", "=7");
    book.recalculate();
    for (int col : {0, 1, 2, 3})
        EXPECT_EQ(s.value(col, 0), Value::fromError(ErrorCode::Value)) << col;
    EXPECT_EQ(s.number(4, 0), 7.0);
    // Breaking the cycle heals it at the next recalculation.
    s.setNumber(QStringLiteral("B1"), 1);
    book.recalculate();
    EXPECT_EQ(s.number(0, 0), 2.0);
    EXPECT_EQ(s.number(3, 0), 7.0);
}

TEST(Recalculation, IteratesACycleUpToTheMaximumCount)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    enableIteration(book, 10, 0.001);
    setFormula(s, "A1", "=A1+1");
    setFormula(s, "B1", "=A1*2");
    book.recalculate();
    EXPECT_EQ(s.number(0, 0), 10.0); // each recalculation runs the cycle ten times
    EXPECT_EQ(s.number(1, 0), 20.0); // and its dependents once afterwards
    book.recalculate();
    EXPECT_EQ(s.number(0, 0), 20.0);
}

// x = x/2 + 1 converges to 2, halving its distance at each round; from 0
// the round n gives 2 - 2^(1-n) and moves by 2^(1-n).
double converge(double maxChange)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    enableIteration(book, 100, maxChange);
    setFormula(s, "A1", "=B1/2+1");
    setFormula(s, "B1", "=A1");
    book.recalculate();
    return s.number(0, 0);
}

TEST(Recalculation, StopsIteratingWhenNothingMovesByTheMaximumChange)
{
    EXPECT_NEAR(converge(0.001), 2.0, 0.001);
    EXPECT_LT(converge(0.001), 2.0);          // stopped before the limit
    EXPECT_NEAR(converge(0.3), 1.75, 1e-12);  // rounds move 1, 0.5, 0.25: the third is below 0.3
}

TEST(Recalculation, ComputesLongChainsWithoutRecursion)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    s.setNumber(0, 0, 1);
    constexpr int kRows = 20000;
    for (int r = kRows - 1; r >= 1; --r)
        s.setFormula(0, r, QStringLiteral("=A%1+1").arg(r), Notation::Invariant);
    book.recalculate();
    EXPECT_EQ(s.number(0, kRows - 1), static_cast<double>(kRows));
    // A cycle through all of them neither hangs nor overflows.
    s.setFormula(0, 0, QStringLiteral("=A%1").arg(kRows), Notation::Invariant);
    book.recalculate();
    EXPECT_EQ(s.value(0, kRows - 1), Value::fromError(ErrorCode::Value));
}

TEST(Recalculation, TakesNewAndRemovedFormulasIntoAccount)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    setFormula(s, "A2", "=A1*2");
    s.setNumber(0, 0, 3);
    book.recalculate();
    EXPECT_EQ(s.number(0, 1), 6.0);
    setFormula(s, "A1", "=10"); // a constant becomes a formula feeding A2
    setFormula(s, "A3", "=A2+1");
    book.recalculate();
    EXPECT_EQ(s.number(0, 2), 21.0);
    s.setNumber(0, 1, 5); // the formula in A2 goes
    book.recalculate();
    EXPECT_EQ(s.number(0, 2), 6.0);
    // Cells created far away move the sheet's storage; links follow.
    s.setNumber(200, 0, 1);
    s.setNumber(0, 60000, 1);
    s.setNumber(0, 1, 7);
    book.recalculate();
    EXPECT_EQ(s.number(0, 2), 8.0);
}

TEST(Recalculation, ReadsRangesThatGrowAfterCompilation)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    setFormula(s, "B1", "=SUM(A1:A100)");
    setFormula(s, "B2", "=A50");
    book.recalculate();
    EXPECT_EQ(s.number(1, 0), 0.0);
    s.setNumber(0, 49, 4);
    s.setFormula(0, 98, QStringLiteral("=B2*10"), Notation::Invariant);
    book.recalculate();
    EXPECT_EQ(s.number(1, 1), 4.0);
    EXPECT_EQ(s.number(1, 0), 44.0);
}

} // namespace
