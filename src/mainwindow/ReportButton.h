#pragma once

class QLayout;
class TMainForm;

// Builds the report button "  Смета   " at the end of the given strip and
// the popup UniPopUp of the document buttons with its items N5 and N9. Sets
// the form's members; connects no handler.
void BuildReportButton(TMainForm& form, QLayout* strip);
