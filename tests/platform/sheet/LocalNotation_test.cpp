// Formula texts the program builds from user data are read in the local
// notation: the process-wide decimal separator, "%" as the percent operator,
// and ";" between arguments when the decimal separator is ",".

#include "FormatScope.h"

#include "platform/sheet/formula/FormulaError.h"
#include "platform/sheet/model/Workbook.h"

#include <gtest/gtest.h>

using namespace sheet;

namespace {

struct Case {
    const char* text;
    double value;
};

double evaluate(const QString& text)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    s.setNumber(QStringLiteral("A1"), 4);
    s.setFormula(QStringLiteral("B1"), text); // local notation is the default
    book.recalculate();
    return s.number(QStringLiteral("B1"));
}

TEST(LocalNotation, ReadsCommaDecimalsAndSemicolonSeparators)
{
    FormatScope scope(u',', u' ');
    const Case cases[] = {
        {"20%", 0.2},        // the VAT rate formula of the estimate
        {"=20%", 0.2},
        {"1,5", 1.5},        // the contract coefficient
        {"0", 0},
        {"-1,25", -1.25},
        {"SUM(1,5;2;A1)", 7.5},
        {"ROUND(2,345;2)", 2.35},
        {"IF(A1>3;1,5;2,5)", 1.5},
        {"12,5%*A1", 0.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(evaluate(QString::fromUtf8(c.text)), c.value) << c.text;
    // "1.5" is no number here, and "1,5,2" leaves a stray separator.
    EXPECT_THROW(evaluate(QStringLiteral("1.5")), formula::FormulaError);
    EXPECT_THROW(evaluate(QStringLiteral("1,5,2")), formula::FormulaError);
}

TEST(LocalNotation, ReadsPointDecimalsAndCommaSeparators)
{
    FormatScope scope(u'.', u',');
    const Case cases[] = {
        {"20%", 0.2},
        {"1.5", 1.5},
        {"SUM(1.5,2,A1)", 7.5},
        {"ROUND(2.345,2)", 2.35},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(evaluate(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_THROW(evaluate(QStringLiteral("SUM(1;2)")), formula::FormulaError);
}

TEST(LocalNotation, PrintsFormulasInEitherNotation)
{
    FormatScope scope(u',', u' ');
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    s.setFormula(QStringLiteral("A1"), QStringLiteral("=ROUND(B1*1,5;2)"));
    EXPECT_EQ(s.cell(0, 0)->formulaText(formula::Notation::Local), QStringLiteral("=ROUND(B1*1,5;2)"));
    EXPECT_EQ(s.cell(0, 0)->formulaText(formula::Notation::Invariant), QStringLiteral("=ROUND(B1*1.5,2)"));
}

TEST(LocalNotation, SaysWhereATextDoesNotParse)
{
    FormatScope scope(u',', u' ');
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    try {
        s.setFormula(QStringLiteral("A1"), QStringLiteral("=SUM(1;2"));
        FAIL() << "accepted";
    } catch (const formula::FormulaError& e) {
        EXPECT_EQ(e.position(), 7); // the end of "SUM(1;2"
        EXPECT_NE(std::string(e.what()).find("position 8"), std::string::npos) << e.what();
    }
    EXPECT_EQ(s.cell(0, 0), nullptr);
}

} // namespace
