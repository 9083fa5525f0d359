/*
 * Tests two parts of template-file handling that need no running office. The first is how the
 * bytes of a plain-text template choose an encoding and line-break options string, and which paths
 * count as text templates. The second is the Russian messages that an unusable template reports.
 */
#include "platform/office/TemplateFile.h"

#include <gtest/gtest.h>

using namespace office;

namespace {

// Decodes a UTF-8 literal so that Cyrillic test text becomes a QString unchanged.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(TemplateFile, PlainTextIsUtf8WhenValidElseWindows1251)
{
    // The line break comes from the break the bytes use: CRLF, a lone CR, or LF. With no break at
    // all it is LF. Chopping one byte cuts the two-byte UTF-8 form of the last Cyrillic letter,
    // which makes the bytes invalid UTF-8 and moves the case to MS_1251. Empty input gets the
    // UTF-8 default.
    const std::pair<QByteArray, const char*> cases[] = {
        {"#ОБЪЕКТ plain ASCII\n", "UTF8,LF"},
        {u8("#ОБЪЕКТ,\r\nОбъект").toUtf8(), "UTF8,CRLF"},
        {"\xEF\xBB\xBF" + u8("#ОБЪЕКТ с меткой\r").toUtf8(), "UTF8,CR"},
        {"#\xCE\xC1\xDA\xC5\xCA\xD2 \xEF\xF0\xE8\xE2\xE5\xF2\r\n", "MS_1251,CRLF"}, // "#ОБЪЕКТ привет" in Windows-1251
        {u8("обрезано").toUtf8().chopped(1), "MS_1251,LF"},
        {"\xFF\xFE#\0", ""}, // UTF-16: the office reads its byte order mark
        {"", "UTF8,LF"},
    };
    for (const auto& [bytes, options] : cases)
        EXPECT_EQ(textTemplateOptions(bytes), QString::fromLatin1(options)) << bytes.toHex().toStdString();
    // Only the last suffix of the file name counts, and its case is ignored. A ".txt" in the
    // middle of the name or in a folder does not count.
    EXPECT_TRUE(isTextTemplate(u8("/t/Записка.txt")));
    EXPECT_TRUE(isTextTemplate(u8("/t/ЗАПИСКА.TXT")));
    EXPECT_FALSE(isTextTemplate(u8("/t/Записка.txt.doc")));
    EXPECT_FALSE(isTextTemplate(u8("/t/папка.txt/Договор")));
}

TEST(TemplateFile, MessagesNameTheTemplateInRussian)
{
    using Reason = UnusableTemplate::Reason;
    // The messages quote only the file name, with the extension as written, and never the folder.
    const QString file = u8("/дом/Шаблоны документов/upper.XLS");
    EXPECT_EQ(UnusableTemplate(Reason::Empty, file, DocumentKind::Spreadsheet).message(),
              u8("Шаблон \"upper.XLS\" пуст (0 байт): документ из него создать нельзя."));
    EXPECT_EQ(UnusableTemplate(Reason::Damaged, file, DocumentKind::Text).message(),
              u8("Шаблон \"upper.XLS\" повреждён или не является документом Word: документ из него создать нельзя."));
    // Reason::OtherKind with a found kind adds a second line that names that kind and the
    // extensions its templates must have.
    EXPECT_EQ(UnusableTemplate(Reason::OtherKind, file, DocumentKind::Text, DocumentKind::Spreadsheet).message(),
              u8("Шаблон \"upper.XLS\" не является документом Word: документ из него создать нельзя.\n"
                 "Это таблица: шаблоны таблиц должны иметь расширение .xls или .xlt (строчными буквами)."));
    EXPECT_EQ(UnusableTemplate(Reason::OtherKind, file, DocumentKind::Spreadsheet, DocumentKind::Text).message(),
              u8("Шаблон \"upper.XLS\" не является книгой Excel: документ из него создать нельзя.\n"
                 "Это текстовый документ: такие шаблоны должны иметь расширение .doc, .rtf, .htm или .txt."));
    // what() gives the UTF-8 bytes of message().
    EXPECT_STREQ(UnusableTemplate(Reason::Empty, file, DocumentKind::Text).what(),
                 UnusableTemplate(Reason::Empty, file, DocumentKind::Text).message().toUtf8().constData());
}
