#include "platform/office/OfficeProcess.h"

#include "platform/office/OfficeError.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace office {

namespace {

std::atomic<pid_t> g_group{0};

// An adopted id could have been reused by an unrelated program: only an
// office launcher or office started for our pipe is ours to talk to and kill.
bool isOurOffice(pid_t pid, const QString& marker)
{
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!cmdline.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = cmdline.readAll();
    return (text.contains("oosplash") || text.contains("soffice")) && text.contains(marker.toUtf8());
}

} // namespace

pid_t OfficeProcess::currentGroup() noexcept
{
    return g_group.load();
}

OfficeProcess OfficeProcess::adopt(pid_t pid, const QString& marker)
{
    if (pid <= 0 || ::kill(pid, 0) != 0 || !isOurOffice(pid, marker))
        return {};
    g_group.store(pid);
    return OfficeProcess(pid);
}

// The office turns file URLs into file names with its locale's character
// set: in a C or missing locale Cyrillic names are not found. Its character
// type is UTF-8 whatever ours is; LC_ALL, which would override that, is
// handed on as LANG so that the other categories stay as they were.
static std::vector<QByteArray> officeEnvironment()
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

OfficeProcess OfficeProcess::spawn(const QString& program, const QStringList& arguments)
{
    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        storage.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> environment = officeEnvironment();
    std::vector<char*> envp;
    for (QByteArray& item : environment)
        envp.push_back(item.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw OfficeStartError(QStringLiteral("Cannot start %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(error))));
    g_group.store(pid);
    return OfficeProcess(pid);
}

bool OfficeProcess::alive()
{
    if (pid_ <= 0)
        return false;
    // Reaps it when it is our child (also one adopted from an earlier start
    // in this process): an unreaped child would still answer kill(pid, 0).
    int status = 0;
    const pid_t result = ::waitpid(pid_, &status, WNOHANG);
    if (result == pid_)
        return false;
    if (result == 0)
        return true;
    return ::kill(pid_, 0) == 0;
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

void OfficeProcess::killGroup()
{
    if (pid_ <= 0)
        return;
    // The group outlives the launcher while the real office still runs.
    ::kill(-pid_, SIGKILL);
    waitForExit(2000); // reaps it when it is our child
    pid_t expected = pid_;
    g_group.compare_exchange_strong(expected, 0);
    pid_ = 0;
}

} // namespace office
