// The spreadsheet filler on the sample templates: keys, the fixed rows 5 and
// 113, text cells without the apostrophe, figures as numbers, the comma for
// good, the final settings, the save and current folder; and a request that
// ends early, which leaves no hidden workbook and no office holding nothing.
#include "FillersTest.h"

using namespace fillers_test;

class ExcelFillerTest : public FillersTest {};

TEST_F(ExcelFillerTest, InvoiceIsFilledAndHandedOverWithTheFinalSettings)
{
    apply({});
    format::settings().decimalSeparator = u'.';
    const char* name = "Счет на оплату.xls";
    const QString before = sheetTemplateText(kFolder + u8(name));
    const FilledSheet sheet = fillExcel(name);
    const QString all = sheet.all();
    expectEveryStepDone(Filler::Excel, before, all, name);
    EXPECT_FALSE(all.contains(u'#')) << all.toStdString();
    EXPECT_FALSE(sheet.row5Hidden);
    EXPECT_FALSE(sheet.row113Hidden);
    EXPECT_EQ(sheet.cells[113][6], QStringLiteral("1,2"));
    // Shown as the estimate has them, whatever the office's locale makes of typed input.
    EXPECT_EQ(sheet.cells[111][6], QStringLiteral("1,250"));
    EXPECT_EQ(sheet.cells[9][2], QStringLiteral("40702810100000000003"));
    EXPECT_EQ(sheet.cells[11][2], QStringLiteral("044525001"));
    EXPECT_EQ(sheet.cells[12][2], QStringLiteral("30101810100000000004"));
    EXPECT_EQ(sheet.cells[31][2], u8("_______________ Счетова А.П."));
    // Today's date and the dash sums: text cells, shown without the apostrophe.
    EXPECT_EQ(sheet.cells[4][6], QStringLiteral("12.12.2026"));
    EXPECT_TRUE(sheet.isText[4][6]);
    for (const char* dash : {"1407-00", "234-50", "1172-50"}) {
        const auto at = sheet.find(u8(dash));
        ASSERT_TRUE(at) << dash;
        EXPECT_TRUE(sheet.isText[at->first][at->second]) << dash;
    }
    EXPECT_FALSE(all.contains(QStringLiteral("'1407-00")));
    // The comma for good from the first spreadsheet on; sums in words with the kopecks in words.
    EXPECT_EQ(format::settings().decimalSeparator, u',');
    EXPECT_TRUE(all.contains(QStringLiteral("1407,00")));
    EXPECT_TRUE(all.contains(QStringLiteral("1,250")));
    EXPECT_TRUE(all.contains(u8("Всего: Одна тысяча четыреста семь рублей 00 копеек")));
    EXPECT_TRUE(all.contains(u8("Двести тридцать четыре рубля пятьдесят копеек")));
    EXPECT_TRUE(all.contains(u8("Основание: договор № 12-Д от 01.02.2024")));
    EXPECT_TRUE(sheet.centred);
    EXPECT_TRUE(sheet.automatic);
    EXPECT_EQ(QDir(sheet.saveFolder).canonicalPath(), QDir(reports_).canonicalPath());
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(reports_).canonicalPath());
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
}

// A fresh installation: the installed card captions and sample contractor
// fill the invoice's requisites and signatures.
TEST_F(ExcelFillerTest, InstalledPartiesFillTheInvoicesRequisites)
{
    applyInstalledParties(1, 1);
    const FilledSheet sheet = fillExcel("Счет на оплату.xls");
    EXPECT_FALSE(sheet.all().contains(u'#')) << sheet.all().toStdString();
    const std::tuple<int, int, const char*> cells[] = {
        {2, 1, "Адрес: 197000, г. Санкт-Петербург, Лесной пр., д. 41, лит. Б, пом. 12-Н, тел. +7 (812) 000-70-70"},
        {8, 2, "6252760187 / 781001001"},
        {9, 2, "40702810700000098765"},
        {10, 2, "ПАО «Банк „Невская линия“»"},
        {11, 2, "044030555"},
        {12, 2, "30101810900000000555"},
        {30, 2, "_______________ Кольцов А.В."},
        {31, 2, "_______________ Петрова Н.С."},
        {118, 1, "Подрядчик: Генеральный директор _______________ Кольцов А.В."},
    };
    for (const auto& [row, column, text] : cells)
        EXPECT_EQ(sheet.cells[row][column], u8(text)) << row << "," << column;
}

