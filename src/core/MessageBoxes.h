#pragma once

#include <QString>

// The program's shared message boxes. All are modal to the whole program and
// carry AppCaption as caption; they block until answered.

inline const QString AppCaption = QStringLiteral("Kerbo");

// Answers, numbered as the callers compare them.
enum MessageAnswer : int { IDOK = 1, IDYES = 6, IDNO = 7 };

// Yes/No without icon; No, Escape and closing give IDNO.
int AskYesNo(const QString& text);
// Yes/No with the question icon.
int AskQuestion(const QString& text);
// OK with the error icon; always IDOK.
int ShowError(const QString& text);
// The plain message dialog: OK, no icon, captioned with the application title.
void ShowMessage(const QString& text);
