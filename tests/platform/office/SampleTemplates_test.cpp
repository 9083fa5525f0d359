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
         {"ДОГОВОР № #НОМЕР ДОГОВОРА", "#ф1ДАТА ДОГОВОРА", "в лице #ЗАК ДОЛЖНОСТЬ #ЗАК ФИО", "#ЗАК ОСНОВА", "#ПОДРЯДЧИК",
          "#ПОДР ДОЛЖНОСТЬ# #ПОДР ФИО#", "$ВИД РАБОТ", "«#ОБЪЕКТ»", "#АДРЕС ОБЪЕКТА", "#ф2ВСЕГО ПО СМЕТЕ", "#ДОГ.КОЭФФ", "#ИТОГ.ОС",
          "!Заказчик:", "#?ЗАК ФИО", "#?ПОДР ФИО#", "#ЗАК ОГРН#", "#ЗАК БИК"}},
        {"Акт сдачи-приемки.rtf",
         {"АКТ № #НОМЕР СМЕТЫ", "#ф1ТЕКУЩАЯ ДАТА", "#ф1ВСЕГО ПО СМЕТЕ", "#ф2СУММА НДС", "#ф1ИТОГ.ПС", "#ф2ДАТА СМЕТЫ",
          "!Заказчик:"}},
        {"Сопроводительное письмо.htm", {"Исх. № #НОМЕР СМЕТЫ от #ТЕКУЩАЯ ДАТА", "#ИНФЛ.КОЭФФ", "#ИНФЛ.ОСНОВАНИЕ", "Исп. #СМЕТУ СОСТАВИЛ"}},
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
        EXPECT_EQ(sheet.cellText(8, 2), QStringLiteral("#ПОДР ИНН# / #ПОДР КПП#"));
        // Dates stand in cells of their own, where Excel's text marker vanishes.
        EXPECT_EQ(sheet.cellText(4, 6), QStringLiteral("#ТЕКУЩАЯ ДАТА"));
        EXPECT_EQ(excel.cells().replace(QStringLiteral("#ТЕКУЩАЯ ДАТА"), QStringLiteral("'12.12.2026"), XlPart, XlByRows, false), 2);
        EXPECT_EQ(sheet.cellText(4, 6), QStringLiteral("12.12.2026"));
        EXPECT_EQ(sheet.cellText(100, 6), QStringLiteral("12.12.2026"));
        // Row 113 is the only place of the contract coefficient.
        EXPECT_EQ(excel.cells().replace(QStringLiteral("#ДОГ.КОЭФФ"), QVariant(0), XlPart, XlByRows, false), 1);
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
// before punctuation) is found as a whole word in the word processor.
TEST(SampleTemplates, AFullFillLeavesNoKey)
{
    const auto word = wordFill();
    WordApplication application;
    for (const char* name : {"Договор на проектирование.doc", "Акт сдачи-приемки.rtf", "Сопроводительное письмо.htm",
                             "Служебная записка.txt"}) {
        application.documents().add(kFolder + QString::fromUtf8(name));
        for (const auto& [key, value] : word)
            application.selection().find().execute(
                {.findText = key, .replaceWith = value, .matchWholeWord = true, .replace = WdReplaceAll});
        const QString text = application.activeDocumentText();
        for (const QChar mark : {QLatin1Char('#'), QLatin1Char('$'), QLatin1Char('!')})
            EXPECT_FALSE(text.contains(mark)) << name << ": " << text.toStdString();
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
        book.close();
    }
}
