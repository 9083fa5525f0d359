/*
 * Writes pipe-separated workbook descriptions into a temporary directory as book.wbk, parses them
 * with parseWorkbookDescription and checks the resulting WorkbookSource. The checks cover where
 * price tables and lookups are laid out, how {table.column} braces become absolute references, how
 * the absent-rows option rewrites chapter blocks, and how column, style and print lines are read.
 * A last test feeds faulty descriptions and expects a DescriptionError for each, naming the first
 * fault and, where given, its file and line.
 */
#include "mkworkbook/DescriptionError.h"
#include "mkworkbook/DescriptionParser.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace mkworkbook;
using testing_support::TempDir;

namespace {

// Every call writes the same name, book.wbk, so the expected error messages below begin with it.
WorkbookSource parseText(const TempDir& dir, const QString& text)
{
    return parseWorkbookDescription(dir.write(QStringLiteral("book.wbk"), text.toUtf8()));
}

// The %1 takes the absent-rows value, so one text serves the off and the on test;
// parts/chapter.part must exist in the directory before parsing, since the include reads it.
const char* kBook = R"(# a small book
workbook | Тест
option | absent-rows | %1
sheet | Расчёт
include | parts/chapter.part
sheet | Цены
prices | T1 | A3 | Таблица 1 | площадь, м² | руб./м²
range | T1 | 0 | 100 | 500 | fixed | public
range | T1 | 100 | - | 400 | 1 | sample
lookup | L1 | H3 | Типы
item | L1 | "1 рубежом = " | 1.3 | sample
C1 | formula | =INDEX({L1.value},1)
)";

// The block covers rows 2 to 5 of chapter 1. A quoted field keeps its trailing space, as in E3,
// while quotes inside an unquoted field, as in B2, stay part of the text.
const char* kChapter = R"(block | 1 | 2 | 5
B2 | text | Раздел "один"
D3 | input | 0 | format: #,##0.00##
E3 | input-text | "1 рубежом = "
F3 | formula | =IF(D3<{T1.min},1,MATCH(D3,{T1.from},1))
F4 | formula | =IF(ISNUMBER({T1.max}),{T1.max},0)
B4 | text | Фактор | absent-if: E4=1
)";

TEST(DescriptionParser, LaysOutTablesAndResolvesTheirColumns)
{
    TempDir dir;
    dir.write(QStringLiteral("parts/chapter.part"), QByteArray(kChapter));
    const WorkbookSource wb = parseText(dir, QString::fromUtf8(kBook).arg(QStringLiteral("off")));
    ASSERT_EQ(wb.sheets.size(), 2u);
    EXPECT_EQ(wb.title, QStringLiteral("Тест"));
    EXPECT_FALSE(wb.absentRows);

    // T1 sits at A3 of the second sheet: title in row 3, header in row 4, ranges from row 5. So
    // min is the first from cell A5, from spans A5:A6, and a reference to another sheet carries
    // its quoted name.
    EXPECT_EQ(wb.cell(0, QStringLiteral("F3"))->text,
              QStringLiteral("=IF(D3<'Цены'!$A$5,1,MATCH(D3,'Цены'!$A$5:$A$6,1))"));
    // max is the to cell of the last range, B6, even though that open range leaves B6 empty, as
    // checked below.
    EXPECT_EQ(wb.cell(0, QStringLiteral("F4"))->text, QStringLiteral("=IF(ISNUMBER('Цены'!$B$6),'Цены'!$B$6,0)"));
    // Lookup L1 at H3 puts its first item in row 5, key in H and value in I, so {L1.value} is
    // $I$5; C1 is on the same sheet, so no sheet name is added.
    EXPECT_EQ(wb.cell(1, QStringLiteral("C1"))->text, QStringLiteral("=INDEX($I$5,1)")); // same sheet, one cell
    EXPECT_EQ(wb.cell(0, QStringLiteral("E3"))->text, QStringLiteral("1 рубежом = "));
    EXPECT_EQ(wb.cell(0, QStringLiteral("E3"))->kind, CellKind::InputText);
    EXPECT_EQ(wb.cell(0, QStringLiteral("D3"))->format, QStringLiteral("#,##0.00##"));

    // The price table: title, header, rows; a fixed price has b 0 and a note; an open end no X to.
    EXPECT_EQ(wb.cell(1, QStringLiteral("A3"))->text, QStringLiteral("Таблица 1 (X — площадь, м²)"));
    EXPECT_EQ(wb.cell(1, QStringLiteral("D4"))->text, QStringLiteral("b, руб./м²"));
    // A range row holds from in A, to in B, a in C, b in D and the note in F; the fixed range
    // writes b as 0 on the sheet, while its parsed b stays empty.
    EXPECT_EQ(wb.cell(1, QStringLiteral("C5"))->number, 500);
    EXPECT_EQ(wb.cell(1, QStringLiteral("D5"))->number, 0);
    EXPECT_EQ(wb.cell(1, QStringLiteral("F5"))->text, QStringLiteral("цена фиксированная"));
    EXPECT_EQ(wb.cell(1, QStringLiteral("B6")), nullptr);
    EXPECT_EQ(wb.cell(1, QStringLiteral("H5"))->text, QStringLiteral("1 рубежом = "));
    ASSERT_EQ(wb.prices.size(), 1u);
    ASSERT_EQ(wb.prices[0].ranges.size(), 2u);
    EXPECT_FALSE(wb.prices[0].ranges[0].b.has_value());
    EXPECT_FALSE(wb.prices[0].ranges[1].to.has_value());
    ASSERT_EQ(wb.blocks.size(), 1u);
    // Block rows are zero-based here: row 2 of the description becomes 1.
    EXPECT_EQ(wb.blocks[0].firstRow, 1);

    // Without absent rows the texts stay texts.
    EXPECT_EQ(wb.cell(0, QStringLiteral("B4"))->kind, CellKind::Text);
    // The absent-if condition is kept even with the option off.
    EXPECT_EQ(wb.cell(0, QStringLiteral("B4"))->absentIf, QStringLiteral("E4=1"));
    EXPECT_EQ(wb.cell(0, QStringLiteral("B5")), nullptr);
}

