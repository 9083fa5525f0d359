// What the fillers make of the templates a user may bring: one that gives no
// document is refused with a message that names it and is never changed;
// plain text in a Windows editor's encoding is read and filled; a filled
// document proposes its template program's format when it is first saved.
#include "FillersTest.h"
#include "platform/office/TemplateFixtures.h"

using namespace fillers_test;
using namespace template_fixtures;

class TemplateFilesTest : public FillersTest {};

TEST_F(TemplateFilesTest, AnEmptyDamagedOrOtherKindTemplateIsRefusedByName)
{
    apply({});
    const QString folder = dir_.file(QStringLiteral("Шаблоны документов"));
    for (const UnusableCase& c : writeUnusableTemplates(folder)) {
        const std::string name = c.file.toStdString();
        ASSERT_EQ(IsExcelTemplate(c.file), c.spreadsheetFiller) << name;
        const QByteArray before = digest(c.file);
        office::Office::instance().ensureRunning();
        messages_.clear();
        ReadingWordFiller word(reader());
        ReadingExcelFiller excel(reader());
        excel.setReportsFolder(reports_);
        if (c.spreadsheetFiller)
            excel.OpenTemplateInExcel(c.file);
        else
            word.FillWordTemplate(c.file);
        EXPECT_EQ(messages_, QStringList(c.message())) << name;
        EXPECT_EQ(word.documents, 0) << name << ": a document was handed over";
        EXPECT_EQ(excel.sheet.handedOver, 0) << name;
        EXPECT_FALSE(office::Office::instance().processAlive()) << name << ": the office holds a document";
        EXPECT_EQ(digest(c.file), before) << name;
        EXPECT_TRUE(lockFiles(folder).isEmpty()) << name;
    }
}

TEST_F(TemplateFilesTest, PlainTextTemplatesInUtf8OrWindows1251AreFilled)
{
    apply({});
    const QString memo = u8("СЛУЖЕБНАЯ ЗАПИСКА\r\nОбъект: #ОБЪЕКТ\r\nСоставил: #СМЕТУ СОСТАВИЛ\r\n");
    for (const TextCase& c : writeTextTemplates(dir_.file(QStringLiteral("Шаблоны документов")), memo)) {
        const QByteArray before = digest(c.file);
        ReadingWordFiller filler(reader());
        filler.FillWordTemplate(c.file);
        EXPECT_EQ(filler.text, u8("СЛУЖЕБНАЯ ЗАПИСКА\nОбъект: Склад № 3\nСоставил: Петров П. П.\n")) << c.encoding;
        EXPECT_EQ(digest(c.file), before) << c.encoding;
    }
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
}

TEST_F(TemplateFilesTest, FilledDocumentsProposeTheirTemplatesFormat)
{
    apply({});
    EXPECT_EQ(fillExcel("Счет на оплату.xls").saveFormat, QStringLiteral("MS Excel 97"));
    EXPECT_EQ(fillExcel("Расчет стоимости.xlt").saveFormat, QStringLiteral("MS Excel 97"));
    ReadingWordFiller word(reader());
    word.FillWordTemplate(kFolder + u8("Договор на проектирование.doc"));
    EXPECT_EQ(word.saveFormat, QStringLiteral("MS Word 97"));
}
