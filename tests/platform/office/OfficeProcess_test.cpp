// Ending our office reaches only its own processes, and the office gets only
// its standard descriptors. A stand-in shows what a real office cannot on
// demand: a launcher (soffice) that runs the real office (soffice.bin),
// which starts a program as it does for a hyperlink, all in the office's
// process group.
#include "platform/office/OfficeProcess.h"
#include "platform/office/OfficeTestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/pidfd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace office;

namespace {

// The launcher runs the real office and waits for it; the real office starts
// a program (a sleep that writes down its id) and then waits on a pipe.
const char kLauncher[] = "#!/bin/sh\n\"$(dirname \"$0\")/soffice.bin\" \"$@\" &\nwait\n";
const char kRealOffice[] =
    "#!/bin/sh\ndir=$(dirname \"$0\")\nsleep 600 &\necho $! > \"$dir/started.tmp\" && mv \"$dir/started.tmp\" \"$dir/started.pid\"\n"
    "read line < \"$dir/hold\"\n";
// A launcher that ends at once, leaving the program it started in its group.
const char kShortLauncher[] =
    "#!/bin/sh\ndir=$(dirname \"$0\")\nsleep 600 &\necho $! > \"$dir/started.tmp\" && mv \"$dir/started.tmp\" \"$dir/started.pid\"\n";

// A process held by its pidfd, killed when this goes.
class Held {
public:
    explicit Held(pid_t pid) : pid_(pid), fd_(pid > 0 ? ::pidfd_open(pid, 0) : -1) {}
    ~Held()
    {
        if (fd_ < 0)
            return;
        ::pidfd_send_signal(fd_, SIGKILL, nullptr, 0);
        ::close(fd_);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    bool alive() const
    {
        pollfd ended{fd_, POLLIN, 0};
        return fd_ >= 0 && ::poll(&ended, 1, 0) == 0;
    }

private:
    pid_t pid_;
    int fd_;
};

class StandInOffice {
public:
    explicit StandInOffice(const char* launcher)
    {
        write(QStringLiteral("soffice"), launcher);
        write(QStringLiteral("soffice.bin"), kRealOffice);
        ::mkfifo(QFile::encodeName(dir_.filePath(QStringLiteral("hold"))).constData(), 0600);
    }
    ~StandInOffice()
    {
        if (process)
            process->kill();
    }

    void start() { process = OfficeProcess::spawn(dir_.filePath(QStringLiteral("soffice")), {}); }

    // The program the office started, once it has written down its id.
    pid_t started() const
    {
        QElapsedTimer timer;
        timer.start();
        QFile file(dir_.filePath(QStringLiteral("started.pid")));
        while (!file.open(QIODevice::ReadOnly) && timer.elapsed() < 10000)
            QThread::msleep(20);
        return static_cast<pid_t>(file.readAll().trimmed().toInt());
    }

    pid_t realOffice() const
    {
        QElapsedTimer timer;
        timer.start();
        pid_t pid = 0;
        while ((pid = testing_support::RealOfficeProcess(process->pid())) == 0 && timer.elapsed() < 10000)
            QThread::msleep(20);
        return pid;
    }

    std::shared_ptr<OfficeProcess> process;

private:
    void write(const QString& name, const char* text)
    {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir dir_;
};

QString linkTarget(const QString& link)
{
    char target[256] = {};
    const ssize_t size = ::readlink(QFile::encodeName(link).constData(), target, sizeof target - 1);
    return size < 0 ? QString() : QString::fromLocal8Bit(target, size);
}

// Where the process's descriptors lead ("pipe:[1234]" for a pipe).
QStringList descriptorTargets(pid_t pid)
{
    QStringList targets;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot))
        targets << QStringLiteral("%1 -> %2").arg(fd, linkTarget(fds.filePath(fd)));
    return targets;
}

} // namespace

TEST(OfficeProcess, AForcedEndKillsTheLauncherAndTheRealOfficeAndNothingElse)
{
    StandInOffice office(kLauncher);
    office.start();
    const Held launcher(office.process->pid());
    const Held real(office.realOffice());
    const Held started(office.started());
    ASSERT_TRUE(real.alive());
    ASSERT_TRUE(started.alive());
    office.process->holdRealOffice();

    office.process->kill();
    EXPECT_TRUE(office.process->waitForExit(10000));
    EXPECT_FALSE(office.process->alive());
    EXPECT_FALSE(launcher.alive());
    EXPECT_FALSE(real.alive());
    EXPECT_TRUE(started.alive()) << "a program the office started went with it";
}

TEST(OfficeProcess, ALauncherThatEndedIsNeverSignalledAgain)
{
    // Its id and its group's may belong to others by now: the program it
    // left behind still runs in that group.
    StandInOffice office(kShortLauncher);
    office.start();
    const Held started(office.started());
    ASSERT_TRUE(started.alive());
    EXPECT_TRUE(office.process->waitForExit(10000));

    office.process->kill();
    QThread::msleep(100);
    EXPECT_TRUE(started.alive());
}

TEST(OfficeProcess, TheOfficeGetsOnlyItsStandardDescriptors)
{
    // As a pipe from our own launcher would be: open, not close-on-exec.
    int ours[2];
    ASSERT_EQ(::pipe(ours), 0);
    const QString pipe = linkTarget(QStringLiteral("/proc/self/fd/%1").arg(ours[0]));
    ASSERT_TRUE(pipe.startsWith(QStringLiteral("pipe:")));
    StandInOffice office(kLauncher);
    office.start();
    const Held started(office.started());
    const pid_t real = office.realOffice();
    ASSERT_GT(real, 0);
    for (const pid_t pid : {office.process->pid(), real}) {
        const QStringList targets = descriptorTargets(pid);
        SCOPED_TRACE(targets.join(u'\n').toStdString());
        EXPECT_FALSE(targets.join(u'\n').contains(pipe));
        for (const QString& standard : {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")})
            EXPECT_TRUE(targets.contains(standard + QStringLiteral(" -> /dev/null")));
    }
    ::close(ours[0]);
    ::close(ours[1]);
}
