/*
 * The chapter 2 frame. Its constructor links the percentage edit's updateData to a clamp, which
 * changes the value by reference before it is stored, and links leaving the edit to ApplySettings.
 * It also supplies the chapter's own workbook recalculation and a fixed leading text for its
 * selectors.
 */
#include "chapters/TFrmTab2.h"

#include "core/TDM.h"
#include "platform/db/FieldType.h"
#include "platform/widgets/ControlEvents.h"
#include "platform/widgets/CalculatorPopup.h"
#include "platform/widgets/DBNumberEdit.h"

namespace {

const QString kPercentage = QStringLiteral("Tab2_Sel8");

} // namespace

TFrmTab2::TFrmTab2(QWidget* parent)
    : ChapterFrame(2, parent)
{
    auto* percentage = PanelParametrov->findChild<widgets::DBNumberEdit*>(kPercentage);
    connect(percentage, &widgets::DBNumberEdit::updateData, this, &TFrmTab2::Tab2_Sel8UpdateData);
    // Tab2_Sel1Exit: leaving the percentage applies it.
    connect(percentage->events(), &widgets::ControlEvents::exited, this,
            [this, percentage] { ApplySettings(percentage); });
}

void TFrmTab2::Tab2_Sel8UpdateData(QVariant& value)
{
    const auto* percentage = PanelParametrov->findChild<widgets::DBNumberEdit*>(kPercentage);
    // For example, with a maximum of 100, a typed 120 is stored as 100. Values that are not
    // numbers, and any value below the maximum, pass unchanged.
    if (db::isNumber(value) && value.toDouble() >= percentage->maxValue())
        value = percentage->maxValue();
}

void TFrmTab2::recalculateWorkbook()
{
    // The used area is recomputed first, then the whole workbook is recalculated, then sheet 0
    // once more.
    sheet::Workbook& workbook = DM->XLSCalculator;
    workbook.sheet(0).recomputeUsedArea();
    workbook.recalculate();
    workbook.recalculateSheet(0);
}

QString TFrmTab2::leadingText(const chapters::ChapterEntry&) const
{
    // The same text is returned for every selector; the entry is not consulted.
    return QStringLiteral(" Тип системы оповещения (выбор) > ");
}
