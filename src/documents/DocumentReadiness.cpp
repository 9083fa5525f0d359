#include "documents/DocumentReadiness.h"

#include "core/MessageBoxes.h"
#include "core/RecalcTabs.h"

namespace documents {

bool ReadyForDocument()
{
    const QString unavailable = EstimateUnavailableReason();
    if (unavailable.isEmpty())
        return true;
    ShowError(QStringLiteral("Документ не может быть составлен.\n") + unavailable);
    return false;
}

} // namespace documents
