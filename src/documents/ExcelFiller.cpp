#include "documents/ExcelFiller.h"

#include "core/Paths.h"
#include "documents/KeyValues.h"
#include "documents/OfficeRequests.h"
#include "platform/db/Abort.h"
#include "platform/office/ExcelApplication.h"
#include "platform/office/OfficeError.h"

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
    // An early end leaves no hidden workbook that the user could neither see
    // nor close: after the message (if any) the references go, which closes
    // the unshown workbook, and an office holding nothing else is ended.
    const auto endEarly = [this] {
        release();
        EndOfficeIfIdle();
    };
    try {
        const KeySources sources = sources_();
        StartExcel();
        if (!OpenExcelTemplate(FileName, 1)) {
            endEarly();
            return;
        }
        try {
            excel_->setDefaultFilePath(reportsFolder());
        } catch (const office::OfficeError&) {
            // the user's Save dialog then opens elsewhere
        }
        if (!QDir::setCurrent(reportsFolder()))
            throw std::runtime_error(folderError(reportsFolder()).toStdString());
        ExcelFillKeys(sources);
        try {
            sheet_->pageSetup().setCenterHorizontally(true);
        } catch (const office::OfficeError&) {
            // printed as the template says
        }
        handOver();
    } catch (const db::Abort&) {
        endEarly();
        throw;
    } catch (const std::exception& error) {
        ReportRequestError(QString::fromUtf8(error.what()));
        endEarly();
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

void ExcelFiller::ExcelFillKeys(const KeySources& sources)
{
    for (const FillStep& step : BuildFillSteps(Filler::Excel, sources)) {
        if (!step.key.isEmpty()) {
            excel_->cells().replace(step.key, step.number ? QVariant(*step.number) : QVariant(step.text), office::XlPart,
                                    office::XlByRows, false);
        }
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