TEST_F(ExcelFillerTest, CalculationSheetIsFilled)
{
    apply({});
    const char* name = "Расчет стоимости.xlt";
    const QString before = sheetTemplateText(kFolder + u8(name));
    const FilledSheet sheet = fillExcel(name);
    expectEveryStepDone(Filler::Excel, before, sheet.all(), name);
    EXPECT_FALSE(sheet.all().contains(u'#')) << sheet.all().toStdString();
    EXPECT_EQ(sheet.cells[5][1], u8("Договор № 12-Д от 01.02.2024"));
    EXPECT_FALSE(sheet.row5Hidden);
}

TEST_F(ExcelFillerTest, InvoiceWithoutContractNumberOrCoefficientHidesRows5And113)
{
    apply({.customer = false, .contractor = false, .contractNumber = false, .coefficientOn = false});
    const char* name = "Счет на оплату.xls";
    const QString before = sheetTemplateText(kFolder + u8(name));
    const FilledSheet sheet = fillExcel(name);
    expectEveryStepDone(Filler::Excel, before, sheet.all(), name);
    EXPECT_TRUE(sheet.row5Hidden);
    EXPECT_TRUE(sheet.row113Hidden);
    EXPECT_EQ(sheet.cells[5][1], u8("Основание: договор № #НОМЕР ДОГОВОРА от #ДАТА ДОГОВОРА"));
    EXPECT_EQ(sheet.f113, 0.0);
    EXPECT_FALSE(sheet.isText[113][6]);
    EXPECT_TRUE(sheet.all().contains(QStringLiteral("#ИНН# / #КПП#")));
    EXPECT_FALSE(sheet.all().contains(QStringLiteral("#ЗАК")));
    EXPECT_FALSE(sheet.all().contains(u8("Ромашка")));
}

TEST_F(ExcelFillerTest, InvoiceWithNullDatesEmptiesThemAndKeepsANullInflation)
{
    apply({.nullDates = true});
    const FilledSheet sheet = fillExcel("Счет на оплату.xls");
    EXPECT_FALSE(sheet.row5Hidden);
    EXPECT_EQ(sheet.cells[5][1], u8("Основание: договор № 12-Д от "));
    EXPECT_TRUE(sheet.all().contains(QStringLiteral("#ИНФЛ.КОЭФФ")));
    EXPECT_EQ(sheet.cells[4][6], QStringLiteral("12.12.2026")); // today's date always
}

