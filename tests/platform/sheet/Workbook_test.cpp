/*
 * Tests the sheet model through its public calls. A1 references are limited to 256 columns and
 * 65536 rows, and reads return empty values for missing or outside cells. Other tests cover how
 * numbers are read from texts, booleans and errors, and which writes throw. Styles are kept across
 * value changes, texts show through number formats, and formula results stay cached until
 * recalculate(). Hidden rows, view settings, the used area, options, defined names and sheet
 * references resolved by name at each recalculation are checked as well.
 */
#include "FormatScope.h"

#include "platform/sheet/formula/FormulaError.h"
#include "platform/sheet/formula/Parser.h"
#include "platform/sheet/model/SheetError.h"
#include "platform/sheet/model/Workbook.h"

#include "ValuePrinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace sheet;
using formula::Notation;

namespace {

TEST(CellAddress, ReadsAndWritesA1WithinExcel97Limits)
{
    // Columns and rows count from zero, so D14 is {3, 13}; lower-case letters are accepted, $
    // signs and surrounding blanks are ignored, and IV65536 is the last cell.
    EXPECT_EQ(parseA1(u"D14"), (CellAddress{3, 13}));
    EXPECT_EQ(parseA1(u"$iv$65536"), (CellAddress{255, 65535}));
    EXPECT_EQ(parseA1(u" b2 "), (CellAddress{1, 1}));
    // Refused: no column or no row, row 0, column IW past IV, row 65537, four letters, and
    // anything after the row or before the letters.
    for (const char16_t* bad : {u"", u"A", u"14", u"A0", u"IW1", u"A65537", u"AAAA1", u"A1B", u"1A"})
        EXPECT_FALSE(parseA1(bad).has_value()) << QString::fromUtf16(bad).toStdString();
    // Column 27 from zero is the 28th, 1 × 26 + 2, written AB.
    EXPECT_EQ(toA1(CellAddress{27, 99}), QStringLiteral("AB100"));
    EXPECT_EQ(toA1(CellRange{{1, 1}, {2, 4}}), QStringLiteral("B2:C5"));
    // A range given with its corners swapped is stored with the smaller column and row first.
    EXPECT_EQ(parseA1Range(u"C5:B2"), (CellRange{{1, 1}, {2, 4}}));
}

TEST(Workbook, AddressesCellsByReferenceAndByColumnAndRow)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("Лист1"));
    s.setNumber(QStringLiteral("D14"), 2.5);
    s.setText(1, 12, QStringLiteral("Отсутствует"));
    s.setValue(QStringLiteral("E31"), Value::fromNumber(0.8));
    EXPECT_EQ(s.number(4, 30), 0.8);
    EXPECT_EQ(s.number(3, 13), 2.5);
    EXPECT_EQ(s.text(QStringLiteral("B13")), QStringLiteral("Отсутствует"));
    EXPECT_EQ(s.value(3, 13), Value::fromNumber(2.5));
}

TEST(Workbook, ReadsMissingAndOutsideCellsAsEmpty)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    // The empty sheet's A1, a negative column, a negative row, column 300 and row 70000 all read
    // alike: no cell, an empty value, 0 and an empty string.
    for (const auto& [col, row] : {std::pair{0, 0}, {-1, 5}, {5, -1}, {300, 0}, {0, 70000}}) {
        EXPECT_EQ(s.cell(col, row), nullptr);
        EXPECT_TRUE(s.value(col, row).isEmpty());
        EXPECT_EQ(s.number(col, row), 0.0);
        EXPECT_EQ(s.text(col, row), QString());
    }
    EXPECT_EQ(s.number(QStringLiteral("not a cell")), 0.0);
    EXPECT_EQ(s.text(QStringLiteral("IW1")), QString());
}

