/*
 * Picks the file the estimate workbook is written to: old files are removed unless a lock file
 * marks them open, and a time-stamped name is used when the regular file stays.
 */
#include "documents/ReportFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Removes the file unless an office holds it; failures are not reported.
void removeUnlessHeld(const QString& path)
{
    if (QFile::exists(path) && !IsHeldOpen(path))
        QFile::remove(path);
}

} // namespace

int EstimateNumber(const QString& numberText)
{
    bool ok = false;
    const int number = numberText.toInt(&ok);
    // "12" gives 12; "7а" or an empty text gives 1.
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

bool IsHeldOpen(const QString& path)
{
    const QFileInfo file(path);
    // For /tmp/Смета №7.xls it looks for /tmp/.~lock.Смета №7.xls#.
    return QFileInfo::exists(file.dir().filePath(QStringLiteral(".~lock.") + file.fileName() + u'#'));
}

QString PrepareReportTarget(const QString& folder, int number, const QDateTime& now)
{
    const QString stale = folder + QStringLiteral("Смета.xls");
    const QString regular = folder + RegularReportName(number);
    removeUnlessHeld(stale);
    removeUnlessHeld(regular);
    // Checked again after the removal: a file that could not be removed, or one that is locked,
    // sends the workbook to the time-stamped name.
    return QFile::exists(regular) || IsHeldOpen(regular) ? folder + FallbackReportName(number, now) : regular;
}
