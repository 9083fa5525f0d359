// Which filler takes a template, the end of the program, and the messages
// when no office can be started.
#include "FillersTest.h"

using namespace fillers_test;

// Shares FillersTest's setup, including dir_, reports_ and messages_.
class UserTemplatesTest : public FillersTest {};

TEST(UserTemplates, OnlyLowerCaseXlsAndXltGoToTheSpreadsheet)
{
    // Only the exact suffixes ".xls" and ".xlt" of the last path part count. A folder named
    // ".xls", upper or mixed case, ".xlsx" and the empty name do not.
    const std::pair<const char*, bool> cases[] = {
        {"/t/Счет.xls", true},   {"/t/Расчет.xlt", true},   {"/t/Счет.XLS", false}, {"/t/Счет.Xls", false},
        {"/t/Счет.xlsx", false}, {"/t/Договор.doc", false}, {"/t/a.b.txt", false},  {"/t/папка.xls/Договор", false},
        {"/t/без точки", false}, {"/t/.xls", true},         {"", false},
    };
    for (const auto& [file, excel] : cases)
        EXPECT_EQ(IsExcelTemplate(u8(file)), excel) << file;
    EXPECT_EQ(TemplateExtension(u8("/t/папка.xls/Договор")), QString());
    // The extension keeps its letter case.
    EXPECT_EQ(TemplateExtension(u8("/t/a.b.Txt")), QStringLiteral(".Txt"));
    EXPECT_EQ(kUserTemplatesFilter, QStringLiteral("Все шаблоны Kerbo (*.doc *.rtf *.htm *.xlt *.xls *.txt)"));
}

TEST_F(UserTemplatesTest, AtExitAnOfficeHoldingNothingIsEnded)
{
    // After a plain-text fill the office process stays running until DocumentsFinalization ends
    // it.
    apply({});
    fillWord("Служебная записка.txt");
    // Display-less: the handed-over document was closed, the office stays for the next request.
    ASSERT_TRUE(office::Office::instance().processAlive());
    DocumentsFinalization();
    EXPECT_FALSE(office::Office::instance().processAlive());
}

TEST_F(UserTemplatesTest, WithoutAnOfficeTheRequestsSayTheProgramIsNotInstalled)
{
    apply({});
    office::Office& office = office::Office::instance();
    // The office is stopped and pointed at a program path that does not exist. The old settings
    // are restored before the checks. Each filler reports its own message and hands nothing over.
    office.end();
    const office::OfficeSettings saved = office.settings();
    office::OfficeSettings missing = saved;
    missing.program = dir_.file(QStringLiteral("нет/soffice"));
    office.configure(missing);

    ReadingWordFiller word(reader());
    word.FillWordTemplate(kFolder + u8("Договор на проектирование.doc"));
    ReadingExcelFiller excel(reader());
    excel.setReportsFolder(reports_);
    excel.OpenTemplateInExcel(kFolder + u8("Счет на оплату.xls"));
    office.configure(saved);

    EXPECT_EQ(messages_, QStringList({u8("Word не установлен."),
                                      u8("Извините, у Вас не установлен Excel. Открытие отчета не возможно.")}));
    EXPECT_EQ(word.handedOver, 0);
    EXPECT_EQ(excel.sheet.handedOver, 0);
    EXPECT_FALSE(office.processAlive());
}
