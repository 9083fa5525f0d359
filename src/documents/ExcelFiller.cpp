#include "documents/ExcelFiller.h"

#include "core/Paths.h"
#include "documents/KeyValues.h"
#include "documents/OfficeRequests.h"
#include "platform/office/ExcelApplication.h"
#include "platform/office/OfficeError.h"
#include "platform/office/OfficeTask.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace documents {

namespace {

const QString kExcelMissing = QStringLiteral("Извините, у Вас не установлен Excel. Открытие отчета не возможно.");

QString folderError(const QString& folder)
{
    return QStringLiteral("Ошибка ввода-вывода: папку отчетов \"%1\" нельзя сделать текущей.").arg(QDir::toNativeSeparators(folder));
}

// A call whose refusal the request goes on without; an office that went
// away (or did not answer) still ends the request.
template <class Call>
void ignoringRefusal(Call&& call)
{
    try {
        call();
    } catch (const office::OfficeGoneError&) {
        throw;
    } catch (const office::OfficeError&) {
    }
}

// The figures are written with a decimal comma whatever the desktop's
// locale, and a number cell shows them so, as a Russian number format.
office::Replacement replacementOf(const FillStep& step)
{
    if (!step.number)
        return office::Replacement(step.text);
    return office::Replacement(step.text, *step.number, step.numberFormat, QLocale(QLocale::Russian, QLocale::Russia));
}

} // namespace

ExcelFiller::ExcelFiller(SourcesReader sources)
    : sources_(std::move(sources))
{
}

ExcelFiller::~ExcelFiller() = default;

QString ExcelFiller::reportsFolder() const
{
    return reportsFolder_.isEmpty() ? paths().Reports : reportsFolder_;
}

void ExcelFiller::OpenTemplateInExcel(const QString& FileName)
{
    RunTemplateRequest(FileName, [&](office::OfficeTask& task) { fill(task, FileName); });
}

void ExcelFiller::fill(office::OfficeTask& task, const QString& FileName)
{
    // The pending edits posted, on the program's thread.
    const KeySources sources = task.inCallerThread(sources_);
    // An early end leaves no hidden workbook that the user could neither see
    // nor close: the references go, which closes the unshown workbook, and
    // an office holding nothing else is ended (after the message, if any).
    try {
        StartExcel();
        task.throwIfCancelled(); // before the workbook is made
        if (!OpenExcelTemplate(FileName, 1)) {
            release();
            EndOfficeIfIdle();
            return;
        }
        // Refused, the user's Save dialog opens elsewhere.
        ignoringRefusal([&] { excel_->setDefaultFilePath(reportsFolder()); });
        const std::vector<FillStep> steps = task.inCallerThread([&] {
            if (!QDir::setCurrent(reportsFolder()))
                throw std::runtime_error(folderError(reportsFolder()).toStdString());
            return BuildFillSteps(Filler::Excel, sources);
        });
        ExcelFillKeys(task, steps);
        // Refused, it prints as the template says.
        ignoringRefusal([&] { sheet_->pageSetup().setCenterHorizontally(true); });
        handOver();
    } catch (...) {
        release();
        throw;
    }
}

void ExcelFiller::handOver()
{
    excel_->setDisplayAlerts(true);
    excel_->setUserControl(true);
    excel_->setScreenUpdating(true);
    excel_->setCalculation(office::XlCalculationManual);
    excel_->setCalculation(office::XlCalculationAutomatic);
    excel_->setEnableSound(true);
    excel_->setInteractive(true);
    excel_->setEnableEvents(true);
    handingOver(*excel_, *book_, *sheet_);
    excel_->setVisible(true);
    release();
}

void ExcelFiller::release()
{
    sheet_.reset();
    book_ = nullptr;
    excel_.reset();
}

bool ExcelFiller::StartExcel()
{
    excel_.reset();
    try {
        excel_ = std::make_unique<office::ExcelApplication>();
        NoteOfficeUsed();
        excel_->setVisible(false);
    } catch (const office::OfficeGoneError&) {
        throw; // it runs but does not answer
    } catch (const office::OfficeError&) {
        throw office::OfficeStartError(kExcelMissing);
    }
    return true;
}

bool ExcelFiller::OpenExcelTemplate(const QString& FileName, int index)
{
    if (!QFileInfo::exists(FileName))
        return false;
    book_ = &excel_->workbooks().add(FileName);
    sheet_ = std::make_unique<office::Worksheet>(book_->worksheets(index));
    excel_->setDisplayAlerts(false);
    return true;
}

void ExcelFiller::ExcelFillKeys(office::OfficeTask& task, const std::vector<FillStep>& steps)
{
    for (std::size_t i = 0; i < steps.size(); ++i) {
        task.step(static_cast<int>(i), static_cast<int>(steps.size()));
        const FillStep& step = steps[i];
        if (!step.key.isEmpty())
            excel_->cells().replace(step.key, replacementOf(step), office::XlPart, office::XlByRows, false);
        if (step.hideRow)
            sheet_->rows(step.hideRow).entireRow().setHidden(true);
    }
}

void ExcelFiller::XLSReportFinalization()
{
    release();
}

ExcelFiller& XLSReport()
{
    static ExcelFiller filler;
    return filler;
}

} // namespace documents
