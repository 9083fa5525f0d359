#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace mkworkbook {

// One line of a description: its fields between "|" separators, trimmed.
// A field written in double quotes keeps its blanks and may hold "|"; a
// doubled quote inside stands for one quote.
struct DescriptionLine {
    QStringList fields;
    QString where; // "file:line"
};

// Reads a description file, replacing every "include | file" line by the
// lines of that file (named relative to the including file). Blank lines and
// lines whose first non-blank character is "#" are left out. Throws
// DescriptionError for a missing file, an include cycle or a bad quote.
std::vector<DescriptionLine> readDescriptionLines(const QString& fileName);

// The fields of one line; throws DescriptionError (with where) for an
// unterminated quote or text after a closing quote.
QStringList splitDescriptionFields(const QString& line, const QString& where);

} // namespace mkworkbook