TEST(Workbook, ReadsCellNumbersAsTheProgramNeedsThem)
{
    FormatScope scope(u',', u' ');
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    // The text "12,5" reads as the number 12.5 because the scope uses a decimal comma.
    s.setText(0, 0, QStringLiteral("12,5"));
    s.setText(0, 1, QStringLiteral("no number"));
    s.setBoolean({0, 2}, true);
    s.setError({0, 3}, ErrorCode::NA);
    s.setFormula(0, 4, QStringLiteral("=\"7\"&\"5\""));
    book.recalculate();
    EXPECT_EQ(s.number(0, 0), 12.5);
    EXPECT_EQ(s.number(0, 1), 0.0);
    // TRUE reads as 1 and an error as 0, while text() gives the error's name.
    EXPECT_EQ(s.number(0, 2), 1.0);
    EXPECT_EQ(s.number(0, 3), 0.0);
    EXPECT_EQ(s.number(0, 4), 75.0); // a formula's text result that reads as a number
    EXPECT_EQ(s.text(0, 3), QStringLiteral("#N/A"));
}

TEST(Workbook, RefusesWritesOutsideTheSheetAndBadReferences)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    // Addresses past the sheet and unparsable references throw SheetError; a formula that does not
    // parse, or gives ROUND too few arguments, throws FormulaError instead.
    EXPECT_THROW(s.setNumber(QStringLiteral("IW1"), 1), SheetError);
    EXPECT_THROW(s.setNumber(QStringLiteral("A65537"), 1), SheetError);
    EXPECT_THROW(s.setNumber(QStringLiteral("Q"), 1), SheetError);
    EXPECT_THROW(s.setText(256, 0, QStringLiteral("x")), SheetError);
    EXPECT_THROW(s.setFormula(0, 65536, QStringLiteral("=1")), SheetError);
    EXPECT_THROW(s.setFormula(0, 0, QStringLiteral("=1+")), formula::FormulaError);
    EXPECT_THROW(s.setFormula(0, 0, QStringLiteral("=ROUND(1)")), formula::FormulaError);
    EXPECT_EQ(s.cell(0, 0), nullptr); // nothing was created by the refused writes
    EXPECT_THROW(book.sheet(1), SheetError);
    EXPECT_THROW(book.addSheet(QStringLiteral("s")), SheetError); // names ignore case
    EXPECT_THROW(book.addSheet(QStringLiteral("a/b")), SheetError);
}

TEST(Workbook, StoresNonFiniteNumbersAsNumError)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    // NaN and infinity are not kept as numbers; each becomes a #NUM! error value.
    s.setNumber(0, 0, std::numeric_limits<double>::quiet_NaN());
    s.setNumber(0, 1, std::numeric_limits<double>::infinity());
    EXPECT_EQ(s.value(0, 0), Value::fromError(ErrorCode::Num));
    EXPECT_EQ(s.value(0, 1), Value::fromError(ErrorCode::Num));
}

TEST(Workbook, KeepsTheStyleWhenAValueReplacesAnother)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    s.setNumber(0, 0, 1);
    // A new cell starts with the default style index.
    EXPECT_EQ(s.xf({0, 0}), StyleTable::kDefaultXf);
    s.setXf({0, 0}, 42);
    s.setText(0, 0, QStringLiteral("text now"));
    s.setFormula(0, 0, QStringLiteral("=1+1"));
    s.setNumber(0, 0, 3);
    s.setBlank({0, 0});
    // The index 42 set before the text, formula, number and blank writes is still there; only
    // clearCell removes the cell together with its style.
    EXPECT_EQ(s.xf({0, 0}), 42);
    ASSERT_NE(s.cell(0, 0), nullptr); // a blank cell still carries its style
    s.clearCell({0, 0});
    EXPECT_EQ(s.cell(0, 0), nullptr);
}

