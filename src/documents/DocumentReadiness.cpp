/*
 * Checks that a project record is open and the estimate can be calculated, showing an error and
 * returning false otherwise.
 */
#include "documents/DocumentReadiness.h"

#include "core/MessageBoxes.h"
#include "core/RecalcTabs.h"
#include "core/TDM.h"

namespace documents {

bool ReadyForDocument()
{
    // Every document is made of the project record.
    if (!DM || !DM->P.isActive() || DM->P.isEmpty()) {
        ShowError(kNoProjectToReportOn);
        return false;
    }
    const QString unavailable = EstimateUnavailableReason();
    // An empty reason means the estimate is available.
    if (unavailable.isEmpty())
        return true;
    ShowError(QStringLiteral("Документ не может быть составлен.\n") + unavailable);
    return false;
}

} // namespace documents
