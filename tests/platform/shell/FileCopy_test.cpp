/*
 * Tests shell::CopyFile and shell::KindOf on real files in a scratch folder. Each test writes a
 * source and often an earlier target, runs the copy, and then checks the target's bytes and
 * permissions and the folder's file list. The staged cases run under both Staging values, one of
 * them in a forked child that the kernel ends part-way through. The unstaged cases check which
 * part files survive, how links are followed, how non-regular files are refused, and which name
 * and errno a failure carries. The full-disk case runs only when a SmallDisk can be mounted.
 */
#include "platform/shell/FileCopy.h"
#include "support/NamedPipe.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using shell::FileKind;
using shell::Staging;
using testing_support::TempDir;

// The length is given so that the 16 bytes keep the trailing zero. The source is 16 + 70000 =
// 70016 bytes in all.
const QByteArray kBytes = QByteArray("SQLite format 3\0", 16) + QByteArray(70000, 'p');

// Hidden names are listed too, so a dot-named leftover would show. The list is sorted by name so
// it compares in order, and folders are not listed.
QStringList filesIn(const TempDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A listening local socket under a name, for as long as it lives.
class SocketFile {
public:
    // The address is zeroed first and at most sizeof sun_path - 1 bytes are copied, so the path
    // always stays zero-terminated. bind creates the socket file. If socket() failed, fd_ is -1,
    // bind fails and bound() reports false.
    explicit SocketFile(const QString& fileName)
        : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(fileName);
        std::memcpy(address.sun_path, name.constData(), std::min<size_t>(name.size(), sizeof address.sun_path - 1));
        bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~SocketFile() { ::close(fd_); }
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;
    bool bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

// Every TEST_P below runs once for each Staging value, under the names unnamed and named.
class FileCopyStaged : public ::testing::TestWithParam<Staging> {};

TEST_P(FileCopyStaged, CopiesTheBytesAndReplacesTheTargetKeepingItsPermissions)
{
    TempDir dir;
    const QString source = dir.write(QStringLiteral("a.kbp"), kBytes);
    const QString target = dir.write(QStringLiteral("b.kbp"), "earlier");
    // The earlier target gets owner read/write and group read, which the source's mode need not
    // match.
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    shell::CopyFile(source, target, GetParam());
    EXPECT_EQ(dir.read(QStringLiteral("b.kbp")), kBytes);
    // Qt also reports the User flags because the test's own user owns the file. No other bits are
    // expected, so the replaced target must carry the earlier file's mode.
    EXPECT_EQ(QFile::permissions(target), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                              | QFile::ReadGroup);
    // Nothing of the copy's own is left beside it.
    EXPECT_EQ(filesIn(dir), (QStringList{"a.kbp", "b.kbp"}));

    // The same copy into a target that does not exist yet.
    const QString fresh = dir.file(QStringLiteral("c.kbp"));
    shell::CopyFile(source, fresh, GetParam());
    EXPECT_EQ(dir.read(QStringLiteral("c.kbp")), kBytes);
    EXPECT_EQ(filesIn(dir), (QStringList{"a.kbp", "b.kbp", "c.kbp"}));
}

// A copy killed half-way, here by the file size limit: the kernel ends the
// process at the limit as kill -9 would, and nothing of the program runs.
// The target stays as it was; an unnamed copy leaves nothing behind, a
// named one a leftover that the next copy into the same target removes.
TEST_P(FileCopyStaged, ACopyKilledHalfWayLeavesNoPartialCopyForGood)
{
    TempDir dir;
    // The source is 70016 + 4 << 20 (4194304) bytes, far past the 256 KiB limit the child sets.
    const QString source = dir.write(QStringLiteral("a.kbp"), kBytes + QByteArray(4 << 20, 'q'));
    const QString target = dir.write(QStringLiteral("b.kbp"), "earlier");
    // Only the forked child meets the size limit. It leaves by _exit so the copied test process
    // runs no exit handlers.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With no core file allowed, the signal leaves nothing extra in the folder. A write past
        // 262144 bytes raises SIGXFSZ, whose default action ends the process. A failed setrlimit
        // exits with 1, which the parent's check rejects.
        const rlimit noCore{0, 0};
        const rlimit small{256 * 1024, 256 * 1024};
        if (::setrlimit(RLIMIT_CORE, &noCore) != 0 || ::setrlimit(RLIMIT_FSIZE, &small) != 0)
            ::_exit(1);
        // An exception is swallowed and the child exits with 0. That is not a signal, so a copy
        // that reported an error instead of being killed fails the check below.
        try {
            shell::CopyFile(source, target, GetParam());
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(dir.read(QStringLiteral("b.kbp")), QByteArray("earlier"));
    const QStringList left = filesIn(dir);
    // An unnamed copy leaves no name in the folder. A named one leaves a third file that sorts
    // after b.kbp and carries the part prefix.
    if (GetParam() == Staging::Unnamed) {
        EXPECT_EQ(left, (QStringList{"a.kbp", "b.kbp"}));
    } else {
        ASSERT_EQ(left.size(), 3) << left.join(u' ').toStdString();
        EXPECT_TRUE(left.at(2).startsWith(QStringLiteral("b.kbp.kerbo-part-"))) << left.join(u' ').toStdString();
    }

    // Run here without the limit, the copy completes and removes the named leftover of the killed
    // one.
    shell::CopyFile(source, target, GetParam());
    EXPECT_EQ(filesIn(dir), (QStringList{"a.kbp", "b.kbp"}));
    EXPECT_EQ(dir.read(QStringLiteral("b.kbp")), dir.read(QStringLiteral("a.kbp")));
}

INSTANTIATE_TEST_SUITE_P(Staging, FileCopyStaged, ::testing::Values(Staging::Unnamed, Staging::Named),
                         [](const auto& info) { return info.param == Staging::Unnamed ? "unnamed" : "named"; });

// Only the leftovers of copies into the same target are removed, and not a
// copy that another program is still making (it holds its lock).
TEST(FileCopy, ACopyStillBeingMadeIsNoLeftover)
{
    // Of the four extra files, only b.kbp.kerbo-part-dead is a leftover of this target that nobody
    // holds. The c.kbp part belongs to another target, and .bak does not have the part form.
    TempDir dir;
    const QString source = dir.write(QStringLiteral("a.kbp"), kBytes);
    const QString target = dir.write(QStringLiteral("b.kbp"), "earlier");
    dir.write(QStringLiteral("b.kbp.kerbo-part-dead"), "half");
    dir.write(QStringLiteral("c.kbp.kerbo-part-dead"), "half");
    dir.write(QStringLiteral("b.kbp.bak"), "the user's");
    const QString live = dir.write(QStringLiteral("b.kbp.kerbo-part-live"), "being made");
    const int fd = ::open(QFile::encodeName(live).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // flock works on a read-only descriptor. The exclusive lock stands for another program still
    // writing, and it holds until the descriptor is closed after the check.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    shell::CopyFile(source, target);
    EXPECT_EQ(filesIn(dir),
              (QStringList{"a.kbp", "b.kbp", "b.kbp.bak", "b.kbp.kerbo-part-live", "c.kbp.kerbo-part-dead"}));
    ::close(fd);
}

// The copy writes through link.kbp into real.kbp, and link.kbp remains a link naming real.
TEST(FileCopy, ALinkedTargetReplacesTheFileItNames)
{
    TempDir dir;
    const QString source = dir.write(QStringLiteral("a.kbp"), kBytes);
    const QString real = dir.write(QStringLiteral("real.kbp"), "earlier");
    ASSERT_TRUE(QFile::link(real, dir.file(QStringLiteral("link.kbp"))));
    shell::CopyFile(source, dir.file(QStringLiteral("link.kbp")));
    EXPECT_EQ(dir.read(QStringLiteral("real.kbp")), kBytes);
    EXPECT_EQ(QFileInfo(dir.file(QStringLiteral("link.kbp"))).symLinkTarget(), real);
}

// Whatever is not a regular file is refused before anything is read from
// it; a pipe is never opened, and the target stays as it was.
TEST(FileCopy, WhatIsNoRegularFileIsRefusedWithoutOpeningIt)
{
    // There is one case per kind: a pipe, a link to it (reported as Pipe, so the link is
    // followed), a socket, a folder and the /dev/null device.
    TempDir dir;
    const QString target = dir.write(QStringLiteral("b.kbp"), "earlier");
    const testing_support::NamedPipe pipe(dir.file(QStringLiteral("pipe.kbp")));
    const SocketFile socket(dir.file(QStringLiteral("socket.kbp")));
    ASSERT_TRUE(socket.bound());
    ASSERT_TRUE(QDir().mkdir(dir.file(QStringLiteral("folder.kbp"))));
    ASSERT_TRUE(QFile::link(pipe.fileName(), dir.file(QStringLiteral("link.kbp"))));
    const struct {
        const char* name;
        FileKind kind;
    } cases[] = {
        {"pipe.kbp", FileKind::Pipe},     {"link.kbp", FileKind::Pipe},     {"socket.kbp", FileKind::Socket},
        {"folder.kbp", FileKind::Folder}, {"/dev/null", FileKind::Device},
    };
    for (const auto& c : cases) {
        // Absolute names are used as they are, and the others are taken inside the scratch folder.
        const QString source = QString::fromUtf8(c.name).startsWith(u'/') ? QString::fromUtf8(c.name)
                                                                           : dir.file(QString::fromUtf8(c.name));
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shell::KindOf(source), c.kind);
        try {
            shell::CopyFile(source, target);
            ADD_FAILURE() << "copied";
        } catch (const shell::NotARegularFile& refused) {
            EXPECT_EQ(refused.kind(), c.kind);
            // The error names the source as given, so for the link case it is link.kbp and not the
            // pipe.
            EXPECT_EQ(refused.fileName(), source);
        }
        EXPECT_EQ(dir.read(QStringLiteral("b.kbp")), QByteArray("earlier"));
    }
    // Checked after all cases, so neither the pipe nor the link to it was ever opened.
    EXPECT_FALSE(pipe.openedForReading());
    EXPECT_EQ(shell::KindOf(dir.file(QStringLiteral("none.kbp"))), FileKind::Missing);
    EXPECT_EQ(shell::KindOf(target), FileKind::Regular);
}

// The error names the file that failed and carries the system's number.
TEST(FileCopy, AFailureNamesItsFileAndLeavesTheTarget)
{
    // A missing source gives ENOENT naming the source. A target in a missing folder gives ENOENT
    // naming the target. A target under a plain file gives ENOTDIR.
    TempDir dir;
    const QString source = dir.write(QStringLiteral("a.kbp"), kBytes);
    dir.write(QStringLiteral("plain.txt"), "text");
    const struct {
        QString source;
        QString target;
        QString failed;
        int errorNumber;
    } cases[] = {
        {dir.file(QStringLiteral("none.kbp")), dir.file(QStringLiteral("b.kbp")), dir.file(QStringLiteral("none.kbp")),
         ENOENT},
        {source, dir.file(QStringLiteral("missing/b.kbp")), dir.file(QStringLiteral("missing/b.kbp")), ENOENT},
        {source, dir.file(QStringLiteral("plain.txt/b.kbp")), dir.file(QStringLiteral("plain.txt/b.kbp")), ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        try {
            shell::CopyFile(c.source, c.target);
            ADD_FAILURE() << "copied";
        } catch (const shell::FileError& error) {
            EXPECT_EQ(error.fileName(), c.failed);
            EXPECT_EQ(error.errorNumber(), c.errorNumber);
        }
    }
    // Neither a target nor a staged copy was created in any case.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"a.kbp", "plain.txt"}));
}

// A disk that cannot be mounted skips the test with its reason.
TEST(FileCopy, AFullDiskSaysSoAndLeavesTheEarlierFile)
{
    TempDir dir;
    const QString source = dir.write(QStringLiteral("a.kbp"), kBytes);
    testing_support::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    const QString target = disk.file(QStringLiteral("b.kbp"));
    {
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    // The earlier file is written before the disk is filled. fill leaves a file named filler, as
    // the final list shows.
    disk.fill();
    try {
        shell::CopyFile(source, target);
        ADD_FAILURE() << "copied";
    } catch (const shell::FileError& error) {
        EXPECT_EQ(error.fileName(), target);
        EXPECT_EQ(error.errorNumber(), ENOSPC);
    }
    QFile earlier(target);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
    // Only the earlier file and the filler remain, so no staged copy is left on the full disk.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), (QStringList{"b.kbp", "filler"}));
}

} // namespace
