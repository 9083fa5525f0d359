#pragma once

// The fillers' tests on one headless office for the whole program: a real
// project database, fillers that read the document as it is handed over,
// and the standard error dialog's messages.

#include "documents/ExcelFiller.h"
#include "documents/KeyValues.h"
#include "documents/UserTemplates.h"
#include "documents/WordFiller.h"
#include "platform/format/FormatSettings.h"
#include "platform/office/ExcelApplication.h"
#include "platform/office/Office.h"
#include "platform/office/OfficeError.h"
#include "platform/office/WordApplication.h"
#include "platform/widgets/Application.h"
#include "SampleProject.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <csignal>
#include <optional>

namespace fillers_test {

using namespace documents;

inline const QString kFolder = QStringLiteral(KERBO_PROGRAM_DIR "/Шаблоны документов/");
inline QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

using testing_support::ProjectParts;

// The word processor's document as it is handed over.
class ReadingWordFiller : public WordFiller {
public:
    using WordFiller::WordFiller;
    QString text;
    QString saveFormat;
    int documents = 0;
    int handedOver = 0;

protected:
    void handingOver(office::WordApplication& word) override
    {
        documents = word.documents().count();
        try {
            text = word.activeDocumentText();
            saveFormat = word.activeDocumentSaveFormat();
        } catch (const office::OfficeError&) {
            // no document to read
        }
        ++handedOver;
    }
};

// The spreadsheet as it is handed over: the first sheet's cells, the fixed
// rows and the final settings.
struct FilledSheet {
    static constexpr int kRows = 120;
    static constexpr int kColumns = 6;
    // The samples leave rows 36 to 99 empty (the invoice's second page starts at 100).
    static bool used(int row) { return row <= 35 || row >= 99; }
    QString cells[kRows + 1][kColumns + 1];
    bool isText[kRows + 1][kColumns + 1] = {};
    double values[kRows + 1][kColumns + 1] = {};
    double f113 = -1;
    bool row5Hidden = false;
    bool row113Hidden = false;
    bool centred = false;
    bool automatic = false;
    QString saveFolder;
    QString saveFormat;
    int handedOver = 0;

    QString all() const
    {
        QStringList out;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c)
                if (!cells[r][c].isEmpty())
                    out << cells[r][c];
        return out.join(u'\n');
    }
    // The first cell that shows exactly this text, or none.
    std::optional<std::pair<int, int>> find(const QString& text) const
    {
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c)
                if (cells[r][c] == text)
                    return std::pair{r, c};
        return std::nullopt;
    }
};

class ReadingExcelFiller : public ExcelFiller {
public:
    using ExcelFiller::ExcelFiller;
    FilledSheet sheet;
    QString copyTo; // where the user's Save as Excel 97 would put the workbook; empty: not saved

protected:
    void handingOver(office::ExcelApplication& excel, office::Workbook& book, office::Worksheet& first) override
    {
        for (int r = 1; r <= FilledSheet::kRows; ++r)
            for (int c = 1; c <= FilledSheet::kColumns && FilledSheet::used(r); ++c) {
                sheet.cells[r][c] = first.cellText(r, c);
                sheet.isText[r][c] = first.cellIsText(r, c);
                sheet.values[r][c] = first.cellValue(r, c);
            }
        sheet.f113 = first.cellValue(113, 6);
        sheet.row5Hidden = first.rows(5).hidden();
        sheet.row113Hidden = first.rows(113).hidden();
        sheet.centred = first.pageSetup().centerHorizontally();
        sheet.automatic = book.automaticCalculation();
        sheet.saveFolder = excel.defaultFilePath();
        sheet.saveFormat = book.saveFormat();
        if (!copyTo.isEmpty())
            book.saveCopyAs(copyTo);
        ++sheet.handedOver;
    }
};

inline QString templateText(const QString& file)
{
    office::WordApplication word;
    word.documents().add(file);
    return word.activeDocumentText();
}

class FillersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = format::settings();
        testing_support::UseProgramFormatSettings();
        savedFolder_ = QDir::currentPath();
        widgets::Application::setErrorReporter([this](const QString& message) {
            messages_ << message;
            officeAliveAtMessage_ = office::Office::instance().processAlive();
        });

        ASSERT_TRUE(QDir().mkpath(dir_.file(QStringLiteral("Отчеты"))));
        reports_ = dir_.file(QStringLiteral("Отчеты"));
    }

    void TearDown() override
    {
        widgets::Application::setErrorReporter({});
        QDir::setCurrent(savedFolder_);
        format::settings() = saved_;
    }

    void apply(const ProjectParts& parts)
    {
        project_.apply(parts);
        sources_ = project_.sources();
    }

    // The estimate for an installed sample customer and contractor.
    void applyInstalledParties(int customer, int contractor)
    {
        project_.apply({});
        project_.useInstalledParties(customer, contractor);
        sources_ = project_.sources();
    }

    SourcesReader reader()
    {
        return [this] {
            ++sourceReads_;
            return sources_;
        };
    }

    QString fillWord(const char* name)
    {
        ReadingWordFiller filler(reader());
        filler.FillWordTemplate(kFolder + u8(name));
        EXPECT_EQ(filler.handedOver, 1) << name;
        return filler.text;
    }

    FilledSheet fillExcel(const char* name)
    {
        ReadingExcelFiller filler(reader());
        filler.setReportsFolder(reports_);
        filler.OpenTemplateInExcel(kFolder + u8(name));
        EXPECT_EQ(filler.sheet.handedOver, 1) << name;
        return filler.sheet;
    }

    // Every step's key is gone from the filled text, and where the template
    // has the key, the value is there (Excel shows a leading apostrophe only
    // inside a longer text, and a number as the text it was given).
    void expectEveryStepDone(Filler filler, const QString& before, const QString& after, const char* name)
    {
        const std::vector<FillStep> steps = BuildFillSteps(filler, sources_);
        for (const FillStep& step : steps) {
            if (step.key.isEmpty())
                continue;
            EXPECT_FALSE(after.contains(step.key, Qt::CaseInsensitive)) << name << ": " << step.key.toStdString();
            if (!before.contains(step.key, Qt::CaseInsensitive) || step.text.isEmpty())
                continue;
            const QString shown = step.text.startsWith(u'\'') ? step.text.mid(1) : step.text;
            EXPECT_TRUE(after.contains(shown)) << name << ": " << step.key.toStdString() << " -> " << shown.toStdString();
        }
    }

    format::Settings saved_;
    QString savedFolder_;
    testing_support::TempDir dir_;
    QString reports_;
    testing_support::SampleProject project_;
    KeySources sources_;
    int sourceReads_ = 0;
    QStringList messages_;
    bool officeAliveAtMessage_ = false;
};

inline QString sheetTemplateText(const QString& file)
{
    office::ExcelApplication excel;
    office::Worksheet sheet = excel.workbooks().add(file).worksheets(1);
    QStringList out;
    for (int r = 1; r <= FilledSheet::kRows; ++r)
        for (int c = 1; c <= FilledSheet::kColumns && FilledSheet::used(r); ++c)
            out << sheet.cellText(r, c);
    return out.join(u'\n');
}

} // namespace fillers_test
