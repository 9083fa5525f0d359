/*
 * Tests WordApplication against the keys.fodt test document. Replace-all through the selection's
 * Find must match whole words in any case. A label key with an empty value must delete the label.
 * The template file must stay byte-identical after two documents made from it are edited and the
 * application is destroyed. A missing template, or a find with no document open, must raise
 * OfficeError.
 */
#include "platform/office/OfficeError.h"
#include "platform/office/WordApplication.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace office;

namespace {

const QString kTemplate = QStringLiteral(KERBO_OFFICE_TEST_DATA "/keys.fodt");

// Each call resets the wrap to WdFindContinue, so the search wraps past the end and covers the
// whole document whatever the selection is. It returns the number of replacements.
int replaceAll(WordApplication& word, const QString& key, const QString& value)
{
    Find& find = word.selection().find();
    find.setWrap(WdFindContinue);
    return find.execute({.findText = key, .replaceWith = value, .matchWholeWord = true, .matchWildcards = false,
                         .matchAllWordForms = false, .replace = WdReplaceAll});
}

} // namespace

TEST(WordApplication, ReplacesWholeWordsInAnyCase)
{
    WordApplication word;
    // This turns off alert dialogs so that no dialog can stop the test.
    word.setDisplayAlerts(0);
    word.documents().add(kTemplate);
    word.selection().find().clearFormatting();

    struct Case {
        const char* key;
        const char* value;
        int count;
    };
    // #ЗАКАЗЧИКА and X#ЗАКАЗЧИК are other words; #заказчик is the key in another case.
    // A caption key ends in "#", so it does not find a longer caption it begins with.
    const Case cases[] = {
        {"#ЗАКАЗЧИК", "ООО «Ромашка»", 2},
        {"#?ЗАК ФИО", "Иванов И.И.", 1},
        {"#ЗАК ФИО", "Иванов Иван Иванович", 1},
        {"!Заказчик:", "Заказчик:", 1},
        {"#НОМЕР ДОГОВОРА", "17/24", 1},
        {"#СУММА НДС", "234,5", 1},
        {"#ИНН#", "7701234567", 1},
        {"#Корр. счёт#", "30101810100000000004", 1},
        {"#E-mail#", "zvezda@example.ru", 1},
        {"#ОГРН#", "1027700000002", 1},
        {"#ОГРН заказчика#", "1026900000001", 1},
        {"##СТРОКА1#", "первая", 1},
        {"#?#СТРОКА1#", "Петров П.П.", 1},
        {"#НЕТ ТАКОГО", "x", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replaceAll(word, QString::fromUtf8(c.key), QString::fromUtf8(c.value)), c.count) << c.key;

    const QString text = word.activeDocumentText();
    // Both "Иванов" values appear, so "#?ЗАК ФИО" and "#ЗАК ФИО" each replaced only their own key.
    EXPECT_TRUE(text.contains(QStringLiteral("Заказчик: ООО «Ромашка», директор Иванов Иван Иванович (Иванов И.И.)."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nЗаказчик: подпись"))) << text.toStdString();
    // "#ДАТА ДОГОВОРА" is not in the case list, so it must survive untouched.
    EXPECT_TRUE(text.contains(QStringLiteral("Договор № 17/24 от #ДАТА ДОГОВОРА."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Не ключи: #ЗАКАЗЧИКА и X#ЗАКАЗЧИК."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Строчными: ООО «Ромашка»"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("234,5"))) << "table cells are searched too";
    // "#КПП#" and "##СТРОКА10#" remain, because "#ИНН#" and "##СТРОКА1#" do not match them.
    EXPECT_TRUE(text.contains(QStringLiteral("ИНН 7701234567, КПП #КПП#; строки первая и ##СТРОКА10#, ФИО Петров П.П.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(
        QStringLiteral("К/с 30101810100000000004, почта zvezda@example.ru, #E-mail заказчика#; ОГРН 1027700000002 и 1026900000001.")))
        << text.toStdString();
    word.closeActiveDocument();
    // Closing the only document leaves the collection empty.
    EXPECT_EQ(word.documents().count(), 0);
}

TEST(WordApplication, UpperCaseLabelMarkRemovesTheLabelInAnyCase)
{
    WordApplication word;
    word.documents().add(kTemplate);
    // The key is written in upper case, yet it deletes the mixed-case label. The blank before
    // "подпись" stays because only the key itself is replaced.
    EXPECT_EQ(replaceAll(word, QStringLiteral("!ЗАКАЗЧИК:"), QString()), 1);
    EXPECT_TRUE(word.activeDocumentText().contains(QStringLiteral("\n подпись")));
}

TEST(WordApplication, TemplateStaysUnchangedAndDocumentsCloseWithTheApplication)
{
    QFile file(kTemplate);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    {
        WordApplication word;
        word.documents().add(kTemplate);
        // Two documents are made from the same file, and both stay open until the application is
        // destroyed at the closing brace.
        word.documents().add(kTemplate);
        EXPECT_EQ(word.documents().count(), 2);
        replaceAll(word, QStringLiteral("#ЗАКАЗЧИК"), QStringLiteral("изменено"));
        word.setVisible(true); // no display: nothing is shown or handed over
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is read again after the application is gone, so any write made on shutdown would
    // show up here.
    EXPECT_EQ(file.readAll(), before);
}

TEST(WordApplication, MissingOrUnreadableTemplateIsAnOfficeError)
{
    WordApplication word;
    EXPECT_THROW(word.documents().add(QStringLiteral("/no/such/template.doc")), OfficeError);
    // The failed add leaves no active document, so the find has nothing to search and throws.
    EXPECT_THROW(replaceAll(word, QStringLiteral("#ГОД"), QStringLiteral("2024")), OfficeError);
}
