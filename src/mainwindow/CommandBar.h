#pragma once

class TMainForm;

// Builds the main window's command strip: the open and save buttons, the
// menu bar with the estimate menu ("&Смета") and the about item, and the
// particulars panel toggle at the right. Sets the form's members; connects
// no handler.
void BuildCommandBar(TMainForm& form);