TEST(Workbook, ShowsCellTextsThroughTheirNumberFormats)
{
    FormatScope scope(u',', u' ');
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    s.setNumber(0, 0, 1234.567);
    s.setNumberFormat({0, 0}, QStringLiteral("#,##0.00"));
    s.setFormula(0, 1, QStringLiteral("=A1/1000"));
    s.setNumberFormat({0, 1}, QStringLiteral("0.0%"));
    s.setFormula(0, 2, QStringLiteral("=\"Итого: \"&A1"));
    book.recalculate();
    // 1234.567 is rounded to two places with a space between thousands; A2's 1.234567 times 100 is
    // 123.4567, shown to one place as "123,5%".
    EXPECT_EQ(s.text(0, 0), QStringLiteral("1 234,57"));
    EXPECT_EQ(s.text(0, 1), QStringLiteral("123,5%"));
    // Joining A1 into text uses its plain value with a decimal comma, not A1's number format.
    EXPECT_EQ(s.text(0, 2), QStringLiteral("Итого: 1234,567"));
    EXPECT_EQ(s.numberFormat({0, 0}), QStringLiteral("#,##0.00"));
    EXPECT_EQ(s.numberFormat({5, 5}), QStringLiteral("General"));
}

TEST(Workbook, ShowsAFormulasCachedResultUntilRecalculated)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    s.setNumber(0, 0, 2);
    // The formula is given as a node tree with a cached result of 99, which is read until the next
    // recalculation; formulaText() prints the tree in A1 notation.
    s.setFormula({1, 0}, formula::Node::makeBinary(formula::BinaryOp::Mul, formula::Node::makeCell(0, 0),
                                                  formula::Node::makeNumber(10)),
                 Value::fromNumber(99));
    EXPECT_EQ(s.number(1, 0), 99.0);
    EXPECT_EQ(s.cell(1, 0)->formulaText(), QStringLiteral("=A1*10"));
    book.recalculate();
    EXPECT_EQ(s.number(1, 0), 20.0);
    s.setNumber(0, 0, 3);
    // Setting A1 does not recalculate: B1 keeps 20 until recalculate() runs and gives 3 × 10.
    EXPECT_EQ(s.number(1, 0), 20.0);
    book.recalculate();
    EXPECT_EQ(s.number(1, 0), 30.0);
}

TEST(Workbook, HidesRowsAndKeepsViewSettings)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    s.setRowHidden(175);
    s.setRowHidden(-1);     // ignored
    s.setRowHidden(70000);  // ignored
    EXPECT_TRUE(s.isRowHidden(175));
    EXPECT_FALSE(s.isRowHidden(176));
    // Only the hidden row has an entry; the out-of-range calls added none, and showing row 175
    // again removes it.
    EXPECT_EQ(s.rowInfos().size(), 1u);
    s.setRowHidden(175, false);
    EXPECT_TRUE(s.rowInfos().empty());

    // view() returns a reference, so the edits below change the sheet's own settings.
    ViewSettings& v = s.view();
    v.activeCell = {1, 1};
    v.selection = {CellRange{{1, 1}, {1, 1}}};
    v.currentRange = CellRange{{1, 1}, {1, 1}};
    v.firstVisibleRow = v.firstVisibleCol = v.paneFirstVisibleRow = v.paneFirstVisibleCol = 1;
    EXPECT_EQ(book.sheet(0).view(), v);
}

TEST(Workbook, TracksTheUsedAreaAndRecomputesIt)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    EXPECT_FALSE(s.usedArea().has_value());
    s.setNumber(QStringLiteral("C3"), 1);
    s.setNumber(QStringLiteral("E10"), 1);
    s.setXf({1, 20}, 20); // a styled blank counts
    // Columns B to E and rows 3 to 21: C3 and E10 hold values, and B21 is a styled blank.
    EXPECT_EQ(s.usedArea(), (CellRange{{1, 2}, {4, 20}}));
    s.clearCell({1, 20});
    s.clearCell({4, 9});
    EXPECT_EQ(s.usedArea(), (CellRange{{1, 2}, {4, 20}})); // until recomputed
    s.recomputeUsedArea();
    // Only C3 is left, so the area is that single cell.
    EXPECT_EQ(s.usedArea(), (CellRange{{2, 2}, {2, 2}}));
    s.clear();
    s.recomputeUsedArea();
    EXPECT_FALSE(s.usedArea().has_value());
}