// A template's own formulas reckon with the figures: a cell holding only a
// sum, the VAT rate or a coefficient becomes a number shown as the text it
// took before, whatever the desktop's locale; every other particular stays
// text. So it stays when the user saves the document as Excel 97.
TEST_F(ExcelFillerTest, FiguresBecomeNumbersTheTemplatesFormulasReckonWith)
{
    apply({});
    const QString xls = dir_.file(QStringLiteral("Итоги.xls"));
    {
        office::ExcelApplication excel;
        office::Workbook& source = excel.workbooks().add(QStringLiteral(KERBO_OFFICE_TEST_DATA "/figures.fods"));
        source.saveCopyAs(xls);
        source.close();
    }
    ReadingExcelFiller filler(reader());
    filler.setReportsFolder(reports_);
    filler.copyTo = dir_.file(QStringLiteral("Сохранено.xls"));
    filler.OpenTemplateInExcel(xls);
    ASSERT_EQ(filler.sheet.handedOver, 1);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();

    enum class Kind { Text, Number, FormulaText };
    struct Cell {
        int row;
        int column;
        Kind kind;
        const char* text; // as shown; nullptr: not checked
        double value = 0; // a number's value or a formula's result
    };
    using enum Kind;
    const Cell cells[] = {
        {1, 1, Number, "20%", 0.2},       {1, 2, Number, nullptr, 20},
        {2, 1, Number, "1,2", 1.2},       {2, 2, Number, nullptr, 12},
        {3, 1, Number, "1,250", 1.25},    {3, 2, Number, nullptr, 1250},
        {4, 1, Number, "1407,00", 1407},  {4, 2, Number, nullptr, 2814},
        {5, 1, Text, "Итого: 1407,00"},   {5, 2, FormulaText, "Всего 1407,00"},
        {6, 1, Text, "1407-00"},          {6, 2, Text, "Одна тысяча четыреста семь рублей 00 копеек"},
        {7, 1, Text, "05.03.2024"},       {7, 2, Text, "12.12.2026"},
        {8, 1, Text, "40702810000000000001"}, {8, 2, Text, "7"},
        {9, 1, Text, "1407,00"},          {9, 2, Number, "1407,00", 1407},
        {10, 1, Number, "234,500", 234.5}, {10, 2, Number, nullptr, 1641.5},
    };
    auto check = [&](const char* what, auto text, auto isText, auto value) {
        for (const Cell& c : cells) {
            const std::string at = std::string(what) + " " + std::to_string(c.row) + "," + std::to_string(c.column);
            if (c.text) {
                EXPECT_EQ(text(c.row, c.column), QString::fromUtf8(c.text)) << at;
            }
            if (c.kind == Number) {
                EXPECT_FALSE(isText(c.row, c.column)) << at;
                EXPECT_NEAR(value(c.row, c.column), c.value, 1e-9) << at;
            } else if (c.kind == Text) {
                EXPECT_TRUE(isText(c.row, c.column)) << at;
            }
        }
    };
    const FilledSheet& filled = filler.sheet;
    check("filled", [&](int r, int c) { return filled.cells[r][c]; }, [&](int r, int c) { return filled.isText[r][c]; },
          [&](int r, int c) { return filled.values[r][c]; });

    // Saved as Excel 97 and opened again.
    office::ExcelApplication excel;
    office::Workbook& saved = excel.workbooks().add(filler.copyTo);
    const office::Worksheet again = saved.worksheets(1);
    check("saved", [&](int r, int c) { return again.cellText(r, c); }, [&](int r, int c) { return again.cellIsText(r, c); },
          [&](int r, int c) { return again.cellValue(r, c); });
    saved.close();
}

// Requests that end early: the message, and then no hidden workbook and no
// office that holds nothing. These end the shared office; it is started
// again by the next request.
TEST_F(ExcelFillerTest, AnExcelRequestEndingEarlyLeavesNoHiddenOffice)
{
    apply({});
    testing_support::TempDir scratch;
    // A folder with a template's name: it exists, but no office opens it.
    const QString garbage = scratch.file(QStringLiteral("Папка.xls"));
    ASSERT_TRUE(QDir().mkpath(garbage));
    struct Case {
        const char* what;
        QString file;
        QString reports;
        bool message;
        bool fieldMissing = false; // the project record lacks the fields the keys read
    };
    const Case cases[] = {
        {"reports folder missing", kFolder + u8("Счет на оплату.xls"), scratch.file(QStringLiteral("нет такой папки")), true},
        {"template the office cannot open", garbage, reports_, true},
        {"template gone (quiet)", scratch.file(QStringLiteral("нет.xls")), reports_, false},
        {"a field read fails", kFolder + u8("Счет на оплату.xls"), reports_, true, true},
    };
    for (const Case& c : cases) {
        office::Office::instance().ensureRunning();
        const qint64 pid = office::Office::instance().pid();
        ASSERT_GT(pid, 0);
        messages_.clear();
        officeAliveAtMessage_ = false;
        ReadingExcelFiller filler(c.fieldMissing ? SourcesReader([this] {
            KeySources broken = sources_;
            broken.project = broken.contractor;
            return broken;
        })
                                                 : reader());
        filler.setReportsFolder(c.reports);
        filler.OpenTemplateInExcel(c.file);
        EXPECT_EQ(filler.sheet.handedOver, 0) << c.what;
        EXPECT_EQ(messages_.size(), c.message ? 1 : 0) << c.what << ": " << messages_.join(u'|').toStdString();
        if (c.message) {
            EXPECT_TRUE(officeAliveAtMessage_) << c.what << ": the office was ended before the message";
        }
        EXPECT_FALSE(office::Office::instance().processAlive()) << c.what;
        EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0) << c.what << ": the office process lives on";
    }
}
