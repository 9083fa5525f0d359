#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace ini {

// Plain text files of lines (notes, lists of texts), read with the same
// encoding rule as the settings files: UTF-8 when valid, else Windows-1251.

// Raised when a text file cannot be read; the text names the file and why.
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lines of a file (CR LF or LF endings; no empty last line for a final
// line break). Throws ReadError when the file is missing or unreadable.
QStringList readTextLines(const QString& fileName);

// Writes the lines as the whole file, in UTF-8, each ended by a line break:
// a temporary file beside it replaces it once complete, so an interrupted
// write leaves the old file. Throws WriteError (IniFile.h).
void writeTextLines(const QString& fileName, const QStringList& lines);

} // namespace ini
