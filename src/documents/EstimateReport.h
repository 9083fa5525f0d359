#pragma once

#include <QString>

class QWidget;

// The estimate report of the open project ("Смета"): brings the calculation
// up to date, fills the estimate template "new.xls" of the bases folder with
// the chapters, particulars and the calculation's figures, hides the rows
// marked "Отсутствует", gives the rows of wrapped texts their heights,
// writes "Смета №N.xls" into the temporary folder and opens it. Progress
// goes to the installed project view's gauge, messages to the message
// service: the template that cannot be loaded, and any failure to fill,
// write or open (with the file's path when it was written). Returns the path
// written, or empty when nothing was. owner: the window that owns the writer
// and opens the file.
QString MakeEstimateReport(QWidget* owner);

// Messages of the report, beside the template and save messages.
inline const QString kReportFillFailed = QStringLiteral("Не удалось составить смету: ");
inline const QString kReportOpenFailed = QStringLiteral("Смета сохранена в файл %1, но открыть его не удалось: %2");
