#pragma once

#include "documents/FillSources.h"

#include <QString>

#include <memory>
#include <optional>

namespace office {
class ExcelApplication;
class Workbook;
class Worksheet;
} // namespace office

namespace documents {

// Fills a new spreadsheet from one of the user's templates: its active sheet
// gets the open estimate's particulars, rows 5 and 113 of the first sheet
// are hidden when the contract number is empty / the contract coefficient is
// not in force, and the workbook is handed to the user, visible and unsaved,
// with the office's save folder set to the reports folder. The template is
// never changed.
class ExcelFiller {
public:
    explicit ExcelFiller(SourcesReader sources = ProgramFillSources);
    virtual ~ExcelFiller();

    // The whole request. Failures are shown in the standard error dialog;
    // a request that ends early then closes its hidden workbook and ends an
    // office left holding nothing.
    void OpenTemplateInExcel(const QString& FileName);
    // Starts (or reuses) the office, hidden. Raises office::OfficeStartError
    // "Извините, у Вас не установлен Excel. Открытие отчета не возможно.".
    bool StartExcel();
    // A new workbook from the template; false when the file does not exist.
    bool OpenExcelTemplate(const QString& FileName, int index);
    // Replaces the keys in the active sheet and hides the fixed rows.
    void ExcelFillKeys(const KeySources& sources);
    // Clears the three references (program exit).
    void XLSReportFinalization();

    // The folder the user's Save dialog opens in and the program's current
    // folder after a request; empty: the configured reports folder.
    void setReportsFolder(const QString& folder) { reportsFolder_ = folder; }
    QString reportsFolder() const;

protected:
    // Just before the workbook is shown (for tests: it can still be read
    // there, also in a display-less run).
    virtual void handingOver(office::ExcelApplication&, office::Workbook&, office::Worksheet&) {}

private:
    void handOver();
    void release();
    SourcesReader sources_;
    QString reportsFolder_;
    std::unique_ptr<office::ExcelApplication> excel_; // the application reference
    office::Workbook* book_ = nullptr;                // the workbook reference (owned by excel_)
    std::unique_ptr<office::Worksheet> sheet_;        // the worksheet reference
};

// The program's filler.
ExcelFiller& XLSReport();

} // namespace documents
