#pragma once

#include <QString>

class QWidget;

// The section hints of the chapter rows, kept in the hints table of
// USER_DATA under a key built from the row's control: a basis line and the
// row of the same number share one record.

// Replaces the first occurrence of `what` in text, letter case aside.
QString ReplaceFirstIgnoringCase(const QString& text, const QString& what, const QString& with);

// The hint key of a control of a chapter frame: the name of its container's
// container, "_" and its own name; then the first "txt" becomes "Ch" and the
// first "RzTabControl" becomes "Group", letter case aside. Basis line
// Tab1_txt2 and check box Tab1_Ch2 both give "Group1_Tab1_Ch2".
QString HintKey(const QWidget& control);

// The text a row shows: a check box's caption, otherwise a label's text;
// empty for other controls.
QString ControlCaption(const QWidget& control);

// Puts the hints table on the record of the key, found without regard to
// case, or on a record appended with that key and not posted (the hints
// window's close button stores it; otherwise the next look-up posts it when
// it moves to the first record). A data-layer error, such as the table not
// being open, leaves through it.
void LocateHint(const QString& key);

// Shows the current hint record in the hints window, modally, under the
// window's title label as it stands; returns when the window closes.
void ShowLocatedHint();

// The hint of a row control as the popup item "Справка" shows it: the key of
// the control, the record located, the control's caption as the title.
void ShowControlHint(const QWidget& control);
