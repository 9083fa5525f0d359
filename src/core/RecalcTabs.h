#pragma once

#include <QString>

// The estimate calculation as the program runs it: unless the calculation is
// locked or the project is not open, (with apply) posts the pending edits
// and writes the quantities, evaluates the calculation workbook under upward
// rounding, rounds the chapter costs, applies the coefficient and VAT, tells
// the total (DM->EstimateTotalChanged) and keeps the figures (StoredEstimate()).
// Frc is not used; callers pass 0. An error of the workbook leaves through
// it with nothing shown or stored. Amounts beyond money's range leave
// through it as MoneyRangeError, after DM->EstimateRefused and with zero
// figures kept. Without a calculation workbook it posts
// and writes as asked, then tells DM->EstimateUnavailable and keeps zero
// figures.
void RecalcTabs(int Frc, bool apply);

// Why the estimate cannot be calculated, in the user's words (the
// calculation workbook was not loaded at start-up), or empty when it can.
QString EstimateUnavailableReason();
