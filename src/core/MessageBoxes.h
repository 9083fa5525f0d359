#pragma once

#include <QString>

// The program's shared message boxes. All are modal to the whole program and
// carry AppCaption as caption; they block until answered.

inline const QString AppCaption = QStringLiteral("Kerbo");

// Answers, numbered as the callers compare them.
enum MessageAnswer : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Yes/No without icon; Escape and closing the box answer neither: IDCANCEL,
// so that a question left unanswered goes on with nothing.
int AskYesNo(const QString& text);
// Yes/No with the question icon; Escape and closing give IDCANCEL too.
int AskQuestion(const QString& text);
// OK with the error icon; always IDOK.
int ShowError(const QString& text);
// The plain message dialog: OK, no icon, captioned with the application title.
void ShowMessage(const QString& text);
