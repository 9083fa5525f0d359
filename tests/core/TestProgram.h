#pragma once

#include "core/TPreloadForm.h"
#include "support/TempDir.h"

#include <QString>
#include <QStringList>

#include <memory>


// The program started as its start-up does, on a scratch program folder that
// holds the installed bases: every instance, the databases, the first
// project. Releases every instance when it goes.
class TestProgram {
public:
    // prepare runs on the scratch folder before the start (remove a base,
    // add a project file ...).
    template <typename Prepare>
    explicit TestProgram(const QStringList& arguments, Prepare prepare)
    {
        prepareFolder(dir_);
        prepare(dir_);
        start(arguments);
    }
    explicit TestProgram(const QStringList& arguments = {});
    ~TestProgram();
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;

    const testing_support::TempDir& dir() const { return dir_; }
    QString file(const QString& name) const { return dir_.file(name); }

    // Puts a fixed cost into chapter n's cost cell of the calculation
    // workbook (the installed workbook may be empty); it counts while the
    // chapter is switched on with a quantity above 0.
    static void setChapterCost(int n, double cost);

private:
    // The installed bases, and the temporary and projects folders.
    static void prepareFolder(const testing_support::TempDir& dir);
    void start(const QStringList& arguments);

    testing_support::TempDir dir_;
    std::unique_ptr<TPreloadForm> preload_;
};
