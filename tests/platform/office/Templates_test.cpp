#include "platform/office/ExcelApplication.h"
#include "platform/office/Office.h"
#include "platform/office/TemplateFixtures.h"
#include "platform/office/WordApplication.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace office;
using namespace template_fixtures;

// A template that gives no new document of its filler's kind is refused with
// its reason, the office keeps nothing of it, and the file is never touched:
// the same bytes, no lock file beside it.
TEST(Templates, ThoseGivingNoNewDocumentAreRefusedAndLeftUnchanged)
{
    QTemporaryDir folder;
    for (const UnusableCase& c : writeUnusableTemplates(folder.path())) {
        const QByteArray before = digest(c.file);
        const std::string name = c.file.toStdString();
        try {
            if (c.spreadsheetFiller) {
                ExcelApplication excel;
                excel.workbooks().add(c.file);
                ADD_FAILURE() << name << ": opened";
            } else {
                WordApplication word;
                word.documents().add(c.file);
                ADD_FAILURE() << name << ": opened";
            }
        } catch (const UnusableTemplate& error) {
            EXPECT_EQ(error.reason(), c.reason) << name;
            EXPECT_EQ(error.message(), c.message()) << name;
        }
        EXPECT_EQ(digest(c.file), before) << name;
        EXPECT_TRUE(lockFiles(folder.path()).isEmpty()) << name << ": " << lockFiles(folder.path()).join(u' ').toStdString();
    }
    // Nothing refused stayed open in the office.
    Office::instance().endIfIdle();
    EXPECT_FALSE(Office::instance().processAlive());
}

// A ".txt" template is read as UTF-8 when it is valid UTF-8, otherwise as
// Windows-1251; a UTF-16 one by its byte order mark.
TEST(Templates, TextTemplatesInTheirOwnEncoding)
{
    QTemporaryDir folder;
    const QString memo = QStringLiteral("СЛУЖЕБНАЯ ЗАПИСКА № 1\r\nОбъект: #ОБЪЕКТ, ёлка\r\n");
    WordApplication word;
    for (const TextCase& c : writeTextTemplates(folder.path(), memo)) {
        const QByteArray before = digest(c.file);
        word.documents().add(c.file);
        EXPECT_EQ(word.activeDocumentText(), QStringLiteral("СЛУЖЕБНАЯ ЗАПИСКА № 1\nОбъект: #ОБЪЕКТ, ёлка\n")) << c.encoding;
        EXPECT_EQ(word.selection().find().execute({.findText = QStringLiteral("#ОБЪЕКТ"),
                                                   .replaceWith = QStringLiteral("Склад № 3"),
                                                   .matchWholeWord = true,
                                                   .replace = WdReplaceAll}),
                  1)
            << c.encoding;
        EXPECT_TRUE(word.activeDocumentText().contains(QStringLiteral("Объект: Склад № 3, ёлка"))) << c.encoding;
        word.closeActiveDocument();
        EXPECT_EQ(digest(c.file), before) << c.encoding;
    }
}