TEST(Workbook, KeepsCalculationOptionsAndSheetDecimals)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    WorkbookOptions o = book.options();
    // Defaults are 100 iterations, a change limit of 0.001, and iteration off.
    EXPECT_EQ(o.maxIterations, 100);
    EXPECT_EQ(o.maxChange, 0.001);
    EXPECT_FALSE(o.iterationEnabled);
    o.maxChange = 0.01;
    o.precisionAsDisplayed = true;
    o.calcMode = CalcMode::Manual;
    book.setOptions(o);
    s.setDefaultDecimals(2);
    EXPECT_EQ(book.options(), o);
    EXPECT_EQ(s.defaultDecimals(), 2);
    book.clear();
    EXPECT_EQ(book.sheetCount(), 0);
    // clear() removes every sheet and resets the options to their defaults.
    EXPECT_EQ(book.options(), WorkbookOptions{});
}

TEST(Workbook, EvaluatesDefinedNames)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("Лист1"));
    for (int r = 0; r < 3; ++r)
        s.setNumber(0, r, r + 1);
    // Names resolve without regard to case, so prices and RATE find Prices and Rate: (1 + 2 + 3) ×
    // 1.2 = 7.2.
    book.setName({QStringLiteral("Prices"), formula::parseFormula(QStringLiteral("Лист1!$A$1:$A$3"))});
    book.setName({QStringLiteral("Rate"), formula::parseFormula(QStringLiteral("0.2"))});
    book.setName({QStringLiteral("Loop"), formula::parseFormula(QStringLiteral("Loop+1"))});
    s.setFormula(1, 0, QStringLiteral("=SUM(prices)*(1+RATE)"), Notation::Invariant);
    s.setFormula(1, 1, QStringLiteral("=Unknown*2"), Notation::Invariant);
    s.setFormula(1, 2, QStringLiteral("=Loop"), Notation::Invariant);
    book.recalculate();
    EXPECT_DOUBLE_EQ(s.number(1, 0), 7.2);
    // An unknown name and a name that refers to itself both give #NAME? instead of looping.
    EXPECT_EQ(s.value(1, 1), Value::fromError(ErrorCode::Name));
    EXPECT_EQ(s.value(1, 2), Value::fromError(ErrorCode::Name));
    // A changed name takes effect at the next recalculation.
    book.setName({QStringLiteral("rate"), formula::parseFormula(QStringLiteral("0.5"))});
    book.recalculate();
    // "rate" replaced Rate, so the sum of 6 is now multiplied by 1.5.
    EXPECT_DOUBLE_EQ(s.number(1, 0), 9.0);
    EXPECT_TRUE(book.removeName(u"Rate"));
    book.recalculate();
    EXPECT_EQ(s.value(1, 0), Value::fromError(ErrorCode::Name));
}

TEST(Workbook, ResolvesSheetsAddedRenamedAndRemovedLater)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("Main"));
    s.setFormula(0, 0, QStringLiteral("=Later!A1*2"), Notation::Invariant);
    book.recalculate();
    // Sheet names are looked up at each recalculation: with no sheet Later the result is #REF!,
    // adding it gives 21 × 2 = 42, and renaming or removing it gives #REF! again.
    EXPECT_EQ(s.value(0, 0), Value::fromError(ErrorCode::Ref));
    book.addSheet(QStringLiteral("Later")).setNumber(0, 0, 21);
    book.recalculate();
    EXPECT_EQ(s.number(0, 0), 42.0);
    book.sheet(1).setName(QStringLiteral("Renamed"));
    book.recalculate();
    EXPECT_EQ(s.value(0, 0), Value::fromError(ErrorCode::Ref));
    book.sheet(1).setName(QStringLiteral("Later"));
    book.removeSheet(1);
    book.recalculate();
    EXPECT_EQ(s.value(0, 0), Value::fromError(ErrorCode::Ref));
}

} // namespace
