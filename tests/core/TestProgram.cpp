#include "TestProgram.h"

#include "chapters/ChapterTables.h"
#include "core/ProgramMain.h"
#include "core/TDM.h"
#include "core/TPreloadForm.h"

#include <QDir>
#include <QFile>

using testing_support::TempDir;

void copyInstalledBases(const TempDir& dir)
{
    const QDir bases(QStringLiteral(KERBO_PROGRAM_DIR "/DB"));
    for (const QString& name : bases.entryList(QDir::Files)) {
        QFile file(bases.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            dir.write(QStringLiteral("DB/") + name, file.readAll());
    }
    QDir().mkpath(dir.file(QStringLiteral("DB/tmp")));
    QDir().mkpath(dir.file(QStringLiteral("Проекты")));
}

TestProgram::TestProgram(const QStringList& arguments)
{
    copyInstalledBases(dir_);
    start(arguments);
}

void TestProgram::start(const QStringList& arguments)
{
    preload_ = std::make_unique<TPreloadForm>();
    CreateInstancesAndInit(*preload_, dir_.path(), arguments);
}

TestProgram::~TestProgram()
{
    ReleaseInstances();
}

void TestProgram::setChapterCost(int n, double cost)
{
    DM->XLSCalculator.sheet(0).setNumber(chapters::chapterTable(n).costCell, cost);
}
