// Filling the estimate workbook: the chapters as the frames show them, then
// the particulars in place of the workbook's template keys.

#include "documents/TxlsReportII.h"

#include "chapters/ChapterCells.h"
#include "chapters/ChapterFrame.h"
#include "chapters/ChapterFrames.h"
#include "core/ChapterTables.h"
#include "core/ProjectFiles.h"
#include "core/TDM.h"
#include "documents/KeySources.h"
#include "documents/KeyValues.h"
#include "platform/format/FormatSettings.h"
#include "platform/format/NumberText.h"
#include "platform/sheet/search/TextSearch.h"

#include <array>
#include <stdexcept>

namespace {

const QString kVatKey = QStringLiteral("#НДС%");
const QString kContractKey = QStringLiteral("#ДОГ.КОЭФФ");

// The totals' cells of the estimate template and the figures they show.
const std::pair<QString, Money EstimateFigures::*> kTotalCells[] = {
    {QStringLiteral("F298"), &EstimateFigures::EstimateSum},
    {QStringLiteral("F302"), &EstimateFigures::EstimateWithCoefficient},
    {QStringLiteral("F303"), &EstimateFigures::EstimateVat},
    {QStringLiteral("F304"), &EstimateFigures::EstimateTotal},
};

// The gauge before each chapter; 0 leaves it as it is.
constexpr std::array<int, 9> kGaugeBefore = {10, 20, 30, 40, 40, 0, 50, 50, 0};

// The frames write into the estimate workbook through the writer: always
// (no calculation lock), zeroing the cells the report empties first, and
// without recalculating between entries.
class EstimateCells : public ChapterCells {
public:
    explicit EstimateCells(TxlsReportII& writer)
        : writer_(writer)
    {
    }
    void WriteChCell(bool Ch, const QString& place, double ifTrue, double ifFalse) override
    {
        writer_.WriteChCell(Ch, place, ifTrue, ifFalse);
    }
    sheet::Sheet& firstSheet() override { return writer_.xlsWriter.sheet(0); }
    bool zeroesBeforeValue() const override { return true; }

private:
    TxlsReportII& writer_;
};

double quantityOf(int n)
{
    return DM->FieldVal.fieldByName(QStringLiteral("FieldVal%1").arg(n)).asFloat();
}

// Ticked as the main window shows it (its stored field when no window
// says), with a quantity above 0 (null reads 0).
bool chapterActive(int n)
{
    bool on = false;
    if (const std::optional<bool> shown = InstalledProjectView().chapterSwitch(n))
        on = *shown;
    else if (!DM->TCh.isEmpty())
        on = DM->TCh.fieldByName(QStringLiteral("En%1").arg(n)).asBoolean();
    return on && quantityOf(n) > 0;
}

QString fieldText(const QString& name)
{
    const db::Field& field = DM->P.fieldByName(name);
    return field.isNull() ? QString() : field.asString();
}

// The contract coefficient as a formula text in the process-wide notation;
// "0" while its switch is off or when it cannot be read.
QString contractCoefficientFormula()
{
    QString text = QStringLiteral("0");
    try {
        text = format::floatToStr(DM->P.fieldByName(QStringLiteral("Договорный коэфф")).asFloat());
    } catch (const std::exception&) {
    }
    if (!DM->P.fieldByName(QStringLiteral("Договорный коэфф вкл")).asBoolean())
        text = QStringLiteral("0");
    return text;
}

// The number format that shows a rate with the decimals of its text, the
// percent sign after it ("12,5" → 0.0%), as the window shows the rate.
QString percentFormatOf(const QString& rate)
{
    const qsizetype separator = rate.indexOf(format::settings().decimalSeparator);
    const qsizetype decimals = separator < 0 ? 0 : rate.size() - separator - 1;
    return decimals > 0 ? QStringLiteral("0.%1%").arg(QString(decimals, u'0')) : QStringLiteral("0%");
}

} // namespace

void TxlsReportII::fillTemplate_with_MainTables()
{
    ProjectView& view = InstalledProjectView();
    EstimateCells cells(*this);
    for (int n = 1; n <= 9; ++n) {
        if (const int gauge = kGaugeBefore[static_cast<std::size_t>(n - 1)])
            view.setProgress(gauge);
        if (!chapterActive(n)) {
            HideInactiveTable(n);
            continue;
        }
        first().setNumber(chapters::chapterTable(n).quantityCell, quantityOf(n));
        const ChapterFrame* frame = ChapterFrameOf(n);
        if (!frame)
            throw std::runtime_error("chapter frame " + std::to_string(n) + " does not exist");
        frame->WriteEntries(cells);
    }

    sheet::ViewSettings& v = first().view();
    const sheet::CellAddress b2{1, 1};
    v.activeCell = b2;
    v.currentRange = sheet::CellRange{b2, b2};
    v.selection = {v.currentRange};
    v.firstVisibleRow = v.paneFirstVisibleRow = 1;
    v.firstVisibleCol = v.paneFirstVisibleCol = 1;
    // The estimate prints alone: the sheets its formulas read stay in the
    // workbook, hidden, so that neither they nor their pages are printed.
    for (int i = 1; i < xlsWriter.sheetCount(); ++i)
        xlsWriter.sheet(i).setVisibility(sheet::SheetVisibility::Hidden);
    xlsWriter.recalculate();
}

void TxlsReportII::fillTemplate_with_Keys()
{
    const documents::KeySources sources = documents::CurrentKeySources();
    // The steps are made in order, the decimal comma switched on at its place.
    for (const documents::FillStep& step : documents::BuildFillSteps(documents::Filler::Workbook, sources))
        ReplaceKeyInSheet(first(), step.key, step.text);
    xlsWriter.recalculate();
}

void TxlsReportII::fillTemplate_with_Figures(const EstimateFigures& figures)
{
    sheet::Sheet& s = first();
    for (const chapters::Chapter& chapter : chapters::chapterTables()) {
        const std::size_t i = std::size_t(chapter.number - 1);
        s.setNumber(chapter.basePriceCell, figures.ChapterBasePrices[i].toDouble());
        s.setNumber(chapter.costCell, figures.ChapterCosts[i].toDouble());
    }
    for (const auto& [cell, figure] : kTotalCells)
        s.setNumber(cell, (figures.*figure).toDouble());
    xlsWriter.recalculate();
}

void TxlsReportII::ReplaceKeyInSheet(sheet::Sheet& s, const QString& key, const QString& value)
{
    QString contractFormula;
    if (key == kContractKey)
        contractFormula = contractCoefficientFormula();
    if (key.isEmpty() || value == key)
        return;
    sheet::TextSearch search(s, key);
    for (int hit = 0; hit < kMaxKeyHits; ++hit) {
        const std::optional<sheet::CellAddress> at = search.next();
        if (!at)
            break;
        const QString text = s.text(at->col, at->row);
        const bool onlyTheKey = text.size() == key.size();
        if (onlyTheKey && key == kVatKey) {
            const QString rate = fieldText(QStringLiteral("НДС"));
            s.setFormula(at->col, at->row, rate + u'%');
            s.setNumberFormat(*at, percentFormatOf(rate));
        } else if (onlyTheKey && key == kContractKey)
            s.setFormula(at->col, at->row, contractFormula);
        else
            s.setText(at->col, at->row, QString(text).replace(key, value, Qt::CaseInsensitive));
    }
}
