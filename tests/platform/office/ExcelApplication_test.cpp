/*
 * Drives ExcelApplication over spreadsheet templates from the test data folder, opening each with
 * workbooks().add and reading results back through Worksheet accessors that take a row and a
 * column counted from 1. Most tests check Replace on excel.cells(), which searches the active
 * sheet and returns how many cells changed. The rest check row hiding, page centring, application
 * settings and the OfficeError thrown once a workbook is closed or an address does not exist.
 * Every test starts its own application.
 */
#include "platform/office/ExcelApplication.h"
#include "platform/office/OfficeError.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace office;

namespace {

const QString kTemplate = QStringLiteral(KERBO_OFFICE_TEST_DATA "/keys.fods");
const QString kFigures = QStringLiteral(KERBO_OFFICE_TEST_DATA "/figures.fods");

// Fixes the search options every test uses: the key may match any part of a cell, the search goes
// by rows, and the last argument is false; the result is the count of cells changed.
int replace(ExcelApplication& excel, const QString& key, const Replacement& value)
{
    return excel.cells().replace(key, value, XlPart, XlByRows, false);
}

} // namespace

TEST(ExcelApplication, ReplacesAnyCaseAndAnyPartOfACellInTheActiveSheet)
{
    ExcelApplication excel;
    excel.setVisible(false);
    Workbook& book = excel.workbooks().add(kTemplate);
    Worksheet sheet = book.worksheets(1);
    excel.setDisplayAlerts(false);

    // Two cells hold the key, one as the whole cell and one inside longer text, so the result is 2
    // however often the key occurs.
    EXPECT_EQ(replace(excel, QStringLiteral("#ЗАКАЗЧИК"), QStringLiteral("ООО «Ромашка»")), 2) << "cells, not occurrences";
    EXPECT_EQ(sheet.cellText(1, 1), QStringLiteral("ООО «Ромашка»"));
    EXPECT_EQ(sheet.cellText(1, 2), QStringLiteral("Заказчик: ООО «Ромашка», г. Москва"));
    // The second sheet keeps its key, so the search never leaves the active sheet.
    EXPECT_EQ(book.worksheets(2).cellText(1, 1), QStringLiteral("#ЗАКАЗЧИК")) << "only the active sheet";
    EXPECT_EQ(replace(excel, QStringLiteral("#НЕТ ТАКОГО"), QStringLiteral("x")), 0);
}

// Card caption keys may hold blanks, a dot, a hyphen and Latin letters; the
// closing "#" keeps a caption from finding a longer one it begins with.
TEST(ExcelApplication, CaptionKeysFindOnlyThemselves)
{
    ExcelApplication excel;
    Workbook& book = excel.workbooks().add(kTemplate);
    Worksheet sheet = book.worksheets(1);
    EXPECT_EQ(replace(excel, QStringLiteral("#Корр. счёт#"), QStringLiteral("30101810100000000004")), 1);
    EXPECT_EQ(replace(excel, QStringLiteral("#E-mail#"), QStringLiteral("zvezda@example.ru")), 1);
    // The closing # is why "#E-mail#" leaves "#E-mail заказчика#" in the same cell untouched: the
    // longer key holds "#E-mail" but not "#E-mail#".
    EXPECT_EQ(sheet.cellText(4, 1), QStringLiteral("К/с 30101810100000000004, почта zvezda@example.ru, #E-mail заказчика#"));
    EXPECT_EQ(replace(excel, QStringLiteral("#E-mail заказчика#"), QStringLiteral("romashka@example.ru")), 1);
    EXPECT_EQ(sheet.cellText(4, 1), QStringLiteral("К/с 30101810100000000004, почта zvezda@example.ru, romashka@example.ru"));
}

TEST(ExcelApplication, LeadingApostropheIsExcelsTextMarker)
{
    ExcelApplication excel;
    Workbook& book = excel.workbooks().add(kTemplate);
    Worksheet sheet = book.worksheets(1);
    EXPECT_EQ(replace(excel, QStringLiteral("#текущая дата"), QStringLiteral("'05.03.2024")), 2);
    // A whole cell: text without the apostrophe, not a date.
    EXPECT_EQ(sheet.cellText(2, 1), QStringLiteral("05.03.2024"));
    EXPECT_TRUE(sheet.cellIsText(2, 1));
    // Inside a longer text Excel keeps the apostrophe as a character.
    EXPECT_EQ(sheet.cellText(2, 2), QStringLiteral("Дата: '05.03.2024"));
}

