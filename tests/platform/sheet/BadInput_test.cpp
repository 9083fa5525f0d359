// Hostile or careless input neither crashes nor hangs the engine.

#include "platform/sheet/formula/FormulaError.h"
#include "platform/sheet/model/Workbook.h"

#include "ValuePrinter.h"

#include <gtest/gtest.h>

using namespace sheet;
using formula::Notation;

namespace {

// Data on sheet S, the formula under test on sheet F.
struct Fixture {
    // book is declared before s and f, so it is constructed before the addSheet calls that
    // initialise them.
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    Sheet& f = book.addSheet(QStringLiteral("F"));

    // Each call overwrites F!A1, recalculates, and reads that cell back.
    Value evaluate(const QString& text)
    {
        f.setFormula(QStringLiteral("A1"), text, Notation::Invariant);
        book.recalculate();
        return f.value(0, 0);
    }
};

TEST(BadInput, HugeRangesAreReadOnlyWhereCellsAre)
{
    Fixture fx;
    fx.s.setNumber(0, 0, 1);
    // Arguments are column then row. This sets B65536 to 2, the last row, as MATCH below confirms
    // with 65536. The text at IV101 is skipped by SUM but counted by COUNTA.
    fx.s.setNumber(1, 65535, 2);
    fx.s.setText(255, 100, QStringLiteral("x"));
    EXPECT_EQ(fx.evaluate(QStringLiteral("=SUM(S!A1:IV65536)")), Value::fromNumber(3));
    EXPECT_EQ(fx.evaluate(QStringLiteral("=COUNTA(S!A:IV)")), Value::fromNumber(3));
    // Every cell of columns A and B counts, empty ones included, because empty is not 5: 2 × 65536
    // = 131072.
    EXPECT_EQ(fx.evaluate(QStringLiteral("=COUNTIF(S!A:B,\"<>5\")")), Value::fromNumber(2.0 * 65536));
    // Each number is paired with an empty cell (A1 with B1, A65536 with B65536), so every product
    // is 0.
    EXPECT_EQ(fx.evaluate(QStringLiteral("=SUMPRODUCT(S!A:A,S!B:B)")), Value::fromNumber(0));
    EXPECT_EQ(fx.evaluate(QStringLiteral("=MATCH(2,S!B:B,0)")), Value::fromNumber(65536));
    // A1 matches 1, and its neighbour B1 is empty, which VLOOKUP returns as 0.
    EXPECT_EQ(fx.evaluate(QStringLiteral("=VLOOKUP(1,S!A:B,2,FALSE)")), Value::fromNumber(0));
    // Element-wise arrays of a whole sheet are refused, not built.
    EXPECT_EQ(fx.evaluate(QStringLiteral("=SUMPRODUCT((S!A1:IV65536>0)*1)")), Value::fromError(ErrorCode::Num));
}

TEST(BadInput, LongTextsStayWithinTheCellLimit)
{
    Fixture fx;
    const QString big(100000, u'x');
    fx.s.setText(0, 0, big);
    EXPECT_EQ(fx.s.text(0, 0), big);
    EXPECT_EQ(fx.evaluate(QStringLiteral("=LEN(S!A1)")), Value::fromNumber(100000));
    // The stored 100000 characters are readable, but a formula result over the limit is #VALUE.
    EXPECT_EQ(fx.evaluate(QStringLiteral("=S!A1&\"y\"")), Value::fromError(ErrorCode::Value));
    // 20000 repetitions give 40000 characters, which fails. The 16000 repetitions below give 32000
    // characters, which passes.
    EXPECT_EQ(fx.evaluate(QStringLiteral("=REPT(\"ab\",20000)")), Value::fromError(ErrorCode::Value));
    // A repeat count far beyond the limit gives #VALUE as well, not an overflow.
    EXPECT_EQ(fx.evaluate(QStringLiteral("=REPT(\"ab\",1E300)")), Value::fromError(ErrorCode::Value));
    EXPECT_EQ(fx.evaluate(QStringLiteral("=LEN(REPT(\"ab\",16000))")), Value::fromNumber(32000));
    // Doubling 30000 letters would give 60000 characters.
    EXPECT_EQ(fx.evaluate(QStringLiteral("=SUBSTITUTE(REPT(\"a\",30000),\"a\",\"bb\")")), Value::fromError(ErrorCode::Value));
}

TEST(BadInput, ReferencesOutsideTheSheetGiveRefErrors)
{
    Fixture fx;
    // Row 65537 and column XFD lie past the 65536-row, 256-column (A to IV) grid.
    EXPECT_EQ(fx.evaluate(QStringLiteral("=A65537")), Value::fromError(ErrorCode::Ref));
    EXPECT_EQ(fx.evaluate(QStringLiteral("=SUM(A1:XFD1)")), Value::fromError(ErrorCode::Ref));
    EXPECT_EQ(fx.evaluate(QStringLiteral("=INDEX(S!A1:A3,70000)")), Value::fromError(ErrorCode::Ref));
    EXPECT_EQ(fx.evaluate(QStringLiteral("=Nowhere!A1")), Value::fromError(ErrorCode::Ref));
    // Reading outside the grid gives an empty value rather than a failure.
    EXPECT_TRUE(fx.s.value(300, 70000).isEmpty());
}

TEST(BadInput, DeepFormulasAreRefusedOrComputed)
{
    Fixture fx;
    // 5000 nested parentheses are refused at parse time with an exception, not with a cell error.
    EXPECT_THROW(fx.evaluate(QString(5000, u'(') + u'1' + QString(5000, u')')), formula::FormulaError);
    QString nested = QStringLiteral("1");
    for (int i = 0; i < 60; ++i)
        nested = QStringLiteral("ABS(%1)").arg(nested);
    EXPECT_EQ(fx.evaluate(u'=' + nested), Value::fromNumber(1));
    QString chain = QStringLiteral("=1");
    for (int i = 0; i < 3000; ++i)
        chain += QStringLiteral("+1");
    // A flat chain of 3000 additions parses and sums: 1 + 3000 = 3001.
    EXPECT_EQ(fx.evaluate(chain), Value::fromNumber(3001));
    // A tree from a file may be deeper than the parser allows; it still computes.
    formula::Node deep = formula::Node::makeNumber(1);
    for (int i = 0; i < 500; ++i)
        deep = formula::Node::makeUnary(formula::UnaryOp::Minus, std::move(deep));
    fx.s.setFormula({0, 5}, std::move(deep));
    fx.book.recalculate();
    EXPECT_EQ(fx.s.value(0, 5), Value::fromNumber(1));
}

TEST(BadInput, UnknownFunctionsAndWrongArgumentsAreValuesOrRefusals)
{
    Fixture fx;
    EXPECT_EQ(fx.evaluate(QStringLiteral("=NOSUCH(1,2)")), Value::fromError(ErrorCode::Name));
    EXPECT_EQ(fx.evaluate(QStringLiteral("=GETPIVOTDATA(1)")), Value::fromError(ErrorCode::Name));
    // A wrong argument count throws when the formula is set, while an unknown name computes to
    // #NAME.
    EXPECT_THROW(fx.evaluate(QStringLiteral("=IF()")), formula::FormulaError);
    EXPECT_THROW(fx.evaluate(QStringLiteral("=MID(\"a\",1)")), formula::FormulaError);
    // A tree from a file with a wrong count is refused the same way.
    EXPECT_THROW(fx.s.setFormula({0, 0}, formula::Node::makeFunction(QStringLiteral("NOT"), {})), formula::FormulaError);
}

} // namespace
