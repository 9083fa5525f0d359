/*
 * Finds folders where the working copy and temporary files can be created. Each folder is tested
 * by actually creating a temporary file, and the configured paths are redirected to a fallback
 * folder when that test fails.
 */
#include "core/TemporaryFolder.h"

#include "core/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

QString withSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString folderOf(const QString& file)
{
    return QFileInfo(file).absolutePath();
}

} // namespace

QString UserTemporaryFolder()
{
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)) + QStringLiteral("kerbo/tmp/");
}

bool CanCreateFilesIn(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // The probe file is removed when it goes out of scope, so the check leaves nothing behind.
    QTemporaryFile probe(withSlash(folder) + QStringLiteral(".kerbo-probe-XXXXXX"));
    return probe.open();
}

bool UseWritableTemporaryFolder(Paths& p, const QString& fallbackFolder)
{
    bool moved = false;
    if (!QFileInfo(p.TEMPPath).isDir())
        QDir().mkdir(p.TEMPPath); // one level, as configured
    if (!CanCreateFilesIn(p.TEMPPath)) {
        p.TEMPPath = withSlash(fallbackFolder);
        moved = true;
    }
    const QFileInfo workingCopy(p.TEMPDB);
    // The working copy moves when its folder takes no new files or when an existing copy cannot be
    // overwritten.
    if (!CanCreateFilesIn(folderOf(p.TEMPDB)) || (workingCopy.exists() && !workingCopy.isWritable())) {
        p.TEMPDB = withSlash(fallbackFolder) + workingCopy.fileName();
        moved = true;
    }
    // The fallback folder is created only when something was moved into it, and it is not probed
    // itself.
    if (moved)
        QDir().mkpath(fallbackFolder);
    return moved;
}

QString TemporaryFolderAdvice(const QString& folder)
{
    return QStringLiteral("В папке «%1» нельзя создавать файлы. Рабочую копию проекта задаёт параметр TEMPDB "
                          "(и временную папку — TEMPPath) раздела [PATHS] файла %2: укажите в нём папку, "
                          "доступную для записи.")
        .arg(QDir::toNativeSeparators(folder), configIniPath());
}
