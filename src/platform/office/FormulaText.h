#pragma once

#include <QString>

namespace office {

// Excel's Replace applied to a formula's text (the office's API notation).
// Where the key stands inside a string literal, the value becomes text of
// that literal: its quotes are doubled and NUL characters, which no formula
// can hold, are dropped, so the formula stays valid whatever the value. A
// literal longer than the 255 characters an Excel 97 file can store is
// written as pieces joined with "&" (in parentheses), so that saving the
// workbook in that format keeps it whole. Elsewhere in the formula the value
// is put in as it is, as Excel does.
QString replaceInFormula(const QString& formula, const QString& what, const QString& value, Qt::CaseSensitivity sensitivity);

} // namespace office
