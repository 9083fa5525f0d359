#include "platform/shell/FileCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

namespace {

QByteArray nativeName(const QString& fileName)
{
    return QFile::encodeName(fileName);
}

FileKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Pipe;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Device;
}

// A descriptor that is closed however the copy ends.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : fd_(fd)
    {
    }
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept
        : fd_(other.fd_)
    {
        other.fd_ = -1;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;

    int get() const { return fd_; }
    // Closes now, for its error: a write can fail only at the close.
    int close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// Opens a regular file for reading. It is looked at first and opened without
// waiting (a pipe would wait for a writer), then looked at once more through
// the descriptor, in case the name was replaced in between.
Descriptor openRegular(const QString& source)
{
    const QByteArray name = nativeName(source);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        throw FileError(source, errno);
    if (!S_ISREG(status.st_mode))
        throw NotARegularFile(source, kindOfMode(status.st_mode));
    Descriptor in(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (in.get() < 0)
        throw FileError(source, errno);
    if (::fstat(in.get(), &status) != 0)
        throw FileError(source, errno);
    if (!S_ISREG(status.st_mode))
        throw NotARegularFile(source, kindOfMode(status.st_mode));
    return in;
}

// A new file beside target that nobody else can have opened: the existing
// target's permissions, or the usual ones of a new file.
int createBeside(const QString& target, QByteArray& temporary)
{
    struct stat existing {};
    const bool exists = ::stat(nativeName(target).constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = nativeName(target) + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            throw FileError(target, errno);
        if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.constData());
            throw FileError(target, error);
        }
        return fd;
    }
    throw FileError(target, EEXIST);
}

void readAndWrite(int in, int out, const QString& source, const QString& target)
{
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw FileError(source, errno);
        if (got == 0)
            return;
        // A short write is no failure by itself: the rest is written again,
        // and a full disk then says so.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                throw FileError(target, errno);
            done += put;
        }
    }
}

// The file that a link names is the one replaced, as an editor would.
QString replacedName(const QString& target)
{
    const QFileInfo info(target);
    return info.isSymLink() && info.exists() ? info.canonicalFilePath() : target;
}

} // namespace

FileKind KindOf(const QString& fileName)
{
    struct stat status {};
    if (::stat(nativeName(fileName).constData(), &status) != 0)
        return FileKind::Missing;
    return kindOfMode(status.st_mode);
}

FileError::FileError(const QString& fileName, int errorNumber)
    : std::runtime_error(std::strerror(errorNumber))
    , fileName_(fileName)
    , errorNumber_(errorNumber)
{
}

NotARegularFile::NotARegularFile(const QString& fileName, FileKind kind)
    : std::runtime_error("not a regular file")
    , fileName_(fileName)
    , kind_(kind)
{
}

void CopyFile(const QString& source, const QString& target)
{
    const Descriptor in = openRegular(source);
    const QString replaced = replacedName(target);
    // A file the user may not write is not replaced behind its back.
    if (::faccessat(AT_FDCWD, nativeName(replaced).constData(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        throw FileError(target, errno);
    QByteArray temporary;
    Descriptor out(createBeside(replaced, temporary));
    try {
        readAndWrite(in.get(), out.get(), source, target);
        if (::fsync(out.get()) != 0 || out.close() != 0)
            throw FileError(target, errno);
        if (::rename(temporary.constData(), nativeName(replaced).constData()) != 0)
            throw FileError(target, errno);
    } catch (...) {
        ::unlink(temporary.constData());
        throw;
    }
}

} // namespace shell
