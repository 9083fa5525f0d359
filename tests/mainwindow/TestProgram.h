#pragma once

#include "mainwindow/TPreloadForm.h"
#include "platform/shell/SingleInstance.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <chrono>
#include <future>
#include <memory>
#include <utility>

namespace testing_support {

// Copies the installed bases of the built program folder into dir's "DB"
// and makes the folders a program folder has.
void copyInstalledBases(const TempDir& dir);

// Runs work in a thread of its own, as a later copy of the program would,
// while this thread runs the running copy's event loop; returns its result.
template <typename Work>
auto runAsLaterCopy(Work work)
{
    auto result = std::async(std::launch::async, std::move(work));
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return result.get();
}

// Hands file over (empty: asks to come forward) to the copy listening on
// socketPath as a later copy does, from a thread of its own, while this
// thread runs the running copy's event loop; returns the answer.
shell::SingleInstance::HandOver handOverAsLaterCopy(const QString& socketPath, const QString& file,
                                                    int patienceMs = 20000);

} // namespace testing_support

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
        testing_support::copyInstalledBases(dir_);
        prepare(dir_);
        start(arguments);
    }
    explicit TestProgram(const QStringList& arguments = {});
    ~TestProgram();
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;

    const testing_support::TempDir& dir() const { return dir_; }
    const testing_support::TempDir& folder() const { return dir_; }
    QString file(const QString& name) const { return dir_.file(name); }

    // Puts a fixed cost into chapter n's cost cell of the calculation
    // workbook (the installed workbook may be empty); it counts while the
    // chapter is switched on with a quantity above 0.
    static void setChapterCost(int n, double cost);

    // Makes a fresh copy of the empty project the working database and opens
    // every project query on it, as a new project begins, without the
    // defaults a new project takes.
    static void openEmptyProject();

private:
    void start(const QStringList& arguments);

    testing_support::TempDir dir_;
    std::unique_ptr<TPreloadForm> preload_;
};
