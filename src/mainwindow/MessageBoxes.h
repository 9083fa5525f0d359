#pragma once

#include "core/MessageBoxes.h"

// Installs the message boxes as the core's message service: AskYesNo,
// AskQuestion, ShowError and ShowMessage then show modal boxes in front of
// every window of the program, whichever asked; so does a typed value that
// an edit refuses (a warning with its allowed range). An error that escapes
// a handler is put into the user's words (DescribeError) and shown captioned
// AppCaption as well.
void InstallMessageBoxes();