TEST(DescriptionParser, MarksAbsentRowsForTheEstimate)
{
    TempDir dir;
    dir.write(QStringLiteral("parts/chapter.part"), QByteArray(kChapter));
    const WorkbookSource wb = parseText(dir, QString::fromUtf8(kBook).arg(QStringLiteral("on")));
    EXPECT_TRUE(wb.absentRows);
    const CellSource* factor = wb.cell(0, QStringLiteral("B4"));
    // With the option on, a column-B text with absent-if becomes a formula that gives the absent
    // word when the condition holds and the text otherwise.
    EXPECT_EQ(factor->kind, CellKind::Formula);
    EXPECT_EQ(factor->text, QStringLiteral("=IF(E4=1,\"Отсутствует\",\"Фактор\")"));
    EXPECT_EQ(wb.cell(0, QStringLiteral("B2"))->text, QStringLiteral("Раздел \"один\""));
    // Empty column-B cells inside the block rows 2 to 5 get kAbsentText; B2 and B4 already hold
    // texts.
    for (const char* empty : {"B3", "B5"}) {
        ASSERT_NE(wb.cell(0, QLatin1String(empty)), nullptr) << empty;
        EXPECT_EQ(wb.cell(0, QLatin1String(empty))->text, kAbsentText);
    }
    EXPECT_EQ(wb.cell(0, QStringLiteral("B6")), nullptr); // past the block
}

TEST(DescriptionParser, ReadsLooksAndPrintSettings)
{
    TempDir dir;
    // Rows and columns are stored zero-based: A12:G12 gives first row 11 and last column 6, and
    // title-row 12 gives 11. The footer's & codes are kept as written.
    const WorkbookSource wb = parseText(dir, QStringLiteral(
        "sheet | S\ncolumn | H | 10 | hidden\nstyle | A12:G12 | bold wrap\nprint | a4-fit-width\n"
        "print | margins | 2 | 1 | 1.5 | 1.5\nprint | title-row | 12\nprint | footer | &CСтраница &P из &N\n"));
    const SheetSource& sheet = wb.sheets.at(0);
    ASSERT_EQ(sheet.columns.size(), 1u);
    EXPECT_TRUE(sheet.columns[0].hidden);
    ASSERT_EQ(sheet.styles.size(), 1u);
    EXPECT_EQ(sheet.styles[0].firstRow, 11);
    EXPECT_EQ(sheet.styles[0].lastColumn, 6);
    EXPECT_EQ(sheet.styles[0].looks, (QStringList{QStringLiteral("bold"), QStringLiteral("wrap")}));
    EXPECT_TRUE(sheet.print.a4FitWidth);
    EXPECT_EQ(sheet.print.margins, (std::vector<double>{2, 1, 1.5, 1.5}));
    EXPECT_EQ(sheet.print.titleRow, 11);
    EXPECT_EQ(sheet.print.footer, QStringLiteral("&CСтраница &P из &N"));
}

