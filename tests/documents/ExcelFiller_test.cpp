// The spreadsheet filler on the sample templates: keys, the fixed rows 5 and
// 113, text cells without the apostrophe, the comma for good, the final
// settings, the save and current folder; and a request that ends early,
// which leaves no hidden workbook and no office holding nothing.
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
