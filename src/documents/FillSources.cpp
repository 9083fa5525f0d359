/*
 * Returns the current key sources, first posting the data module's pending edits when it exists.
 */
#include "documents/FillSources.h"

#include "core/TDM.h"

namespace documents {

KeySources ProgramFillSources()
{
    if (DM)
        DM->ApplyChanges(true);
    return CurrentKeySources();
}

} // namespace documents
