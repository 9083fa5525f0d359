/*
 * Sets up one headless office for a whole test program and gives tests ways to inspect or disturb
 * it. UseOwnHeadlessOffice configures Office::instance() with a private profile and pipe and
 * installs atexit and signal handlers that kill the office, and the environment's SetUp starts the
 * office and times the start. RealOfficeProcess and ProcessEnds read /proc/<pid>/stat,
 * StoppedProcess freezes a process and runs a rescue thread as a deadline, and TypeInNewDocument
 * and StartedByOffice act through the office_user.py helper. OfficeLimits swaps two time limits in
 * the shared settings for one scope.
 */
#include "platform/office/OfficeTestEnvironment.h"

#include "platform/office/Office.h"
#include "platform/office/OfficeSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <utility>
#include <poll.h>
#include <signal.h>
#include <sys/pidfd.h>
#include <unistd.h>

namespace testing_support {

namespace {

// Written only by SetUp and read through startMs(); it stays 0 until SetUp has run.
qint64 g_startMs = 0;
constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

// Ends the office, then the program with the signal. (Handing the signal on
// to a test framework's handler instead can make the two hand it back and
// forth for ever.)
void killOfficeAndReraise(int signal)
{
    // Ends the office through the call meant for signal context, because this same function is
    // installed as the handler.
    office::Office::killFromSignalHandler();
    // Restoring the default action first makes the raise below end the process with this signal,
    // instead of entering this handler again.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void killOfficeAtExit()
{
    office::Office::killFromSignalHandler();
}

// The office helper, as the user acting in the office of Office::instance().
// A helper that could not start or crashed is no answer of the office's: it
// is tried once more. Every failure says what happened.
bool actInOffice(const QStringList& arguments)
{
    // A helper that never started or ended abnormally is retried once (attempt 2 is the last). A
    // normal exit with a non-zero code is the helper's own answer and is not retried. A helper
    // still running after 60 s is killed and not retried.
    for (int attempt = 1;; ++attempt) {
        QProcess helper;
        helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The system interpreter: it carries the office's Python bridge.
        helper.start(QStringLiteral("/usr/bin/python3"),
                     QStringList{QStringLiteral(KERBO_OFFICE_TEST_SUPPORT "/office_user.py"),
                                 office::Office::instance().settings().pipeName}
                         + arguments);
        const bool started = helper.waitForStarted(10000);
        const bool finished = started && helper.waitForFinished(60000);
        if (finished && helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0)
            return true;
        qWarning("office_user.py %s, attempt %d: %s, exit status %d, exit code %d", qPrintable(arguments.value(0)), attempt,
                 qPrintable(helper.errorString()), static_cast<int>(helper.exitStatus()), helper.exitCode());
        // Hung helper: it is killed and reaped before returning so that no process outlives this
        // call.
        if (started && !finished) {
            helper.kill();
            helper.waitForFinished();
            return false;
        }
        // Example: attempt 1 crashes, so finished is true but the status is CrashExit, and the
        // loop runs again. Attempt 1 exits normally with code 1, so false is returned at once.
        if (attempt == 2 || (finished && helper.exitStatus() == QProcess::NormalExit))
            return false;
    }
}

// Fields of /proc/<pid>/stat after the command's name: state, ppid, pgrp.
QList<QByteArray> statFields(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    // The last ')' is used because the command name in parentheses may itself contain ')' or
    // spaces. Skipping ") " leaves the state at [0], ppid at [1] and pgrp at [2]. An unreadable
    // file or a missing ')' gives an empty list.
    const qsizetype nameEnd = text.lastIndexOf(')');
    return nameEnd < 0 ? QList<QByteArray>() : text.mid(nameEnd + 2).split(' ');
}

} // namespace

qint64 OfficeTestEnvironment::startMs()
{
    return g_startMs;
}

void UseOwnHeadlessOffice(const QString& profileDir, const QString& pipePrefix)
{
    office::OfficeSettings settings = office::defaultOfficeSettings();
    settings.profileDir = profileDir;
    // Example: prefix "kerbo-test" in process 4321 gives the pipe "kerbo-test-4321". Each test
    // program therefore gets its own office.
    settings.pipeName = QStringLiteral("%1-%2").arg(pipePrefix).arg(::getpid());
    settings.headless = true;
    office::Office::instance().configure(settings);
    std::atexit(killOfficeAtExit);
    for (int signal : kFatalSignals) {
        // The handler is installed first and the old one is checked after. A signal the process
        // was told to ignore goes back to being ignored.
        if (std::signal(signal, killOfficeAndReraise) == SIG_IGN)
            std::signal(signal, SIG_IGN); // not ours to take
    }
}

void OfficeTestEnvironment::SetUp()
{
    UseOwnHeadlessOffice(profile_.path() + QStringLiteral("/profile"), QStringLiteral("kerbo-test"));
    QElapsedTimer timer;
    timer.start();
    // Only the office start is timed; configuring the office happens before the timer starts.
    office::Office::instance().ensureRunning();
    g_startMs = timer.elapsed();
}

void OfficeTestEnvironment::TearDown()
{
    office::Office::instance().end();
}

OfficeLimits::OfficeLimits(int probeMs, int callMs)
{
    office::OfficeSettings settings = office::Office::instance().settings();
    // std::exchange returns the current limit, which is kept for the destructor, and writes the
    // new one into the copy in one step.
    probeMs_ = std::exchange(settings.probeTimeoutMs, probeMs);
    callMs_ = std::exchange(settings.callTimeoutMs, callMs);
    office::Office::instance().configure(settings);
}

OfficeLimits::~OfficeLimits()
{
    // Only the two limits are put back, on top of the settings as they are now. Other changes made
    // in this scope stay.
    office::OfficeSettings settings = office::Office::instance().settings();
    settings.probeTimeoutMs = probeMs_;
    settings.callTimeoutMs = callMs_;
    office::Office::instance().configure(settings);
}

pid_t RealOfficeProcess(qint64 group)
{
    if (group <= 0)
        return 0;
    // Scans every process for one that is not a zombie, is in the given process group, and whose
    // comm is exactly "soffice.bin". Gives 0 for a group of 0 or less, or when nothing matches.
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const QList<QByteArray> fields = statFields(entry);
        QFile command(QStringLiteral("/proc/%1/comm").arg(entry));
        if (fields.size() > 2 && fields[0] != "Z" && fields[2].toLongLong() == group && command.open(QIODevice::ReadOnly)
            && command.readAll().trimmed() == "soffice.bin")
            return static_cast<pid_t>(entry.toInt());
    }
    return 0;
}

bool ProcessEnds(pid_t pid, int waitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (true) {
        const QList<QByteArray> fields = statFields(QString::number(pid));
        // A process whose stat is unreadable is gone. A zombie has ended but is not yet reaped;
        // both count as ended.
        if (fields.isEmpty() || fields[0] == "Z")
            return true;
        // With waitMs 0 there is exactly one check, so this answers "has it ended already?".
        if (timer.elapsed() >= waitMs)
            return false;
        QThread::msleep(20);
    }
}

StoppedProcess::StoppedProcess(pid_t pid, int rescueMs) : pid_(pid)
{
    // A pid of 0 or less stops nothing and starts no thread, so resume() and the destructor do
    // nothing either.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGSTOP);
    rescue_ = std::thread([this, rescueMs] {
        std::unique_lock lock(mutex_);
        // Waits up to rescueMs for resume(). The predicate covers a resume() that came before the
        // wait began, and spurious wake-ups. On timeout the process is killed and rescued_ is set.
        if (!released_.wait_for(lock, std::chrono::milliseconds(rescueMs), [this] { return resumed_; })) {
            rescued_ = true;
            ::kill(pid_, SIGKILL);
        }
    });
}

StoppedProcess::~StoppedProcess()
{
    resume();
}

void StoppedProcess::resume()
{
    if (pid_ <= 0)
        return;
    {
        // resumed_ is set under the mutex so the rescue thread's predicate cannot miss it between
        // its check and its wait.
        const std::lock_guard lock(mutex_);
        resumed_ = true;
    }
    released_.notify_one();
    // The rescue thread is joined before SIGCONT, so it has finished deciding whether to kill
    // before the process continues. A second call finds no joinable thread and only sends SIGCONT
    // again.
    if (rescue_.joinable())
        rescue_.join();
    ::kill(pid_, SIGCONT);
}

bool TypeInNewDocument(const QString& text)
{
    return actInOffice({QStringLiteral("type"), text});
}

StartedByOffice::StartedByOffice()
{
    static int started = 0;
    // Sleeps for ten minutes: the fraction only makes it ours.
    const QString argument = QStringLiteral("600.%1%2").arg(::getpid()).arg(++started);
    if (!actInOffice({QStringLiteral("start"), QStringLiteral("/bin/sleep"), argument}))
        return;
    // /proc/<pid>/cmdline holds each argument followed by a NUL, so the expected bytes are built
    // the same way.
    const QByteArray commandLine = QByteArrayLiteral("/bin/sleep") + '\0' + argument.toLatin1() + '\0';
    QElapsedTimer timer;
    timer.start();
    // Looks for up to 10 s, every 20 ms. If nothing is found, pid_ stays 0 and handle_ stays -1.
    while (timer.elapsed() < 10000) {
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile command(QStringLiteral("/proc/%1/cmdline").arg(entry));
            if (!command.open(QIODevice::ReadOnly) || command.readAll() != commandLine)
                continue;
            const pid_t pid = static_cast<pid_t>(entry.toInt());
            // The command line is read again after the pidfd is open. If the pid was reused
            // between the first read and pidfd_open, the second read no longer matches and the
            // handle is closed, so handle_ only ever refers to the sleep.
            const int handle = ::pidfd_open(pid, 0);
            command.seek(0);
            if (handle >= 0 && command.readAll() == commandLine) {
                pid_ = pid;
                handle_ = handle;
                return;
            }
            if (handle >= 0)
                ::close(handle);
        }
        QThread::msleep(20);
    }
}

StartedByOffice::~StartedByOffice()
{
    // The kill goes through the pidfd, so it reaches the sleep even if its pid has since been
    // reused.
    if (handle_ < 0)
        return;
    ::pidfd_send_signal(handle_, SIGKILL, nullptr, 0);
    ::close(handle_);
}

bool StartedByOffice::alive() const
{
    pollfd ended{handle_, POLLIN, 0};
    // A pidfd becomes readable when its process ends, and a timeout of 0 makes poll only look.
    // Without a handle the answer is false.
    return handle_ >= 0 && ::poll(&ended, 1, 0) == 0;
}

} // namespace testing_support
