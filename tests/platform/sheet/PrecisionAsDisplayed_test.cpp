#include "FormatScope.h"

#include "platform/sheet/model/Workbook.h"

#include <gtest/gtest.h>

using namespace sheet;
using formula::Notation;

namespace {

void setPrecisionAsDisplayed(Workbook& book, bool on)
{
    WorkbookOptions o = book.options();
    o.precisionAsDisplayed = on;
    book.setOptions(o);
}

struct Case {
    const char* format;
    const char* formula;
    double stored; // what the cell keeps with precision as displayed
};

// Each result is stored as the cell shows it; General keeps everything.
TEST(PrecisionAsDisplayed, RoundsEachResultToTheDecimalsItsCellShows)
{
    FormatScope scope;
    const Case cases[] = {
        {"0.00", "=1/3", 0.33},
        {"0.00", "=2/3", 0.67},
        {"0.00", "=-2/3", -0.67},
        {"0.00", "=1.005", 1.01},        // as the decimal reads, not the binary below it
        {"#,##0.00", "=1234.5678", 1234.57},
        {"0", "=2.5", 3},
        {"0", "=-2.5", -3},
        {"0%", "=1/3", 0.33},            // the percent shows two more decimals
        {"0.0%", "=1/3", 0.333},
        {"#,##0,", "=1234567", 1235000}, // thousands scaling shows three fewer
        {"0.00E+00", "=12345", 12300},
        {"0.00;(0.00)", "=-1/3", -0.33},
        {"General", "=1/3", 1.0 / 3.0},
        {"dd.mm.yyyy", "=45356.75", 45356.75}, // dates keep their time
        {"@", "=1/3", 1.0 / 3.0},
    };
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    setPrecisionAsDisplayed(book, true);
    int row = 0;
    for (const Case& c : cases) {
        s.setFormula(0, row, QString::fromUtf8(c.formula), Notation::Invariant);
        s.setNumberFormat({0, row}, QString::fromUtf8(c.format));
        ++row;
    }
    book.recalculate();
    row = 0;
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(s.number(0, row++), c.stored) << c.format << " " << c.formula;
}

TEST(PrecisionAsDisplayed, LaterFormulasReadTheRoundedValues)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    s.setFormula(0, 0, QStringLiteral("=1/3"), Notation::Invariant);
    s.setNumberFormat({0, 0}, QStringLiteral("0.00"));
    s.setFormula(1, 0, QStringLiteral("=A1*3"), Notation::Invariant);
    book.recalculate();
    EXPECT_DOUBLE_EQ(s.number(1, 0), 1.0);
    setPrecisionAsDisplayed(book, true);
    book.recalculate();
    EXPECT_DOUBLE_EQ(s.number(0, 0), 0.33);
    EXPECT_DOUBLE_EQ(s.number(1, 0), 0.99);
}

TEST(PrecisionAsDisplayed, RoundsConstantsWhenSetAndWhenSwitchedOn)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    s.setNumberFormat({0, 0}, QStringLiteral("0.00"));
    s.setNumber(0, 0, 1.23456);
    s.setNumberFormat({0, 1}, QStringLiteral("0.00"));
    EXPECT_EQ(s.number(0, 0), 1.23456); // off: kept whole
    setPrecisionAsDisplayed(book, true);
    EXPECT_DOUBLE_EQ(s.number(0, 0), 1.23); // switching on rounds what is there
    s.setNumber(0, 1, 9.876);
    EXPECT_DOUBLE_EQ(s.number(0, 1), 9.88);
    s.setNumber(0, 2, 9.876); // General
    EXPECT_EQ(s.number(0, 2), 9.876);
}

} // namespace
