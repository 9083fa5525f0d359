#include "platform/shell/PrivateFolder.h"

#include "platform/shell/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace shell {

namespace {

// Makes the folder with mode 0700 (its parents as the umask gives them)
// unless something stands under its name; then checks what is there.
QString makeFolder(const QString& folder)
{
    QDir().mkpath(QFileInfo(folder).path());
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("не удалось создать: ") + systemErrorText(errno);
    return privateFolderProblem(folder);
}

} // namespace

QString privateFolderProblem(const QString& folder)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return systemErrorText(errno);
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("символическая ссылка, а не папка");
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("не папка");
    if (info.st_uid != ::geteuid())
        return QStringLiteral("принадлежит другому пользователю");
    if ((info.st_mode & 077) != 0)
        return QStringLiteral("доступна другим пользователям (права %1 вместо 0700)")
            .arg(uint(info.st_mode & 07777), 4, 8, QLatin1Char('0'));
    return QString();
}

QString privateFolder(const QString& name)
{
    const QString own = name.toLower();
    QStringList problems;
    // The runtime folder is the session's, made for this; it is used as it is.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime)) {
        const QString problem = privateFolderProblem(runtime);
        if (problem.isEmpty())
            return QDir::cleanPath(runtime);
        problems << QStringLiteral("«%1»: %2").arg(runtime, problem);
    }
    // The temporary folder is the machine's own, the cache may be shared
    // between machines (a home folder on the network): it comes last.
    QStringList fallbacks{QDir::tempPath() + QStringLiteral("/%1-%2").arg(own).arg(::geteuid())};
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty())
        fallbacks << cache + u'/' + own + QStringLiteral("/instance");
    for (const QString& folder : fallbacks) {
        const QString problem = makeFolder(folder);
        if (problem.isEmpty())
            return folder;
        problems << QStringLiteral("«%1»: %2").arg(folder, problem);
    }
    throw std::runtime_error(QStringLiteral("Невозможно запустить программу: не найдена личная папка для файла "
                                            "блокировки, который не даёт запустить вторую копию.\n%1.")
                                 .arg(problems.join(QStringLiteral(";\n")))
                                 .toStdString());
}

} // namespace shell
