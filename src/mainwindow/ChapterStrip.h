#pragma once

class TMainForm;
class QWidget;

// Builds the chapter strip Panel2 of the main window inside parent: the nine
// chapter rows (switch, chapter button, quantity) in their two columns, the
// total, the VAT list and the contract coefficient, bound to the data
// module's sources. Sets the form's members; connects no handler.
void BuildChapterStrip(TMainForm& form, QWidget* parent);