TEST(ExcelApplication, NumberReplacementGivesANumberCell)
{
    ExcelApplication excel;
    Workbook& book = excel.workbooks().add(kTemplate);
    Worksheet sheet = book.worksheets(1);
    // Zero as the number still counts: the whole cell in row 3 becomes a numeric 0, while the cell
    // with longer text takes the string "0".
    EXPECT_EQ(replace(excel, QStringLiteral("#ДОГ.КОЭФФ"), Replacement(QStringLiteral("0"), 0)), 2);
    EXPECT_FALSE(sheet.cellIsText(3, 1));
    EXPECT_EQ(sheet.cellValue(3, 1), 0.0);
    EXPECT_EQ(sheet.cellText(3, 1), QStringLiteral("0"));
    EXPECT_EQ(sheet.cellText(3, 2), QStringLiteral("коэфф. 0"));
}

// Where the key is the whole cell, in any letter case, the number: shown
// through the replacement's format where the cell's own is the general one,
// and reckoned with by the sheet's formulas. A cell formatted as text, a
// longer text and a formula's string take the text.
TEST(ExcelApplication, ANumberFillsAWholeCellShownAsItsText)
{
    // The locale writes a decimal comma, so 11269.46 under "0.00" reads "11269,46".
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    ExcelApplication excel;
    Workbook& book = excel.workbooks().add(kFigures);
    Worksheet sheet = book.worksheets(1);
    // Five cells take the key: the whole cells at (4,1), (9,2) and (9,1) and the longer texts at
    // (5,1) and (5,2); of these only (4,1) and (9,2) become numbers.
    EXPECT_EQ(replace(excel, QStringLiteral("#ВСЕГО ПО СМЕТЕ"),
                      Replacement(QStringLiteral("11269,46"), 11269.46, QStringLiteral("0.00"), russian)),
              5);
    EXPECT_FALSE(sheet.cellIsText(4, 1));
    EXPECT_EQ(sheet.cellValue(4, 1), 11269.46);
    EXPECT_EQ(sheet.cellText(4, 1), QStringLiteral("11269,46"));
    // 22538.92 is twice 11269.46, which can only come out if (4,1) stores the number; the formula
    // is printed on failure.
    EXPECT_DOUBLE_EQ(sheet.cellValue(4, 2), 22538.92) << sheet.cellFormula(4, 2).toStdString();
    EXPECT_FALSE(sheet.cellIsText(9, 2)) << "lower-case key";
    EXPECT_EQ(sheet.cellText(9, 2), QStringLiteral("11269,46"));
    EXPECT_TRUE(sheet.cellIsText(9, 1)) << "a cell formatted as text";
    EXPECT_EQ(sheet.cellText(9, 1), QStringLiteral("11269,46"));
    EXPECT_TRUE(sheet.cellIsText(5, 1));
    EXPECT_EQ(sheet.cellText(5, 1), QStringLiteral("Итого: 11269,46"));
    EXPECT_EQ(sheet.cellText(5, 2), QStringLiteral("Всего 11269,46"));

    // 0.125 under "0.0%" shows as "12,5%", and the 12.5 at (1,2) is reckoned from the stored
    // number, not from the text.
    EXPECT_EQ(replace(excel, QStringLiteral("#НДС%"), Replacement(QStringLiteral("12,5%"), 0.125, QStringLiteral("0.0%"), russian)), 1);
    EXPECT_EQ(sheet.cellText(1, 1), QStringLiteral("12,5%"));
    EXPECT_DOUBLE_EQ(sheet.cellValue(1, 2), 12.5);
    // The template's own number format stays.
    EXPECT_EQ(replace(excel, QStringLiteral("#СУММА НДС"), Replacement(QStringLiteral("234,50"), 234.5, QStringLiteral("0.00"), russian)), 1);
    // The cell's own format shows three decimals, so 234.5 reads "234,500" and the replacement's
    // "0.00" is not applied; 11503.96 at (10,2) is 11269.46 plus 234.5, the two numbers filled in.
    EXPECT_EQ(sheet.cellText(10, 1), QStringLiteral("234,500"));
    EXPECT_DOUBLE_EQ(sheet.cellValue(10, 2), 11503.96);
}

TEST(ExcelApplication, HidesRowsAndCentresThePage)
{
    ExcelApplication excel;
    Workbook& book = excel.workbooks().add(kTemplate);
    Worksheet sheet = book.worksheets(1);
    // Row 5 starts visible; hiding rows 5 and 113 leaves rows 4 and 6 shown, so rows(n) addresses
    // one row only.
    EXPECT_FALSE(sheet.rows(5).entireRow().hidden());
    sheet.rows(5).entireRow().setHidden(true);
    sheet.rows(113).entireRow().setHidden(true);
    EXPECT_TRUE(sheet.rows(5).entireRow().hidden());
    EXPECT_TRUE(sheet.rows(113).entireRow().hidden());
    EXPECT_FALSE(sheet.rows(4).entireRow().hidden());
    EXPECT_FALSE(sheet.rows(6).entireRow().hidden());

    EXPECT_FALSE(sheet.pageSetup().centerHorizontally());
    sheet.pageSetup().setCenterHorizontally(true);
    EXPECT_TRUE(sheet.pageSetup().centerHorizontally());
}

