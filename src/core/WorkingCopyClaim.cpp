/*
 * Guards the project working copy against being used by two running copies of the program. One
 * process-wide claim object is held, and a claim that fails because the folder is unwritable is
 * let through. The message shown when the working copy is already taken is built here.
 */
#include "core/WorkingCopyClaim.h"

#include "core/Paths.h"
#include "core/TemporaryFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/shell/SharedFileClaim.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

shell::SharedFileClaim& WorkingCopyClaim()
{
    static shell::SharedFileClaim claim;
    return claim;
}

bool ClaimWorkingCopy(shell::SharedFileClaim& claim, const QString& workingCopy)
{
    try {
        return claim.tryClaim(workingCopy);
    } catch (const std::exception&) {
        // A folder that takes no files counts as claimed, so the failure surfaces later. Any other
        // failure is rethrown unchanged.
        if (!CanCreateFilesIn(QFileInfo(workingCopy).absolutePath()))
            return true;
        throw;
    }
}

QString ConfiguredWorkingCopy(const QString& programFolder)
{
    Paths configured;
    // A local Paths is filled from the folder's config.ini, so the process-wide paths stay
    // untouched.
    configured.AppPath = QDir(programFolder).absolutePath() + u'/';
    readConfiguredPaths(ini::IniFile(configured.AppPath + QStringLiteral("config.ini")), configured);
    return configured.TEMPDB;
}

QString WorkingCopyTakenMessage(const QString& programFolder, const QString& workingCopy, const QString& project)
{
    QString text = QStringLiteral("Программа уже запущена с этой папкой программы: «%1».\n"
                                  "Её рабочую копию проекта «%2» использует другая запущенная копия программы "
                                  "(другого пользователя или из другого сеанса), а две копии на одной рабочей копии "
                                  "записали бы проекты друг друга. Закройте ту копию и запустите программу снова.")
                       .arg(QDir::toNativeSeparators(QDir(programFolder).absolutePath()), workingCopy);
    if (!project.isEmpty())
        text += QStringLiteral("\nФайл «%1» не открыт.").arg(project);
    return text;
}
