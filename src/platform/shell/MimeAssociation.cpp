#include "platform/shell/MimeAssociation.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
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

// The value of `key` in `section` of a desktop-entry style file.
QString entryValue(const QString& fileName, const QString& section, const QString& key)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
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
        if (eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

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

QString commandOf(const QString& id)
{
    const QString file = desktopFile(id);
    if (file.isEmpty())
        return {};
    const QString section = QStringLiteral("Desktop Entry");
    if (entryValue(file, section, QStringLiteral("Hidden")) == QLatin1String("true"))
        return {};
    return entryValue(file, section, QStringLiteral("Exec"));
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
        const QString ids = entryValue(lists[i], section, mimeType);
        for (const QString& id : ids.split(u';', Qt::SkipEmptyParts)) {
            const QString command = commandOf(id.trimmed());
            if (!command.isEmpty())
                return command;
        }
    }
    return {};
}

QString mimeTypeOfName(const QString& fileName)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    return type.isDefault() ? QString() : type.name();
}

} // namespace shell
