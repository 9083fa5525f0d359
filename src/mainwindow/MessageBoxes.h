#pragma once

#include "core/MessageBoxes.h"

// Installs the message boxes as the core's message service: AskYesNo,
// AskQuestion, ShowError and ShowMessage then show modal boxes.
void InstallMessageBoxes();
