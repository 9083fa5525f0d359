#pragma once

#include "documents/FillSources.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace office {
class ExcelApplication;
class OfficeTask;
class Workbook;
class Worksheet;
} // namespace office

namespace documents {

struct FillStep;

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

    // The whole request, its office work off the calling thread (see
    // RunTemplateRequest). Failures are shown in the standard error dialog (an
    // office that went away or did not answer in Russian); a request that
    // ends early closes its hidden workbook and ends an office left holding
    // nothing. A cancelled request leaves no workbook and no message.
    void OpenTemplateInExcel(const QString& FileName);
    // Starts (or reuses) the office, hidden. Raises office::OfficeStartError
    // "Извините, у Вас не установлен Excel. Открытие отчета не возможно.".
    bool StartExcel();
    // A new workbook from the template; false when the file does not exist.
    bool OpenExcelTemplate(const QString& FileName, int index);
    // Replaces the keys in the active sheet and hides the fixed rows, one
    // step of the task each.
    void ExcelFillKeys(office::OfficeTask& task, const std::vector<FillStep>& steps);
    // Clears the three references (program exit).
    void XLSReportFinalization();

    // The folder the user's Save dialog opens in and the program's current
    // folder after a request; empty: the configured reports folder.
    void setReportsFolder(const QString& folder) { reportsFolder_ = folder; }
    QString reportsFolder() const;

protected:
    // Just before the workbook is shown, on the request's thread (for tests:
    // it can still be read there, also in a display-less run).
    virtual void handingOver(office::ExcelApplication&, office::Workbook&, office::Worksheet&) {}

private:
    // The office work of a request.
    void fill(office::OfficeTask& task, const QString& FileName);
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
