#pragma once

#include <QString>
#include <QTextStream>

namespace lisdor {

// The text mode for scripts: every non-empty cell of every sheet, one a
// line, "sheet<TAB>A1<TAB>kind<TAB>value<TAB>shown text". Kinds: number,
// text, bool, error, and empty-formula for a formula whose result is empty
// (or an empty text).
// Values in invariant notation with full precision; tabs, line breaks and
// backslashes within texts written as \t, \n, \r and \\.
struct DumpRequest {
    QString path;
    QString password;
    bool recalculate = false;
};

// Exit codes of the text mode.
enum DumpExit { DumpOk = 0, DumpUsage = 1, DumpUnreadable = 2, DumpPassword = 3 };

// Writes the cells to `out`, or a message to `err`; returns the exit code.
int dumpWorkbook(const DumpRequest& request, QTextStream& out, QTextStream& err);

// "1234.5", "0.1", "1e+20": the shortest text that reads back as the same double.
QString invariantNumber(double value);

} // namespace lisdor
