#pragma once

#include <QString>

namespace documents {

// Whether "Смета" and "Документы" can make a document of the open project
// now: there must be one, and its figures must be the window's, so not while
// the estimate cannot be calculated. When not, the user is told why (in an
// error box) and nothing else happens; the commands ask this before anything
// else.
bool ReadyForDocument();

// The answer when no project is open (none could be made or opened).
inline const QString kNoProjectToReportOn = QStringLiteral(
    "Нет открытого проекта: смету и документы составлять не по чему. Откройте проект или создайте новый.");

} // namespace documents
