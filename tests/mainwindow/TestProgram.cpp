/*
 * Builds the scratch program folder and the started program that the window tests run against. The
 * constructor first fills the temporary folder with the installed bases. Then start() creates the
 * preload form and passes it, with the folder path and the arguments, to CreateInstancesAndInit.
 * The destructor's ReleaseInstances undoes that start. setChapterCost and openEmptyProject work
 * through the global DM and paths(), so they expect the program to be started.
 */
#include "TestProgram.h"

#include "core/ChapterTables.h"
#include "mainwindow/ProgramMain.h"
#include "core/Paths.h"
#include "core/TDM.h"
#include "mainwindow/TPreloadForm.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <stdexcept>

using testing_support::TempDir;

void testing_support::copyInstalledBases(const TempDir& dir)
{
    // Only plain files directly inside the installed DB folder are copied, because QDir::Files
    // skips subfolders; that is why the folders below are made by hand.
    const QDir bases(QStringLiteral(KERBO_PROGRAM_DIR "/DB"));
    for (const QString& name : bases.entryList(QDir::Files)) {
        QFile file(bases.filePath(name));
        // A base that cannot be read stops the test here rather than leaving the scratch folder
        // one base short.
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the installed " + name.toStdString());
        dir.write(QStringLiteral("DB/") + name, file.readAll());
    }
    // mkpath also makes any missing parent folders, and it succeeds when the folder already
    // exists.
    QDir().mkpath(dir.file(QStringLiteral("DB/tmp")));
    QDir().mkpath(dir.file(QStringLiteral("Проекты")));
}

shell::SingleInstance::HandOver testing_support::handOverAsLaterCopy(const QString& socketPath, const QString& file,
                                                                      int patienceMs)
{
    return runAsLaterCopy([socketPath, file, patienceMs] {
        return shell::SingleInstance::handOverTo(socketPath, file, QDeadlineTimer(patienceMs));
    });
}

TestProgram::TestProgram(const QStringList& arguments)
{
    testing_support::copyInstalledBases(dir_);
    start(arguments);
}

void TestProgram::start(const QStringList& arguments)
{
    // The preload form is owned here, so it outlives the start-up call and lasts until the
    // TestProgram goes.
    preload_ = std::make_unique<TPreloadForm>();
    CreateInstancesAndInit(*preload_, dir_.path(), arguments);
}

TestProgram::~TestProgram()
{
    // Runs before the members are destroyed, so the instances are released while the preload form
    // and the scratch folder still exist.
    ReleaseInstances();
}

void TestProgram::setChapterCost(int n, double cost)
{
    DM->XLSCalculator.sheet(0).setNumber(chapters::chapterTable(n).costCell, cost);
}

void TestProgram::openEmptyProject()
{
    // The working database is closed before its file is replaced.
    DM->WORK.close();
    const Paths& p = paths();
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(p.TEMPDB);
    if (!QFile::copy(p.TemplateDatabaseFile, p.TEMPDB))
        throw std::runtime_error("cannot copy the empty project");
    // Owner read and write are set explicitly, so the working copy can be written even when the
    // template file cannot.
    QFile(p.TEMPDB).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    OpenProjectDatabase(p.TEMPDB);
}
