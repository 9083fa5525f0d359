#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/types.h>

namespace testing_support {

// One headless office for a whole test program: started once with a scratch
// profile and a pipe of its own, ended by its process id when the program
// ends, also when a test fails, the program is interrupted or it crashes
// (atexit and signal handlers kill the office's process group).
//
//   int main(int argc, char** argv) {
//       ::testing::InitGoogleTest(&argc, argv);
//       ::testing::AddGlobalTestEnvironment(new testing_support::OfficeTestEnvironment);
//       return RUN_ALL_TESTS();
//   }
//
// Register such programs with kerbo_gtest(... ONE_PROCESS ...), so that
// CTest runs the program once rather than once per test.
class OfficeTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    // The office start in the SetUp, in milliseconds.
    static qint64 startMs();

private:
    QTemporaryDir profile_;
};

// Points the office layer at a headless office of this program's own: its
// profile in `profileDir`, its pipe named after `pipePrefix` and the process
// id; the office's process group is killed when the program exits or dies of
// a signal.
void UseOwnHeadlessOffice(const QString& profileDir, const QString& pipePrefix);

// Other time limits for the office while it lives (a stopped office need
// not keep a test waiting); the settings before come back when it goes.
class OfficeLimits {
public:
    OfficeLimits(int probeMs, int callMs);
    ~OfficeLimits();
    OfficeLimits(const OfficeLimits&) = delete;
    OfficeLimits& operator=(const OfficeLimits&) = delete;

private:
    int probeMs_;
    int callMs_;
};

// The real office (soffice.bin) in the process group of an office's
// launcher (Office::pid()); 0 when none runs.
pid_t RealOfficeProcess(qint64 group);

// True once the process has ended (it is gone or a zombie), waiting up to
// waitMs for it: a killed process takes a moment to go on a busy machine.
bool ProcessEnds(pid_t pid, int waitMs = 10000);

// Stops a process (SIGSTOP) for a test, as a hung office is, and lets it go
// on (SIGCONT) when it goes, also when the test fails. Code that would wait
// for it forever is rescued: the process is killed after rescueMs.
class StoppedProcess {
public:
    explicit StoppedProcess(pid_t pid, int rescueMs = 60000);
    ~StoppedProcess();
    StoppedProcess(const StoppedProcess&) = delete;
    StoppedProcess& operator=(const StoppedProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Lets it go on now.
    void resume();
    // True when the rescue had to kill it.
    bool rescued() const { return rescued_; }

private:
    pid_t pid_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool resumed_ = false;
    std::atomic<bool> rescued_ = false;
    std::thread rescue_;
};

// Acts in our office (the one Office::instance() uses) as its user would:
// opens a new text document in a window of its own and types `text` into
// it, unsaved. False when it could not.
bool TypeInNewDocument(const QString& text);

// A program our office started for the test, as it starts a browser for a
// hyperlink in a document: a sleep known by its own command line. It is
// killed when this goes, also when the test fails.
class StartedByOffice {
public:
    StartedByOffice();
    ~StartedByOffice();
    StartedByOffice(const StartedByOffice&) = delete;
    StartedByOffice& operator=(const StartedByOffice&) = delete;

    // 0 when the office did not start it.
    pid_t pid() const { return pid_; }
    bool alive() const;

private:
    pid_t pid_ = 0;
    int handle_ = -1;
};

} // namespace testing_support
