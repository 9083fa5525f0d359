#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Turning a person's full name into the surname with initials that the "#?"
// template keys insert. Plain routines without state, QtCore only. The
// results reach users' documents as they always have, odd cases included
// (see SurnameWithInitials), so the rules are kept exactly.
namespace documents {

// text without the runs of ch at its start and at its end.
QString TrimChar(const QString& text, QChar ch);

// Fills list (cleared first) with the pieces of text between separators, one
// piece a line, after every "." became ". " and the text was trimmed; then
// pads it with empty lines to 256 lines, so that lines 0 to 255 exist.
// Returns list.
QStringList& SplitToList(const QString& text, const QString& separator, QStringList& list);

// The word's first non-blank character raised by the ASCII rule only (a
// Cyrillic letter keeps its case), followed by suffix; the empty string when
// that makes one character (an empty word with a one-character suffix).
QString InitialOf(const QString& word, const QString& suffix);

// The first word, a blank and the initials of the next two words:
// "Иванов Иван Иванович" gives "Иванов И.И."; "Иванов" gives "Иванов ";
// "Иванов И. И." gives "Иванов И." (the blank after the dot makes an empty
// piece). The empty string on an error.
QString SurnameWithInitials(const QString& fullName);

} // namespace documents
