#include "platform/shell/LockFile.h"

#include "platform/shell/SystemErrorText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

namespace {

constexpr qsizetype kLongestNote = 4096;

std::runtime_error lockError(const QString& what, const QString& file, const QString& why)
{
    return std::runtime_error(
        QStringLiteral("Невозможно запустить программу: %1 «%2»: %3.").arg(what, file, why).toStdString());
}

const QString& openingFailed()
{
    static const QString text = QStringLiteral("не удалось открыть файл блокировки");
    return text;
}

int openNoFollow(const QByteArray& name, int access, mode_t mode)
{
    return ::open(name.constData(), access | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
}

// The permissions of a lock file that every user of its folder may share:
// readable by all (a lock is taken through any descriptor, and its note is
// read), writable by whoever may write the folder.
mode_t sharedMode(const QByteArray& name)
{
    struct stat folder {};
    const QByteArray parent = QFile::encodeName(QFileInfo(QFile::decodeName(name)).absolutePath());
    const mode_t writers = ::stat(parent.constData(), &folder) == 0 ? folder.st_mode & 0022 : 0;
    return 0644 | writers;
}

// Opens an existing or new lock file; a link under its name, or a file that
// must be the user's own and is not, is removed first. Returns the
// descriptor and tells whether it was opened for writing.
int openLockFile(const QString& path, LockFile::Owner owner, bool& writable)
{
    const QByteArray name = QFile::encodeName(path);
    const bool shared = owner == LockFile::Owner::AnyUser;
    for (int attempt = 0; attempt < 2; ++attempt) {
        writable = true;
        int fd = openNoFollow(name, O_RDWR, shared ? 0644 : 0600);
        if (fd < 0 && errno == EACCES && shared) {
            // Another user's lock file that this one may not write: locking
            // needs only a descriptor.
            writable = false;
            fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        }
        if (fd < 0 && errno != ELOOP)
            throw lockError(openingFailed(), path, systemErrorText(errno));
        if (fd >= 0) {
            struct stat info {};
            if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
                ::close(fd);
                throw lockError(openingFailed(), path, QStringLiteral("это не обычный файл"));
            }
            const bool own = info.st_uid == ::geteuid();
            if (own && shared)
                ::fchmod(fd, sharedMode(name));
            if (own || shared)
                return fd;
            ::close(fd);
        }
        if (::unlink(name.constData()) != 0 && errno != ENOENT)
            throw lockError(openingFailed(), path, systemErrorText(errno));
    }
    throw lockError(openingFailed(), path, QStringLiteral("он принадлежит другому пользователю"));
}

} // namespace

LockFile::~LockFile()
{
    unlock();
}

bool LockFile::tryLock(const QString& path, Owner owner)
{
    unlock();
    bool writable = false;
    const int fd = openLockFile(path, owner, writable);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return false;
        throw lockError(QStringLiteral("не удалось заблокировать файл"), path, systemErrorText(error));
    }
    fd_ = fd;
    writable_ = writable;
    path_ = path;
    return true;
}

void LockFile::unlock()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    writable_ = false;
    path_.clear();
}

void LockFile::writeNote(const QByteArray& note)
{
    if (!held() || !writable_ || ::ftruncate(fd_, 0) != 0)
        return;
    for (qsizetype done = 0; done < note.size();) {
        const ssize_t put = ::pwrite(fd_, note.constData() + done, size_t(note.size() - done), off_t(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return;
        done += put;
    }
}

QByteArray LockFile::readNote(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray note(kLongestNote, Qt::Uninitialized);
    struct stat info {};
    ssize_t got = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        do
            got = ::pread(fd, note.data(), size_t(note.size()), 0);
        while (got < 0 && errno == EINTR);
    }
    ::close(fd);
    note.resize(got > 0 ? got : 0);
    return note;
}

} // namespace shell
