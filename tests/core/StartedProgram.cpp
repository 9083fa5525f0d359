/*
 * Starts the program for tests in a scratch folder. The constructor copies every file of the
 * installed DB folder into the TempDir and runs CreateInstancesAndInit from there. The destructor
 * calls ReleaseInstances. openEmptyProject replaces the working database with a fresh copy of the
 * template.
 */
#include "StartedProgram.h"

#include "core/Paths.h"
#include "core/ProgramMain.h"
#include "core/TDM.h"
#include "core/TPreloadForm.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace testing_support {

void copyInstalledBases(const TempDir& dir)
{
    const QDir bases(QStringLiteral(KERBO_PROGRAM_DIR "/DB"));
    for (const QString& name : bases.entryList(QDir::Files)) {
        QFile file(bases.filePath(name));
        // Any unreadable file stops the copy with an exception that names it.
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the installed " + name.toStdString());
        dir.write(QStringLiteral("DB/") + name, file.readAll());
    }
}

StartedProgram::StartedProgram()
    : preload_(std::make_unique<TPreloadForm>())
{
    // The copy must come before initialization, which connects the bases found under dir_.
    copyInstalledBases(dir_);
    CreateInstancesAndInit(*preload_, dir_.path(), {});
}

StartedProgram::~StartedProgram()
{
    // Runs in the body, so the instances go before preload_ and then dir_ are destroyed.
    ReleaseInstances();
}

void StartedProgram::openEmptyProject()
{
    // WORK is closed before its file is removed and replaced.
    DM->WORK.close();
    const Paths& p = paths();
    QFile::remove(p.TEMPDB);
    if (!QFile::copy(p.TemplateDatabaseFile, p.TEMPDB))
        throw std::runtime_error("cannot copy the empty project");
    // The copy gets owner read and write, so the project opens writable even when the template
    // file is read-only.
    QFile(p.TEMPDB).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    OpenProjectDatabase(p.TEMPDB);
}

} // namespace testing_support
