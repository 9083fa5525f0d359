/*
 * Builds parsed descriptions into a sheet::Workbook with buildWorkbook and checks the cell values,
 * number formats, column widths and computed formulas. It also saves the result through XlsFile
 * under a password and reads it back, and checks that a formula the engine rejects is reported
 * with its description line.
 */
#include "mkworkbook/DescriptionError.h"
#include "mkworkbook/DescriptionParser.h"
#include "mkworkbook/WorkbookBuilder.h"
#include "platform/sheet/biff/BiffError.h"
#include "platform/sheet/biff/XlsFile.h"
#include "platform/sheet/model/Workbook.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace mkworkbook;
using testing_support::TempDir;

namespace {

// Table T1 puts its ranges in rows 3 and 4 of Цены: 0 to 200 with a 3731 and a fixed price, and
// 200 to 400 with a 3039 and b 3.46.
const char* kBook = R"(workbook | Тест
sheet | Расчёт
column | B | 40
column | D | 12.5
B2 | text | Площадь
D2 | input | 250 | format: #,##0.00##
D3 | input-text | "1 рубежом = "
E2 | number | 1.5
F2 | formula | =IF(D2>0,INDEX({T1.a},MATCH(D2,{T1.from},1))+INDEX({T1.b},MATCH(D2,{T1.from},1))*D2,0)*E2
sheet | Цены
prices | T1 | A1 | Таблица 1 | площадь, м² | руб./м²
range | T1 | 0 | 200 | 3731 | fixed | public
range | T1 | 200 | 400 | 3039 | 3.46 | public
)";

WorkbookSource parse(const TempDir& dir, const QByteArray& text)
{
    return parseWorkbookDescription(dir.write(QStringLiteral("book.wbk"), text));
}

TEST(WorkbookBuilder, PutsEveryCellWithItsFormatAndComputesTheFormulas)
{
    TempDir dir;
    sheet::Workbook wb;
    // After building, the leftover sheet is gone and only the two described sheets remain.
    wb.addSheet(QStringLiteral("left over"));
    buildWorkbook(parse(dir, kBook), wb);

    ASSERT_EQ(wb.sheetCount(), 2);
    const sheet::Sheet& calc = wb.sheet(0);
    EXPECT_EQ(calc.name(), QStringLiteral("Расчёт"));
    EXPECT_EQ(calc.text(QStringLiteral("B2")), QStringLiteral("Площадь"));
    EXPECT_EQ(calc.number(QStringLiteral("D2")), 250);
    // These sheet calls take the column first: D2 is (3, 1) and D3 is (3, 2).
    EXPECT_EQ(wb.styles().formatCode(calc.xf({3, 1})), QStringLiteral("#,##0.00##"));
    EXPECT_EQ(calc.value(3, 2).text(), QStringLiteral("1 рубежом = "));
    // 250 falls in the second range, so F2 = (3039 + 3.46*250) * 1.5 = 5856.
    EXPECT_DOUBLE_EQ(calc.number(QStringLiteral("F2")), (3039 + 3.46 * 250) * 1.5);
    ASSERT_EQ(calc.columns().size(), 2u);
    EXPECT_EQ(calc.columns()[0].firstCol, 1);
    // Widths are counted in 1/256 of a character: 40 gives 10240 and 12.5 gives 3200.
    EXPECT_EQ(calc.columns()[0].width, 40 * 256);
    EXPECT_EQ(calc.columns()[1].width, 3200);
    EXPECT_EQ(wb.sheet(1).number(QStringLiteral("C3")), 3731);
}

TEST(WorkbookBuilder, WrittenFileReadsBackOnlyWithItsPassword)
{
    TempDir dir;
    sheet::Workbook wb;
    buildWorkbook(parse(dir, kBook), wb);
    const QByteArray bytes = sheet::biff::XlsFile().saveBytes(wb, QStringLiteral("908172"));

    sheet::Workbook read;
    sheet::biff::XlsFile().loadBytes(bytes, QStringLiteral("908172"), read);
    ASSERT_EQ(read.sheetCount(), 2);
    EXPECT_EQ(read.sheet(0).text(QStringLiteral("B2")), QStringLiteral("Площадь"));
    EXPECT_DOUBLE_EQ(read.sheet(0).number(QStringLiteral("F2")), (3039 + 3.46 * 250) * 1.5);
    // 100 falls in the fixed first range, whose b is 0, so recalculation gives 3731 * 1.5 =
    // 5596.5.
    read.sheet(0).setNumber(QStringLiteral("D2"), 100);
    read.recalculate();
    EXPECT_DOUBLE_EQ(read.sheet(0).number(QStringLiteral("F2")), 3731 * 1.5);

    sheet::Workbook refused;
    EXPECT_THROW(sheet::biff::XlsFile().loadBytes(bytes, QString(), refused), sheet::biff::BiffError);
}

TEST(WorkbookBuilder, FormulaTheEngineCannotReadNamesItsLine)
{
    TempDir dir;
    sheet::Workbook wb;
    const WorkbookSource source = parse(dir, "sheet | S\nA1 | number | 1\nA2 | formula | =A1+*2\n");
    try {
        buildWorkbook(source, wb);
        FAIL() << "no error";
    } catch (const DescriptionError& e) {
        EXPECT_NE(std::string(e.what()).find("book.wbk:3"), std::string::npos) << e.what();
    }
}

} // namespace
