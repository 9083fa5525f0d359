#include "platform/office/ExcelApplication.h"
#include "platform/office/SampleFill.h"
#include "platform/office/WordApplication.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

using namespace office;

// The sample templates installed with the program: each opens as a new
// document, shows its keys to the fillers and is left unchanged.
namespace {

const QString kFolder = QStringLiteral(KERBO_PROGRAM_DIR "/Шаблоны документов/");

QByteArray digest(const QString& file)
{
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
    return QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256);
}

struct WordSample {
    const char* file;
    std::vector<const char*> keys;
};

} // namespace

TEST(SampleTemplates, WordTemplatesOpenWithTheirKeys)
{
    const WordSample samples[] = {
        {"Договор на проектирование.doc",
         {"ДОГОВОР № #НОМЕР ДОГОВОРА", "#ф1ДАТА ДОГОВОРА", "действует #ЗАК ДОЛЖНОСТЬ #ЗАК ФИО", "#ЗАК ОСНОВА", "\n#ПОДРЯДЧИК\n",
          "и #Полное наименование#, именуемое", "(смету составил #СМЕТУ СОСТАВИЛ).",
          "#Должность руководителя# #Руководитель# на основании #Действует на основании#", "$ВИД РАБОТ", "«#ОБЪЕКТ»",
          "#АДРЕС ОБЪЕКТА", "#ф2ВСЕГО ПО СМЕТЕ", "#ДОГ.КОЭФФ", "#ИТОГ.ОС", "!Заказчик:", "#?ЗАК ФИО", "#?Руководитель#",
          "ОГРН #ОГРН заказчика#", "Эл. почта: #E-mail заказчика#", "К/с #Корр. счёт#, БИК #БИК#", "Эл. почта: #E-mail#",
          "#ЗАК БИК"}},
        {"Акт сдачи-приемки.rtf",
         {"АКТ № #НОМЕР СМЕТЫ", "#ф1ТЕКУЩАЯ ДАТА", "#ф1ВСЕГО ПО СМЕТЕ", "#ф2СУММА НДС", "#ф1ИТОГ.ПС", "#ф2ДАТА СМЕТЫ",
          "!Заказчик:"}},
        {"Сопроводительное письмо.htm",
         {"Исх. № #НОМЕР СМЕТЫ от #ТЕКУЩАЯ ДАТА", "#ИНФЛ.КОЭФФ", "#ИНФЛ.ОСНОВАНИЕ", "Исп. #СМЕТУ СОСТАВИЛ",
          "тел. #Телефон#, эл. почта #E-mail#"}},
        {"Служебная записка.txt", {"СЛУЖЕБНАЯ ЗАПИСКА", "#ф2ТЕКУЩАЯ ДАТА", "#ВСЕГО БЕЗ НДС", "#НДС%", "#ГОД г."}},
    };
    WordApplication word;
    for (const WordSample& sample : samples) {
        const QString file = kFolder + QString::fromUtf8(sample.file);
        const QByteArray before = digest(file);
        word.documents().add(file);
        const QString text = word.activeDocumentText();
        for (const char* key : sample.keys)
            EXPECT_TRUE(text.contains(QString::fromUtf8(key))) << sample.file << ": " << key;
        EXPECT_GE(word.selection().find().execute({.findText = QStringLiteral("#ОБЪЕКТ"),
                                                   .replaceWith = QStringLiteral("Склад № 3"),
                                                   .matchWholeWord = true,
                                                   .replace = WdReplaceAll}),
                  1)
            << sample.file;
        EXPECT_TRUE(word.activeDocumentText().contains(QStringLiteral("Склад № 3"))) << sample.file;
        word.closeActiveDocument();
        EXPECT_EQ(digest(file), before) << sample.file;
    }
}

