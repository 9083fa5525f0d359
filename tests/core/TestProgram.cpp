/*
 * Builds a started program for one test and tears it down again. The scratch folder first receives
 * the installed bases and the DB/tmp and Проекты folders. The instances are then created over it
 * with a preload form that lives as long as this object, and the destructor releases them.
 */
#include "TestProgram.h"

#include "StartedProgram.h"

#include "chapters/ChapterTables.h"
#include "core/ProgramMain.h"
#include "core/TDM.h"
#include "core/TPreloadForm.h"

#include <QDir>
#include <QFile>

using testing_support::TempDir;

void TestProgram::prepareFolder(const TempDir& dir)
{
    testing_support::copyInstalledBases(dir);
    QDir().mkpath(dir.file(QStringLiteral("DB/tmp")));
    QDir().mkpath(dir.file(QStringLiteral("Проекты")));
}

TestProgram::TestProgram(const QStringList& arguments)
{
    prepareFolder(dir_);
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
