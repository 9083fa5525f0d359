#include "platform/shell/MimeAssociation.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>
#include <QStringList>
#include <QTextStream>

namespace shell {

namespace {

QStringList envList(const char* name, const QString& fallback)
{
    QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        value = fallback;
    return value.split(u':', Qt::SkipEmptyParts);
}

QString envDir(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// Folders in XDG precedence order.
QStringList configDirs()
{
    QStringList dirs{envDir("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"))};
    dirs += envList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    return dirs;
}

QStringList dataDirs()
{
    QStringList dirs{envDir("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"))};
    dirs += envList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    return dirs;
}

// The keys of `section` of a desktop-entry style file with their values (the
// first of a key counts).
QHash<QString, QString> sectionEntries(const QString& fileName, const QString& section)
{
    QHash<QString, QString> entries;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    QTextStream in(&file);
    bool inSection = false;
    const QString header = u'[' + section + u']';
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            inSection = line == header;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq > 0 ? line.left(eq).trimmed() : QString();
        if (!key.isEmpty() && !entries.contains(key))
            entries.insert(key, line.mid(eq + 1).trimmed());
    }
    return entries;
}

const QString kDesktopEntry = QStringLiteral("Desktop Entry");

// The desktop file of an id ("libreoffice-calc.desktop"); "-" in the id may
// stand for a sub-folder.
QString desktopFile(const QString& id)
{
    for (const QString& dir : dataDirs()) {
        const QString base = dir + QStringLiteral("/applications/");
        for (const QString& candidate : {id, QString(id).replace(u'-', u'/')}) {
            if (QFile::exists(base + candidate))
                return base + candidate;
        }
    }
    return {};
}

// The command of a desktop entry, unless it is deleted (Hidden).
QString commandOf(const QHash<QString, QString>& entry)
{
    if (entry.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return {};
    return entry.value(QStringLiteral("Exec"));
}

QString commandOf(const QString& id)
{
    const QString file = desktopFile(id);
    return file.isEmpty() ? QString() : commandOf(sectionEntries(file, kDesktopEntry));
}

// The desktop files of an applications folder as xdg-mime reads them: the
// folder's own, by name, then each sub-folder's likewise (linked sub-folders
// left out, which could lead round in a circle).
QStringList desktopFilesUnder(const QString& folder)
{
    QDir dir(folder);
    QStringList files;
    for (const QString& name : dir.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        files += desktopFilesUnder(dir.filePath(sub));
    return files;
}

// Without any list naming one, the application whose desktop file declares
// the type in MimeType, as the desktop's own tools choose it: the highest
// InitialPreference, on a tie the first in folder precedence. A desktop file
// id found earlier (the user's own copy) hides the same id further on; a
// deleted (Hidden) entry offers nothing.
QString declaringApplicationCommand(const QString& mimeType)
{
    QSet<QString> seen;
    QString best;
    int bestPreference = -1;
    for (const QString& dir : dataDirs()) {
        const QString base = dir + QStringLiteral("/applications/");
        for (const QString& file : desktopFilesUnder(base)) {
            const QString id = file.mid(base.size()).replace(u'/', u'-');
            if (seen.contains(id))
                continue;
            seen.insert(id);
            const QHash<QString, QString> entry = sectionEntries(file, kDesktopEntry);
            if (!entry.value(QStringLiteral("MimeType")).split(u';', Qt::SkipEmptyParts).contains(mimeType))
                continue;
            const QString command = commandOf(entry);
            const int preference = entry.value(QStringLiteral("InitialPreference")).toInt();
            if (!command.isEmpty() && preference > bestPreference) {
                best = command;
                bestPreference = preference;
            }
        }
    }
    return best;
}

} // namespace

QString defaultApplicationCommand(const QString& mimeType)
{
    if (mimeType.isEmpty())
        return {};
    QStringList lists;
    for (const QString& dir : configDirs())
        lists << dir + QStringLiteral("/mimeapps.list");
    for (const QString& dir : dataDirs())
        lists << dir + QStringLiteral("/applications/mimeapps.list");
    for (const QString& dir : dataDirs())
        lists << dir + QStringLiteral("/applications/defaults.list");
    // Without a default, any application that declares the type.
    const qsizetype defaults = lists.size();
    for (const QString& dir : dataDirs())
        lists << dir + QStringLiteral("/applications/mimeinfo.cache");
    for (qsizetype i = 0; i < lists.size(); ++i) {
        const QString section = i < defaults ? QStringLiteral("Default Applications") : QStringLiteral("MIME Cache");
        const QString ids = sectionEntries(lists[i], section).value(mimeType);
        for (const QString& id : ids.split(u';', Qt::SkipEmptyParts)) {
            const QString command = commandOf(id.trimmed());
            if (!command.isEmpty())
                return command;
        }
    }
    return declaringApplicationCommand(mimeType);
}

QString mimeTypeOfName(const QString& fileName)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    return type.isDefault() ? QString() : type.name();
}

} // namespace shell
