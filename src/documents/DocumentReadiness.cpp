#include "documents/DocumentReadiness.h"

#include "core/MessageBoxes.h"
#include "core/TDM.h"

namespace documents {

bool ReadyForDocument()
{
    // Every document is made of the project record.
    if (!DM || !DM->P.isActive() || DM->P.isEmpty()) {
        ShowError(kNoProjectToReportOn);
        return false;
    }
    return true;
}

} // namespace documents
