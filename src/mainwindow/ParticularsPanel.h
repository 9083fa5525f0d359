#pragma once

class TMainForm;
class QWidget;

// Builds the particulars panel ConfigPanel of the main window inside parent:
// the customer, contractor, object, work and contract lines, each a
// data-aware control bound to the project's records. Sets the form's
// members; connects no handler.
void BuildParticularsPanel(TMainForm& form, QWidget* parent);
