#pragma once

#include <QSize>
#include <QString>

class QFontComboBox;
class QPlainTextEdit;
class QSpinBox;
class QWidget;

// What the section hints window, the notepad and the project file dialogs
// keep in config.ini of the program folder, read and written afresh on each
// call.

// The outer frame of a window under WndPos, keys <prefix>_height, _width,
// _top and _left (300 × 300, centred on the window's screen, when missing).
void RestoreWindowPlacement(QWidget& window, const QString& prefix);
void StoreWindowPlacement(const QWidget& window, const QString& prefix);

// Only the size of a window, under WndPos keys <prefix>_width and _height
// (fallback when missing); a window placed by its opener, such as a dialog.
void RestoreWindowSize(QWidget& window, const QString& prefix, QSize fallback);
void StoreWindowSize(const QWidget& window, const QString& prefix);

// The text font under NotesFont (Name, Size; Arial 10 when missing), shown in
// a font box and a size box.
void LoadNotesFont(QFontComboBox& family, QSpinBox& size);
void SaveNotesFont(const QFontComboBox& family, const QSpinBox& size);

// Puts the boxes' font on the text; a size of 0 has no font, so the text
// keeps its size then.
void ApplyNotesFont(QPlainTextEdit& text, const QFontComboBox& family, const QSpinBox& size);
