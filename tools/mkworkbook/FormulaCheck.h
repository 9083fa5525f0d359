#pragma once

#include <QString>
#include <QStringList>

namespace mkworkbook {

// The worksheet functions that a description may use: those that the
// program's spreadsheet engine evaluates.
const QStringList& allowedFunctions();

// The names of the functions called in a formula text, in upper case, in the
// order they appear; names inside string literals and quoted sheet names are
// not calls.
QStringList calledFunctions(const QString& formula);

} // namespace mkworkbook
