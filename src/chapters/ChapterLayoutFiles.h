#pragma once

#include <functional>

class QCheckBox;
class QWidget;

// The chapter layout file "strres.ini" (captions of the basis lines, factors
// and caption rows; items and keys of the list selectors) and the defaults
// file "autoexec.ini" (factor states and selector values per chapter, the
// main window's quantities and chapter switches in section "MAIN"), both in
// the bases folder, one section "TAB<n>" per chapter.
//
// Each routine takes the chapter number n and the title tab control of frame
// n, and finds the controls by name (Tab<n>_txt<k>, Tab<n>_Ch<k>,
// Tab<n>_Sel<k>) among the frame's components; a name without a control, or
// a control of another kind, is skipped. The quantities and switches are
// the main window's Tab1Field .. Tab9Field and ACheck1 .. ACheck9, which the
// main window hands over with SetChapterQuantityControls.
// Numbers go through the process-wide number format of the moment.

// Captions and list items of frame n: basis lines and caption rows " " + text,
// check boxes the text itself ("---" when missing), every list selector
// exactly the file's items (entries 1 to 100, empty texts skipped). Errors
// leave through it.
void LoadTabStrings(int n, QWidget* tabControl);

// Sets the defaults of chapter n and of "MAIN" through the controls (so the
// bound fields take them), then posts and recalculates (DM->ApplyChanges).
// Silent: a failure ends this chapter's call, keeping what was set; a value
// that its control refuses, or a quantity outside its QuantityRange, is such
// a failure.
void LoadTabDefaults(int n, QWidget* tabControl);

// Writes the current factor states and selector values of chapter n, and
// the main window's quantities and switches, to "autoexec.ini". Keys are
// only written, never deleted. Errors (a file that cannot be written) leave
// through it.
void SaveTabDefaults(int n, QWidget* tabControl);

// Installs the lookups of chapter c's quantity control and switch (c = 1 to
// 9); until then the routines above skip them.
void SetChapterQuantityControls(std::function<QWidget*(int)> quantity, std::function<QCheckBox*(int)> chapterSwitch);
