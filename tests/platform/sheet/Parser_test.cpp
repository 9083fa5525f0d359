/*
 * Checks the formula parser and printer against each other and against trees built by hand. Round
 * trips pass parseFormula's tree to printFormula and expect the canonical text back: upper-case
 * names and no leading '=' or spaces. Precedence is checked by comparing whole Node trees. Local
 * notation is checked after changing the process-wide separators through FormatScope. Refusals
 * must throw FormulaError with a 0-based position, and very deep or very long inputs must throw
 * rather than crash, while long flat chains and moderate nesting are accepted.
 */
#include "FormatScope.h"
#include "platform/sheet/formula/FormulaError.h"
#include "platform/sheet/formula/Parser.h"
#include "platform/sheet/formula/Printer.h"

#include <gtest/gtest.h>

using namespace sheet;
using namespace sheet::formula;

namespace {

// Each text parses, and prints back as the expected text (the same unless given).
struct RoundTrip {
    const char* text;
    // nullptr means the printed text must equal text unchanged.
    const char* printed;
};

TEST(Parser, PrintsBackWhatItRead)
{
    // " = 1 +  2 " shows that a leading '=' and spaces are dropped. "A1B", "Prices" and "A70000"
    // are accepted and printed back unchanged.
    const RoundTrip cases[] = {
        {"1+2*3", nullptr},
        {"(1+2)*3", nullptr},
        {"-2^2", nullptr},
        {"2^3^2", nullptr},
        {"A1*$B$2+C$3-$D4", nullptr},
        {"SUM(A1:B5)", nullptr},
        {"sum(a1:b5)", "SUM(A1:B5)"},
        {"'My sheet'!A1+Лист2!B2", nullptr},
        {"Sheet1:Sheet3!A1", nullptr},
        {"'It''s'!A1", nullptr},
        {"IF(A1,,2)", nullptr},
        {"F()", nullptr},
        {"\"a\"\"b\"&\"\"", nullptr},
        {"TRUE<>false", "TRUE<>FALSE"},
        {"#N/A", nullptr},
        {"#div/0!", "#DIV/0!"},
        {"20%", nullptr},
        {"{1,2;3,\"x\"}", nullptr},
        {"{-1,TRUE,#N/A}", nullptr},
        {"A:A", nullptr},
        {"$1:$3", nullptr},
        {"SUM((A1,B2:C3))", nullptr},
        {"A1:B5 B2:C3", nullptr},
        {"Prices", nullptr},
        {"1E+20", nullptr},
        {"0.1", nullptr},
        {".5", "0.5"},
        {" = 1 +  2 ", "1+2"},
        {"A70000", nullptr},
        {"LOG10(100)", nullptr},
        {"A1B", nullptr},
        {"INDEX(A1:B9,2,1):B9", nullptr},
    };
    for (const RoundTrip& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString expected = c.printed ? QString::fromUtf8(c.printed) : text;
        // printFormula is called without a notation here. Every expected text uses ',' and '.', as
        // in invariant notation.
        EXPECT_EQ(printFormula(parseFormula(text)), expected) << c.text;
    }
}

TEST(Parser, BuildsTreesWithExcelPrecedence)
{
    // -2^2: negation binds tighter than the power.
    EXPECT_EQ(parseFormula("-2^2"),
              Node::makeBinary(BinaryOp::Pow, Node::makeUnary(UnaryOp::Minus, Node::makeNumber(2)), Node::makeNumber(2)));
    // 2^3^2: left to right.
    EXPECT_EQ(parseFormula("2^3^2"),
              Node::makeBinary(BinaryOp::Pow,
                               Node::makeBinary(BinaryOp::Pow, Node::makeNumber(2), Node::makeNumber(3)),
                               Node::makeNumber(2)));
    // 1+2&3: addition before concatenation; 1&2=12: concatenation before comparison.
    EXPECT_EQ(parseFormula("1+2&3"),
              Node::makeBinary(BinaryOp::Concat,
                               Node::makeBinary(BinaryOp::Add, Node::makeNumber(1), Node::makeNumber(2)),
                               Node::makeNumber(3)));
    // Concatenation binds tighter than '=', so the tree compares "12" against 12 instead of
    // joining 1 with a boolean.
    EXPECT_EQ(parseFormula("1&2=12"),
              Node::makeBinary(BinaryOp::Eq,
                               Node::makeBinary(BinaryOp::Concat, Node::makeNumber(1), Node::makeNumber(2)),
                               Node::makeNumber(12)));
    // 2^50%: percent before power.
    EXPECT_EQ(parseFormula("2^50%"),
              Node::makeBinary(BinaryOp::Pow, Node::makeNumber(2),
                               Node::makeUnary(UnaryOp::Percent, Node::makeNumber(50))));
    // A reference keeps its corners and flags.
    const Node area = parseFormula("Лист2!$B3:C$4");
    // The corners show the field order of RefCell. For $B3 the fields are {1, 2, true, false}:
    // 0-based column, 0-based row, then the column flag and the row flag.
    ASSERT_EQ(area.kind, NodeKind::Reference);
    EXPECT_EQ(area.ref.sheet, QStringLiteral("Лист2"));
    EXPECT_EQ(area.ref.first, (RefCell{1, 2, true, false}));
    EXPECT_EQ(area.ref.last, (RefCell{2, 3, false, true}));
    EXPECT_TRUE(area.ref.isArea);
}

TEST(Parser, ReadsLocalNotation)
{
    FormatScope scope(u',', u' ');
    EXPECT_EQ(parseFormula("1,5", Notation::Local), Node::makeNumber(1.5));
    EXPECT_EQ(parseFormula("20%", Notation::Local), Node::makeUnary(UnaryOp::Percent, Node::makeNumber(20)));
    // Local text converts to invariant text, and invariant text converts back to local text.
    EXPECT_EQ(printFormula(parseFormula("SUM(1,5;2)", Notation::Local), Notation::Invariant), QStringLiteral("SUM(1.5,2)"));
    EXPECT_EQ(printFormula(parseFormula("SUM(1.5,2)"), Notation::Local), QStringLiteral("SUM(1,5;2)"));
    // With a comma decimal, an array literal in local notation separates columns with ';' and rows
    // with '|'.
    EXPECT_EQ(printFormula(parseFormula("{1,2;3,4}"), Notation::Local), QStringLiteral("{1;2|3;4}"));
    // Changing the separator inside the scope is still undone when the scope ends. With a '.'
    // decimal, local notation separates arguments with ',' again.
    format::settings().decimalSeparator = u'.';
    EXPECT_EQ(parseFormula("1.5", Notation::Local), Node::makeNumber(1.5));
    EXPECT_EQ(printFormula(parseFormula("SUM(1.5,2)", Notation::Local)), QStringLiteral("SUM(1.5,2)"));
}

struct BadText {
    const char* text;
    int position; // where the error is reported, 0-based after "="
};

TEST(Parser, RefusesBadTextsSayingWhere)
{
    // "1+" reports 2, the end of the text. "(1+2" reports 4, where the ')' is missing. "1 2"
    // reports 2, at the second number. "\"abc", "#WHAT?" and "1E999" report 0, the start of the
    // token.
    const BadText cases[] = {
        {"", 0},
        {"1+", 2},
        {"(1+2", 4},
        {"SUM(1,2", 7},
        {"1 2", 2},
        {"\"abc", 0},
        {"#WHAT?", 0},
        {"1+*2", 2},
        {"{1,2;3}", 6},
        {"{A1}", 1},
        {"Sheet1!", 7},
        {"1)", 1},
        {"1E999", 0},
        {"2@3", 1},
    };
    for (const BadText& c : cases) {
        try {
            parseFormula(QString::fromUtf8(c.text));
            // ADD_FAILURE rather than FAIL, so the loop goes on to the remaining cases.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const FormulaError& e) {
            EXPECT_EQ(e.position(), c.position) << c.text << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("position"), std::string::npos);
        }
    }
}

TEST(Parser, RefusesDeepNestingAndHugeTextsWithoutCrashing)
{
    // 100000 nested parentheses, and then 100000 leading minuses: each must end in FormulaError,
    // not a stack overflow.
    const QString deep = QString(100000, u'(') + u'1' + QString(100000, u')');
    EXPECT_THROW(parseFormula(deep), FormulaError);
    const QString minuses = QString(100000, u'-') + u'1';
    EXPECT_THROW(parseFormula(minuses), FormulaError);
    // A 20002-character string literal must be refused.
    EXPECT_THROW(parseFormula(u'"' + QString(20000, u'x') + u'"'), FormulaError);
    // A long chain of operators is a loop, not nesting.
    QString chain = QStringLiteral("1");
    for (int i = 0; i < 2000; ++i)
        chain += QStringLiteral("+1");
    // 2000 additions make a 4001-character flat formula, which must still parse.
    EXPECT_NO_THROW(parseFormula(chain));
    // 50 levels of parentheses are accepted, so the nesting limit lies between 50 and 100000.
    const QString nested = QString(50, u'(') + u'1' + QString(50, u')');
    EXPECT_NO_THROW(parseFormula(nested));
}

} // namespace
