#pragma once

#include "core/MessageBoxes.h"

// Installs the message boxes as the core's message service: AskYesNo,
// AskQuestion, ShowError and ShowMessage then show modal boxes. An error
// that escapes a handler is then put into the user's words (DescribeError)
// and shown captioned AppCaption as well.
void InstallMessageBoxes();
