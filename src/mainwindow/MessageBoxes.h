#pragma once

#include "core/MessageBoxes.h"

// Installs the message boxes as the core's message service: AskYesNo,
// AskQuestion, ShowError and ShowMessage then show modal boxes; so does a
// typed value that an edit refuses (a warning with its allowed range).
void InstallMessageBoxes();
