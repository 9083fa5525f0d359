#pragma once

class TMainForm;

// Builds the main window's command strip: the open and save buttons, the
// menu bar (estimate, reference books, settings, tools, help), and the
// particulars panel toggle at the right. Sets the form's members; connects
// no handler.
void BuildCommandBar(TMainForm& form);