TEST(SampleTemplates, InvoiceHasTheContractAndCoefficientRows)
{
    const QString file = kFolder + QStringLiteral("Счет на оплату.xls");
    const QByteArray before = digest(file);
    {
        ExcelApplication excel;
        Workbook& book = excel.workbooks().add(file);
        Worksheet sheet = book.worksheets(1);
        EXPECT_TRUE(sheet.cellText(5, 1).contains(QStringLiteral("#НОМЕР ДОГОВОРА")));
        EXPECT_TRUE(sheet.cellText(5, 1).contains(QStringLiteral("#ДАТА ДОГОВОРА")));
        EXPECT_EQ(sheet.cellText(113, 2), QStringLiteral("Договорный повышающий коэффициент"));
        EXPECT_EQ(sheet.cellText(113, 6), QStringLiteral("#ДОГ.КОЭФФ"));
        EXPECT_EQ(sheet.cellText(25, 6), QStringLiteral("#ВСЕГО ПО СМЕТЕ"));
        EXPECT_EQ(sheet.cellText(8, 2), QStringLiteral("#ИНН# / #КПП#"));
        // Dates stand in cells of their own, where Excel's text marker vanishes.
        EXPECT_EQ(sheet.cellText(4, 6), QStringLiteral("#ТЕКУЩАЯ ДАТА"));
        EXPECT_EQ(excel.cells().replace(QStringLiteral("#ТЕКУЩАЯ ДАТА"), QStringLiteral("'12.12.2026"), XlPart, XlByRows, false), 2);
        EXPECT_EQ(sheet.cellText(4, 6), QStringLiteral("12.12.2026"));
        EXPECT_EQ(sheet.cellText(100, 6), QStringLiteral("12.12.2026"));
        // Row 113 is the only place of the contract coefficient.
        EXPECT_EQ(excel.cells().replace(QStringLiteral("#ДОГ.КОЭФФ"), Replacement(QStringLiteral("0"), 0), XlPart, XlByRows, false), 1);
        EXPECT_EQ(sheet.cellValue(113, 6), 0.0);
    }
    EXPECT_EQ(digest(file), before);
}

TEST(SampleTemplates, CalculationSheetIsATemplate)
{
    const QString file = kFolder + QStringLiteral("Расчет стоимости.xlt");
    ExcelApplication excel;
    Workbook& book = excel.workbooks().add(file);
    Worksheet sheet = book.worksheets(1);
    EXPECT_EQ(sheet.cellText(5, 1), QStringLiteral("Договор № #НОМЕР ДОГОВОРА от #ДАТА ДОГОВОРА"));
    EXPECT_EQ(sheet.cellText(14, 3), QStringLiteral("#ВСЕГО ПО СМЕТЕ"));
    EXPECT_EQ(excel.cells().replace(QStringLiteral("#итог.пс"), QStringLiteral("1234,50"), XlPart, XlByRows, false), 1);
    EXPECT_EQ(sheet.cellText(9, 3), QStringLiteral("1234,50"));
}

