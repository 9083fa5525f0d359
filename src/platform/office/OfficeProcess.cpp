#include "platform/office/OfficeProcess.h"

#include "platform/office/OfficeError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/pidfd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace office {

namespace {

// For signal handlers, which may only kill: the descriptors of the office
// last started or adopted.
std::atomic<int> g_latestLauncher{-1};
std::atomic<int> g_latestReal{-1};

// Fields of /proc/<pid>/stat after the command's name: [0] state, [1] parent,
// [19] start time.
QList<QByteArray> statFields(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    const qsizetype nameEnd = text.lastIndexOf(')');
    return nameEnd < 0 ? QList<QByteArray>() : text.mid(nameEnd + 2).split(' ');
}

QByteArray readProc(pid_t pid, const char* entry)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(entry)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An office launcher or office started for our pipe.
bool isOurOffice(pid_t pid, const QString& marker)
{
    const QByteArray text = readProc(pid, "cmdline");
    return (text.contains("oosplash") || text.contains("soffice")) && text.contains(marker.toUtf8());
}

void signalHeld(int fd, int signal) noexcept
{
    if (fd >= 0)
        ::pidfd_send_signal(fd, signal, nullptr, 0);
}

void closeHeld(int& fd, std::atomic<int>& latest) noexcept
{
    if (fd < 0)
        return;
    int expected = fd;
    latest.compare_exchange_strong(expected, -1);
    ::close(fd);
    fd = -1;
}

// The office turns file URLs into file names with its locale's character
// set: in a C or missing locale Cyrillic names are not found. Its character
// type is UTF-8 whatever ours is; LC_ALL, which would override that, is
// handed on as LANG so that the other categories stay as they were.
std::vector<QByteArray> officeEnvironment()
{
    std::vector<QByteArray> result;
    QByteArray all;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray item(*entry);
        if (item.startsWith("LC_ALL="))
            all = item.mid(7);
        else if (!item.startsWith("LC_CTYPE="))
            result.push_back(item);
    }
    if (!all.isEmpty()) {
        std::erase_if(result, [](const QByteArray& item) { return item.startsWith("LANG="); });
        result.push_back("LANG=" + all);
    }
    result.push_back("LC_CTYPE=C.UTF-8");
    return result;
}

std::vector<char*> pointers(std::vector<QByteArray>& items)
{
    std::vector<char*> result;
    for (QByteArray& item : items)
        result.push_back(item.data());
    result.push_back(nullptr);
    return result;
}

} // namespace

OfficeProcess::OfficeProcess(Handle launcher, bool ourChild) : launcher_(launcher), unreaped_(ourChild)
{
    g_latestLauncher.store(launcher_.fd);
    g_latestReal.store(-1);
}

OfficeProcess::~OfficeProcess()
{
    closeHeld(launcher_.fd, g_latestLauncher);
    closeHeld(real_.fd, g_latestReal);
}

bool OfficeProcess::ended(const Handle& handle)
{
    if (handle.fd < 0)
        return true;
    pollfd ready{handle.fd, POLLIN, 0};
    return ::poll(&ready, 1, 0) > 0;
}

std::shared_ptr<OfficeProcess> OfficeProcess::adopt(pid_t pid, const QString& marker)
{
    if (pid <= 0)
        return nullptr;
    const int fd = ::pidfd_open(pid, 0);
    if (fd < 0)
        return nullptr;
    // Checked once held: the process now at `pid` is the one held, or that
    // one has ended and nothing can reach it any more.
    if (!isOurOffice(pid, marker)) {
        ::close(fd);
        return nullptr;
    }
    // Started by this process earlier (and forgotten since): ours to reap.
    const QList<QByteArray> fields = statFields(pid);
    const bool ourChild = fields.size() > 1 && fields[1] == QByteArray::number(::getpid());
    return std::shared_ptr<OfficeProcess>(new OfficeProcess({pid, fd}, ourChild));
}

std::shared_ptr<OfficeProcess> OfficeProcess::spawn(const QString& program, const QStringList& arguments)
{
    std::vector<QByteArray> argumentStorage{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        argumentStorage.push_back(argument.toUtf8());
    std::vector<QByteArray> environment = officeEnvironment();
    const std::vector<char*> argv = pointers(argumentStorage);
    const std::vector<char*> envp = pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Whatever we inherited without close-on-exec (a pipe of our own
    // launcher) must not stay open in an office that outlives us.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own: a terminal's Ctrl+C that ends us leaves the
    // user's documents alone.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw OfficeStartError(QStringLiteral("Cannot start %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(error))));
    // Our child, not yet reaped: its id cannot have been reused.
    const int fd = ::pidfd_open(pid, 0);
    if (fd < 0) {
        const int openError = errno;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        throw OfficeStartError(QStringLiteral("Cannot hold %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(openError))));
    }
    return std::shared_ptr<OfficeProcess>(new OfficeProcess({pid, fd}, true));
}

bool OfficeProcess::alive()
{
    const std::lock_guard lock(mutex_);
    // Once it has ended it is a zombie until reaped, so its id is still
    // its own here; an unreaped child would stay a zombie until we end.
    if (unreaped_ && ended(launcher_)) {
        ::waitpid(launcher_.pid, nullptr, WNOHANG);
        unreaped_ = false;
    }
    return !ended(launcher_) || !ended(real_);
}

bool OfficeProcess::waitForExit(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (alive()) {
        if (timer.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

void OfficeProcess::holdRealOffice()
{
    const std::lock_guard lock(mutex_);
    if (!ended(real_) || ended(launcher_))
        return;
    const QByteArray parent = QByteArray::number(launcher_.pid);
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = static_cast<pid_t>(entry.toInt(&number));
        if (!number)
            continue;
        const QList<QByteArray> seen = statFields(pid);
        if (seen.size() < 20 || seen[0] == "Z" || seen[1] != parent || readProc(pid, "comm").trimmed() != "soffice.bin")
            continue;
        const int fd = ::pidfd_open(pid, 0);
        if (fd < 0)
            continue;
        // Checked once held: the same process (same start), still the
        // child of the launcher we hold, which still runs.
        const QList<QByteArray> held = statFields(pid);
        if (held.size() >= 20 && held[1] == parent && held[19] == seen[19] && !ended(launcher_)) {
            closeHeld(real_.fd, g_latestReal);
            real_ = {pid, fd};
            g_latestReal.store(fd);
            return;
        }
        ::close(fd);
    }
}

void OfficeProcess::kill() noexcept
{
    try {
        holdRealOffice(); // the launcher may have restarted it
    } catch (...) {
        // Kill what is held.
    }
    const std::lock_guard lock(mutex_);
    signalHeld(real_.fd, SIGKILL);
    signalHeld(launcher_.fd, SIGKILL);
}

void OfficeProcess::killLatestFromSignalHandler() noexcept
{
    signalHeld(g_latestReal.load(), SIGKILL);
    signalHeld(g_latestLauncher.load(), SIGKILL);
}

} // namespace office
