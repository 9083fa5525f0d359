#pragma once

#include <QDateTime>
#include <QString>

// Where the estimate report writes its workbook, all in the temporary folder.

// The estimate number of the project's number text: its integer value, or
// 1 when the text is no integer ("7а", empty).
int EstimateNumber(const QString& numberText);

// "Смета №7.xls".
QString RegularReportName(int number);
// "Смета №7 (03.03.25 14-05-09).xls": when the regular file cannot be removed.
QString FallbackReportName(int number, const QDateTime& now);

// Whether an office holds the file open, as the lock file it keeps beside it
// shows (LibreOffice's ".~lock.NAME#"). Any such lock file counts, also one
// an office left behind when it ended: who owns it cannot be told for sure.
bool IsHeldOpen(const QString& path);

// Removes the stale "Смета.xls" and the regular file of the number from the
// folder (failures unreported) and returns the path to write: the regular
// name, or the time-stamped one when the regular file is still there. A file
// held open in an office counts as one that cannot be removed: on Linux the
// removal would succeed, and the office would go on showing (and could save
// back) the old estimate. folder ends with a slash.
QString PrepareReportTarget(const QString& folder, int number, const QDateTime& now);