// A full fill in the fillers' order meets every key of the samples: each key
// shape (#…, $…, !…:, #…#, #?…#, with dots, a percent sign, inside quotes or
// before punctuation; captions with blanks, a dot, a hyphen or Latin letters)
// is found as a whole word in the word processor and in any part of a cell in
// the spreadsheet, and each caption key takes its own line, not that of a
// caption it begins with. The sample fill gives contractor line i the value
// "значение i" and customer line i "доп. i".
TEST(SampleTemplates, AFullFillLeavesNoKey)
{
    const auto word = wordFill();
    WordApplication application;
    const WordSample words[] = {
        {"Договор на проектирование.doc",
         {"и значение 1, именуемое", "действует значение 13 значение 14 на основании значение 24, с другой",
          "проектирования: значение 16.", "Подрядчик:\nООО «Пожпроект»\n",
          "Юридический адрес: значение 2\n", "Тел. значение 4\n", "ИНН значение 6, КПП значение 7\nОГРН значение 8\n",
          "Р/с значение 10 в значение 9\n", "К/с значение 11, БИК значение 12\n", "Эл. почта: значение 5\n",
          "ОГРН доп. 1\n", "Эл. почта: доп. 2\n", "значение 13\n_______________ Сидоров С.С."}},
        {"Акт сдачи-приемки.rtf", {"представитель Подрядчика (ООО «Пожпроект») — значение 13 значение 14, с другой"}},
        {"Сопроводительное письмо.htm", {"значение 2\nтел. значение 4, эл. почта значение 5"}},
        {"Служебная записка.txt", {}},
    };
    for (const WordSample& sample : words) {
        application.documents().add(kFolder + QString::fromUtf8(sample.file));
        for (const auto& [key, value] : word)
            application.selection().find().execute(
                {.findText = key, .replaceWith = value, .matchWholeWord = true, .replace = WdReplaceAll});
        const QString text = application.activeDocumentText();
        for (const QChar mark : {QLatin1Char('#'), QLatin1Char('$'), QLatin1Char('!')})
            EXPECT_FALSE(text.contains(mark)) << sample.file << ": " << text.toStdString();
        for (const char* part : sample.keys)
            EXPECT_TRUE(text.contains(QString::fromUtf8(part)))
                << sample.file << ": " << part << "\n" << text.toStdString();
        application.closeActiveDocument();
    }

    const auto excel = excelFill();
    ExcelApplication spreadsheet;
    for (const char* name : {"Счет на оплату.xls", "Расчет стоимости.xlt"}) {
        Workbook& book = spreadsheet.workbooks().add(kFolder + QString::fromUtf8(name));
        Worksheet sheet = book.worksheets(1);
        for (const auto& [key, value] : excel)
            spreadsheet.cells().replace(key, value, XlPart, XlByRows, false);
        for (int row = 1; row <= 120; ++row)
            for (int column = 1; column <= 6; ++column)
                EXPECT_FALSE(sheet.cellText(row, column).contains(QLatin1Char('#'))) << name << " " << row << "," << column;
        if (QString::fromUtf8(name).startsWith(QStringLiteral("Счет"))) {
            EXPECT_EQ(sheet.cellText(2, 1), QStringLiteral("Адрес: значение 2, тел. значение 4"));
            EXPECT_EQ(sheet.cellText(8, 2), QStringLiteral("значение 6 / значение 7"));
            EXPECT_EQ(sheet.cellText(12, 2), QStringLiteral("значение 11"));
            EXPECT_EQ(sheet.cellText(31, 2), QStringLiteral("_______________ Сидоров С.С."));
            EXPECT_EQ(sheet.cellText(118, 1), QStringLiteral("Подрядчик: значение 13 _______________ Сидоров С.С."));
        }
        book.close();
    }
}

// A new document proposes the format of its template's program in the
// office's Save dialog (also on its first save): Excel 97 for the
// spreadsheet templates, Word 97 for the word processor's, HTML for a web
// page, as Excel and Word do for a document made from a template.
TEST(SampleTemplates, NewDocumentsProposeTheirTemplatesFormat)
{
    const std::pair<const char*, const char*> words[] = {
        {"Договор на проектирование.doc", "MS Word 97"},
        {"Акт сдачи-приемки.rtf", "MS Word 97"},
        {"Служебная записка.txt", "MS Word 97"},
        {"Сопроводительное письмо.htm", "HTML"},
    };
    WordApplication word;
    for (const auto& [file, format] : words) {
        word.documents().add(kFolder + QString::fromUtf8(file));
        EXPECT_EQ(word.activeDocumentSaveFormat(), QString::fromLatin1(format)) << file;
        word.closeActiveDocument();
    }
    ExcelApplication excel;
    for (const char* file : {"Счет на оплату.xls", "Расчет стоимости.xlt"}) {
        Workbook& book = excel.workbooks().add(kFolder + QString::fromUtf8(file));
        EXPECT_EQ(book.saveFormat(), QStringLiteral("MS Excel 97")) << file;
        book.close();
    }
}
