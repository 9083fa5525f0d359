/*
 * Builds the estimate report: the calculation is refreshed and the template loaded, then the
 * template is filled in three passes while the gauge is shown, saved and opened. Each failure
 * shows its own message and returns an empty path, except a failure to open, which still returns
 * the written path.
 */
#include "documents/EstimateReport.h"

#include "core/EstimateCalculation.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "core/ProjectFiles.h"
#include "core/RecalcTabs.h"
#include "core/TDM.h"
#include "documents/ReportFiles.h"
#include "documents/TxlsReportII.h"

#include <QDateTime>
#include <QWidget>

#include <exception>
#include <memory>

namespace {

const QString kAbsentRow = QStringLiteral("Отсутствует");

int estimateNumber()
{
    try {
        const db::Field& number = DM->P.fieldByName(QStringLiteral("Номер"));
        return EstimateNumber(number.isNull() ? QString() : number.asString());
    } catch (const std::exception&) {
        // A missing or unreadable number field falls back to estimate number 1.
        return 1;
    }
}

QString errorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        // Exceptions not derived from std::exception are shown as a question mark.
        return QStringLiteral("?");
    }
}

// Hides the gauge however the report ends.
class GaugeShown {
public:
    GaugeShown() { InstalledProjectView().showProgress(0); }
    ~GaugeShown() { InstalledProjectView().hideProgress(); }
    GaugeShown(const GaugeShown&) = delete;
    GaugeShown& operator=(const GaugeShown&) = delete;
};

} // namespace

QString MakeEstimateReport(QWidget* owner)
{
    RecalcTabs(0, true);
    const QString templatePath = paths().BasesPath + QStringLiteral("new.xls");
    auto writer = std::make_unique<TxlsReportII>(owner);
    if (!writer->LoadTemplate(templatePath)) {
        ShowMessage(QStringLiteral("Не могу загрузить файл шаблона, возможно он повреждён ") + templatePath);
        return {};
    }
    const QString target = PrepareReportTarget(paths().TEMPPath, estimateNumber(), QDateTime::currentDateTime());

    // The gauge appears only once the template has loaded, and its destructor hides it on every
    // return and exception below.
    GaugeShown gauge;
    ProjectView& view = InstalledProjectView();
    try {
        writer->fillTemplate_with_MainTables();
        writer->fillTemplate_with_Keys();
        writer->fillTemplate_with_Figures(StoredEstimate());
        view.setProgress(90);
        writer->Hide_NullRows(kAbsentRow, 1, 12, 400);
        writer->FitRowHeights();
        view.setProgress(100);
    } catch (...) {
        // Any fill failure ends the report before a file is written.
        ShowMessage(kReportFillFailed + errorText(std::current_exception()));
        return {};
    }
    try {
        // A write that fails returns false; what leaves it is a failure to open.
        if (!writer->SaveResults(target, true)) {
            ShowMessage(QStringLiteral("cant save ") + target + u'\n' + writer->lastError());
            return {};
        }
    } catch (...) {
        // The file exists at this point, so its path is still returned.
        ShowMessage(kReportOpenFailed.arg(target, errorText(std::current_exception())));
    }
    return target;
}