TEST(ExcelApplication, CalculationWorkFolderAndMembersWithoutTwin)
{
    QTemporaryDir reports;
    ExcelApplication excel;
    Workbook& book = excel.workbooks().add(kTemplate);
    excel.setDefaultFilePath(reports.path());
    // Paths are compared in canonical form, as the temporary folder may be reached by a different
    // spelling, such as through a symbolic link.
    EXPECT_EQ(QDir(excel.defaultFilePath()).canonicalPath(), QDir(reports.path()).canonicalPath());
    // Of the setters from here on, only the calculation mode is read back; the others need only
    // run without error.
    excel.setDisplayAlerts(true);
    excel.setUserControl(true);
    excel.setScreenUpdating(true);
    excel.setCalculation(XlCalculationManual);
    EXPECT_FALSE(book.automaticCalculation());
    excel.setCalculation(XlCalculationAutomatic);
    EXPECT_TRUE(book.automaticCalculation());
    excel.setEnableSound(true);
    excel.setInteractive(true);
    excel.setEnableEvents(true);
    excel.setVisible(true);
}

TEST(ExcelApplication, ClosedWorkbookAndMissingSheetAreOfficeErrors)
{
    ExcelApplication excel;
    Workbook& book = excel.workbooks().add(kTemplate);
    EXPECT_THROW(book.worksheets(3), OfficeError);
    Worksheet sheet = book.worksheets(1);
    // After close no workbook is open: the sheet kept from before, the cells of the active sheet
    // and a path that does not exist each end in OfficeError.
    book.close();
    EXPECT_EQ(excel.workbooks().count(), 0);
    EXPECT_THROW(sheet.rows(5).entireRow().setHidden(true), OfficeError);
    EXPECT_THROW(excel.cells(), OfficeError);
    EXPECT_THROW(excel.workbooks().add(QStringLiteral("/no/such/book.xls")), OfficeError);
}

// A key inside a formula's string literal takes any value as text: quotes,
// "&", ";", line breaks, a NUL and a text longer than Excel 97's 255
// characters a constant; the formula stays valid and shows the value.
TEST(ExcelApplication, KeysInsideFormulaStringsKeepTheFormulaValid)
{
    // The prefix holds a quote, "&" and ";", and the 280 further letters push the text past 255
    // characters.
    const QString longName = QStringLiteral("Торговый центр \"Мега\" & Ко; ") + QString(280, QChar(u'Ж'));
    const QString values[] = {
        QStringLiteral("ТЦ \"Мега\""), QStringLiteral("A & B; C"), QStringLiteral("строка 1\nстрока 2"),
        QStringLiteral("\""), QStringLiteral("a") + QChar(0) + QStringLiteral("b"), longName,
    };
    ExcelApplication excel;
    // Each value gets a fresh workbook from the template, closed at the end, so every replacement
    // starts from the unfilled formulas.
    for (const QString& value : values) {
        const QString shown = QString(value).remove(QChar(0));
        Workbook& book = excel.workbooks().add(QStringLiteral(KERBO_OFFICE_TEST_DATA "/formulas.fods"));
        Worksheet sheet = book.worksheets(1);
        // Four formula cells hold the key inside string literals; each result is checked with its
        // formula printed on failure.
        EXPECT_EQ(replace(excel, QStringLiteral("#ОБЪЕКТ"), value), 4) << shown.toStdString();
        EXPECT_EQ(sheet.cellText(1, 1), QStringLiteral("Объект: ") + shown) << sheet.cellFormula(1, 1).toStdString();
        EXPECT_EQ(sheet.cellText(2, 1), shown + QStringLiteral(" / «") + shown + QStringLiteral("»"))
            << sheet.cellFormula(2, 1).toStdString();
        EXPECT_EQ(sheet.cellText(3, 1), QLatin1Char('"') + shown + QStringLiteral("\"!.")) << sheet.cellFormula(3, 1).toStdString();
        // The fourth cell's value equals the length of the text, so no character was lost or added
        // on the way in.
        EXPECT_EQ(sheet.cellValue(4, 1), shown.size()) << sheet.cellFormula(4, 1).toStdString();
        book.close();
    }
}
