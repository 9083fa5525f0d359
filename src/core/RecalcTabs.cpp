/*
 * Runs the estimate. It reads the switches, quantities, coefficients and VAT from the open
 * project's queries and evaluates them against the calculation workbook. The result goes out
 * through DM's signals and StoredEstimate().
 */
#include "core/RecalcTabs.h"

#include "core/CalcWorkbookCosts.h"
#include "core/EstimateCalculation.h"
#include "core/TDM.h"

namespace {

// An empty TCh or FieldVal leaves a chapter switched off with quantity 0 instead of reading a
// missing record.
EstimateInputs readInputs(TDM& dm)
{
    EstimateInputs in;
    for (int n = 1; n <= kChapterCount; ++n) {
        const db::Field* on = dm.TCh.isEmpty() ? nullptr : dm.TCh.findField(QStringLiteral("En%1").arg(n));
        const db::Field* quantity = dm.FieldVal.isEmpty() ? nullptr : dm.FieldVal.findField(QStringLiteral("FieldVal%1").arg(n));
        in.switchedOn[n - 1] = on && on->asBoolean();
        in.quantities[n - 1] = quantity ? quantity->asFloat() : 0.0;
    }
    in.inflationCoefficient = dm.P.fieldByName(QStringLiteral("Действ коэфф инфляции")).asFloat();
    in.contractCoefficientOn = dm.P.fieldByName(QStringLiteral("Договорный коэфф вкл")).asBoolean();
    in.contractCoefficient = dm.P.fieldByName(QStringLiteral("Договорный коэфф")).asFloat();
    in.vatRate = dm.P.fieldByName(QStringLiteral("НДС")).asFloat();
    return in;
}

} // namespace

void RecalcTabs(int /*Frc*/, bool apply)
{
    // Does nothing while the lock is held or before the project queries and WORK are open, so
    // calls made during a load return at once.
    if (!DM || DM->CalcDisabled || !DM->P.isActive() || !DM->FieldVal.isActive() || !DM->TCh.isActive()
        || !DM->WORK.isConnected())
        return;
    // Posting first puts the pending edits and the quantities into what the workbook reads. False
    // keeps ApplyChanges from calling back into RecalcTabs.
    if (apply)
        DM->ApplyChanges(false);
    // An empty workbook would give every chapter a cost of 0 as if computed.
    if (!DM->UnloadedCalculationWorkbook.isEmpty()) {
        StoredEstimate() = EstimateFigures{};
        emit DM->EstimateUnavailable();
        return;
    }
    CalcWorkbookCosts workbook(DM->XLSCalculator);
    EstimateFigures figures;
    try {
        figures = CalculateEstimate(workbook, readInputs(*DM));
    } catch (const MoneyRangeError& refused) {
        // The last figures belong to other quantities: none is kept or shown.
        StoredEstimate() = EstimateFigures{};
        emit DM->EstimateRefused(QString::fromUtf8(refused.what()));
        // Rethrown so the caller learns the estimate was refused.
        throw;
    }
    emit DM->EstimateTotalChanged(figures.EstimateTotal);
    StoredEstimate() = figures;
}

QString EstimateUnavailableReason()
{
    // Empty when no DM exists or the workbook loaded.
    if (!DM || DM->UnloadedCalculationWorkbook.isEmpty())
        return QString();
    return QStringLiteral("Не загружен файл вычислений %1: стоимость сметы не рассчитывается.\n"
                          "Восстановите этот файл и запустите программу заново.")
        .arg(DM->UnloadedCalculationWorkbook);
}
