#include "platform/office/TemplateFile.h"

#include <gtest/gtest.h>

using namespace office;

namespace {

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(TemplateFile, MessagesNameTheTemplateInRussian)
{
    using Reason = UnusableTemplate::Reason;
    const QString file = u8("/дом/Шаблоны документов/upper.XLS");
    EXPECT_EQ(UnusableTemplate(Reason::Empty, file, DocumentKind::Spreadsheet).message(),
              u8("Шаблон \"upper.XLS\" пуст (0 байт): документ из него создать нельзя."));
    EXPECT_EQ(UnusableTemplate(Reason::Damaged, file, DocumentKind::Text).message(),
              u8("Шаблон \"upper.XLS\" повреждён или не является документом Word: документ из него создать нельзя."));
    EXPECT_EQ(UnusableTemplate(Reason::OtherKind, file, DocumentKind::Text, DocumentKind::Spreadsheet).message(),
              u8("Шаблон \"upper.XLS\" не является документом Word: документ из него создать нельзя.\n"
                 "Это таблица: шаблоны таблиц должны иметь расширение .xls или .xlt (строчными буквами)."));
    EXPECT_EQ(UnusableTemplate(Reason::OtherKind, file, DocumentKind::Spreadsheet, DocumentKind::Text).message(),
              u8("Шаблон \"upper.XLS\" не является книгой Excel: документ из него создать нельзя.\n"
                 "Это текстовый документ: такие шаблоны должны иметь расширение .doc, .rtf, .htm или .txt."));
    EXPECT_STREQ(UnusableTemplate(Reason::Empty, file, DocumentKind::Text).what(),
                 UnusableTemplate(Reason::Empty, file, DocumentKind::Text).message().toUtf8().constData());
}
