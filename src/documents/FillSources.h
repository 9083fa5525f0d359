#pragma once

#include "documents/KeySources.h"

#include <functional>

// Where a template fill takes its values from.
namespace documents {

// Read at the moment of a fill, after the pending edits are posted.
using SourcesReader = std::function<KeySources()>;

// The running program's: posts the pending edits with a recalculation
// (the data module's ApplyChanges), then the current sources.
KeySources ProgramFillSources();

} // namespace documents