TEST(DescriptionParser, ReportsTheFirstFaultWithItsLine)
{
    // A table uses its anchor row for the title, the next for the header and one row per range, so
    // T1 at A1 puts its range in row 3 and clashes with A3. Blocks include their last row, so 5 to
    // 9 and 9 to 12 overlap.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"A1 | text | x", "book.wbk:1: no sheet started"},
        {"sheet | S\nfoo | 1", "book.wbk:2: unknown line: foo"},
        {"sheet | S\nA1 | text | x\nA1 | number | 2", "book.wbk:3: A1 is already given at book.wbk:2"},
        {"sheet | S\nA1 | number | 1,5", "not a number: 1,5"},
        {"sheet | S\nA1 | formula | SUM(1)", "a formula begins with ="},
        {"sheet | S\nA1 | formula | =SUMIF(A2:A3,1)", "the function SUMIF is not available"},
        {"sheet | S\nA1 | formula | ={T9.a}", "no table column {T9.a}"},
        {"sheet | S\nprices | T1 | A3 | t | x | u\nrange | T1 | 0 | - | 1 | 1 | public\nA1 | formula | ={T1.c}",
         "book.wbk:4: no table column {T1.c}"},
        {"sheet | S\nA1 | formula | ={T1.a", "a brace that names no table column"},
        {"sheet | S\nA1 | text | x | colour: red", "unknown attribute: colour"},
        {"sheet | S\nA1 | text | x | absent-if: A2=1", "absent-if belongs to a text in column B"},
        {"sheet | S\nA1 | text | \"x", "a quoted field is not closed"},
        {"sheet | S\nA1 | text | \"x\" y", "text after a quoted field"},
        {"sheet | S\nrange | T1 | 0 | 1 | 2 | 3 | public", "no price table T1"},
        {"sheet | S\nprices | T1 | A3 | t | x | u\nrange | T1 | 0 | 10 | 1 | 1 | public\n"
         "range | T1 | 20 | 30 | 1 | 1 | public", "book.wbk:4: a range must begin where the one before ends"},
        {"sheet | S\nprices | T1 | A3 | t | x | u\nrange | T1 | 10 | 5 | 1 | 1 | public", "a range ends before"},
        {"sheet | S\nprices | T1 | A3 | t | x | u\nrange | T1 | 0 | 5 | 1 | 1 | official", "origin is public"},
        {"sheet | S\nprices | T1 | A3 | t | x | u", "table T1: has no ranges"},
        {"sheet | S\nprices | T1 | A1 | t | x | u\nrange | T1 | 0 | - | 1 | 1 | public\nA3 | text | x",
         "table T1: A3 is already given at book.wbk:4"},
        {"sheet | S\nblock | 1 | 5 | 9\nblock | 2 | 9 | 12", "overlaps the block of chapter 1"},
        {"sheet | S\nblock | 1 | 9 | 5", "a block ends before it begins"},
        {"sheet | S\nsheet | S", "a second sheet named S"},
        {"sheet | S\nlookup | L | A1 | t\nitem | L | k | 1 | sample\nitem | L | k | 2 | sample", "a second item"},
        {"sheet | S\ninclude | missing.part", "missing.part: cannot be read"},
        {"sheet | S\ninclude | book.wbk", "book.wbk: included again from within itself"},
        {"workbook | a | b", "workbook takes 1 fields, not 2"},
        {"option | colours | on", "unknown option: colours"},
        {"sheet | S\nstyle | A1:B2 | italic", "unknown style: italic"},
        {"sheet | S\nprint | landscape", "unknown print setting: landscape"},
        {"sheet | S\nprint | margins | 1 | 2", "print takes 5 fields, not 3"},
        {"sheet | S\ncolumn | A | 10 | narrow", "a column is only hidden: narrow"},
        {"workbook | x", "the description has no sheet"},
    };
    for (const auto& c : cases) {
        // A fresh directory per case keeps files from other cases away, so the include cases see
        // only book.wbk.
        TempDir dir;
        try {
            parseText(dir, QString::fromUtf8(c.text));
            // ADD_FAILURE, not FAIL, so the loop goes on and every case is tried.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DescriptionError& e) {
            // Messages are matched as substrings: most cases pin only the wording, and those with
            // a book.wbk:n prefix also pin the line.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.text << "\n  gave: " << e.what();
        }
    }
}

} // namespace
