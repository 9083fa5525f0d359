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

// Removes the stale "Смета.xls" and the regular file of the number from the
// folder (failures unreported) and returns the path to write: the regular
// name, or the time-stamped one when the regular file is still there.
// folder ends with a slash.
QString PrepareReportTarget(const QString& folder, int number, const QDateTime& now);
