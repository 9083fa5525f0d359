#include "documents/ReportFiles.h"

#include <QFile>

int EstimateNumber(const QString& numberText)
{
    bool ok = false;
    const int number = numberText.toInt(&ok);
    return ok ? number : 1;
}

QString RegularReportName(int number)
{
    return QStringLiteral("Смета №%1.xls").arg(number);
}

QString FallbackReportName(int number, const QDateTime& now)
{
    return QStringLiteral("Смета №%1 (%2).xls").arg(number).arg(now.toString(QStringLiteral("dd.MM.yy HH-mm-ss")));
}

QString PrepareReportTarget(const QString& folder, int number, const QDateTime& now)
{
    const QString stale = folder + QStringLiteral("Смета.xls");
    const QString regular = folder + RegularReportName(number);
    if (QFile::exists(stale))
        QFile::remove(stale);
    if (QFile::exists(regular))
        QFile::remove(regular);
    return QFile::exists(regular) ? folder + FallbackReportName(number, now) : regular;
}
