/*
 * Registers the program with the user's desktop by copying the program folder's desktop entry,
 * MIME package and icon tree under the user's data location. The desktop entry's Exec line is
 * rewritten to start this program file. Each file is written only when its bytes differ from what
 * is already there, and each desktop database is refreshed only when its file changed. A missing
 * refresh tool is skipped.
 */
#include "mainwindow/DesktopIntegration.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kEntryName = QStringLiteral("kerbo.desktop");
const QString kMimeName = QStringLiteral("kerbo-mime.xml");
const QString kInstalledMimeName = QStringLiteral("kerbo.xml");
const QString kIconTheme = QStringLiteral("icons/hicolor");

QByteArray readFile(const QString& fileName)
{
    QFile file(fileName);
    // A file that cannot be opened reads as empty; InstallDesktopIntegration treats an empty
    // source as missing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the file unless it already holds these bytes; true when written.
bool writeIfChanged(const QString& fileName, const QByteArray& bytes)
{
    // Returning false for identical bytes keeps the later database refresh from running
    // needlessly.
    if (QFileInfo::exists(fileName) && readFile(fileName) == bytes)
        return false;
    // Creates any missing folders on the way to the file.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A backslash in a string value of a desktop entry is written doubled.
QString escapeString(QString value)
{
    return value.replace(u'\\', QStringLiteral("\\\\"));
}

QByteArray entryFor(const QByteArray& entryTemplate, const QString& programFile)
{
    QStringList lines = QString::fromUtf8(entryTemplate).split(u'\n');
    for (QString& line : lines) {
        // Each line beginning with "Exec=" is replaced, and all other lines keep their text.
        if (line.startsWith(QStringLiteral("Exec=")))
            line = QStringLiteral("Exec=") + DesktopExecValue(programFile);
    }
    return lines.join(u'\n').toUtf8();
}

void refresh(const QString& tool, const QStringList& arguments)
{
    // A tool that cannot be found is skipped silently.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    QProcess process;
    process.start(program, arguments);
    // Waits up to ten seconds; the exit status is not checked.
    process.waitForFinished(10000);
}

// The program folder's icons (a tree of the icon theme "hicolor") copied
// into the user's icon theme; true when anything was written.
bool installIcons(const QString& programFolder, const QString& data)
{
    // programFolder ends in '/', so mid(from.size()) keeps each icon's path below the theme. For
    // example, "/48x48/apps/kerbo.png" goes to the same place under the user's theme.
    const QString from = programFolder + kIconTheme;
    const QString to = data + u'/' + kIconTheme;
    bool changed = false;
    QDirIterator icons(from, QDir::Files, QDirIterator::Subdirectories);
    while (icons.hasNext()) {
        const QString icon = icons.next();
        changed |= writeIfChanged(to + icon.mid(from.size()), readFile(icon));
    }
    // A theme that has a cache is looked up through it alone.
    if (changed && QFileInfo::exists(to + QStringLiteral("/icon-theme.cache")))
        refresh(QStringLiteral("gtk-update-icon-cache"), {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("-f"), to});
    return changed;
}

} // namespace

QString DesktopExecValue(const QString& programFile)
{
    QString quoted;
    for (const QChar c : programFile) {
        // The four characters that desktop entries escape inside quotes each get a backslash. Then
        // '%' is doubled and, through escapeString, every backslash is doubled. Example: /opt/k$
        // becomes /opt/k\$, then "/opt/k\\$" %f.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + escapeString(quoted) + QStringLiteral("\" %f");
}

bool InstallDesktopIntegration(const QString& programFile)
{
    const QString programFolder = QFileInfo(programFile).absolutePath() + u'/';
    const QByteArray entryTemplate = readFile(programFolder + kEntryName);
    const QByteArray mimeTypes = readFile(programFolder + kMimeName);
    // Either file missing or empty means nothing is written at all.
    if (entryTemplate.isEmpty() || mimeTypes.isEmpty())
        return false;

    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // With no writable data location there is nowhere to register.
    if (data.isEmpty())
        return false;
    const QString applications = data + QStringLiteral("/applications");
    const QString mime = data + QStringLiteral("/mime");

    const bool mimeChanged = writeIfChanged(mime + QStringLiteral("/packages/") + kInstalledMimeName, mimeTypes);
    const bool entryChanged =
        writeIfChanged(applications + u'/' + kEntryName, entryFor(entryTemplate, QFileInfo(programFile).absoluteFilePath()));
    const bool iconsChanged = installIcons(programFolder, data);
    // The refreshes run after all writes, and each runs only for the folder whose file changed.
    if (mimeChanged)
        refresh(QStringLiteral("update-mime-database"), {mime});
    if (entryChanged)
        refresh(QStringLiteral("update-desktop-database"), {applications});
    return mimeChanged || entryChanged || iconsChanged;
}
