#include "platform/shell/FileCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

namespace {

QByteArray nativeName(const QString& fileName)
{
    return QFile::encodeName(fileName);
}

QByteArray folderOf(const QByteArray& file)
{
    const qsizetype slash = file.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : file.left(slash);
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

// The names of copies in the making: "<target>.kerbo-part-<random>". A copy
// is locked (flock) as long as it is being made, so that one whose maker
// has died is known by its name and by its lock being free.
QByteArray partPrefix(const QByteArray& target)
{
    return target + ".kerbo-part-";
}

QByteArray partName(const QByteArray& target)
{
    return partPrefix(target) + QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

bool sameInode(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the copies into target that were left unfinished by a program
// killed while making them; a copy still being made is left alone.
void removeLeftovers(const QByteArray& target)
{
    const QByteArray folder = folderOf(target);
    const QByteArray prefix = partPrefix(target.mid(target.lastIndexOf('/') + 1));
    DIR* entries = ::opendir(folder.constData());
    if (!entries)
        return;
    while (const dirent* entry = ::readdir(entries)) {
        if (!QByteArray(entry->d_name).startsWith(prefix))
            continue;
        const QByteArray name = folder + '/' + entry->d_name;
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
            && ::lstat(name.constData(), &named) == 0 && sameInode(opened, named))
            ::unlink(name.constData());
        ::close(fd);
    }
    ::closedir(entries);
}

// The permissions a copy gets: those of the target it replaces (set once the
// file is made, so that nobody else can have opened it), or the usual ones of
// a new file (0666 less the umask).
struct NewFileMode {
    explicit NewFileMode(const QByteArray& target)
        : replacing(::stat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
    {
    }
    mode_t atCreation() const { return replacing ? 0600 : 0666; }
    int apply(int fd) const { return replacing && ::fchmod(fd, existing.st_mode & 07777) != 0 ? errno : 0; }

    struct stat existing {};
    bool replacing;
};

// A copy in the making beside the file it is to replace. Where the file
// system makes unnamed files it has no name until it is complete, so a
// program killed meanwhile leaves nothing behind; otherwise it is made under
// a name of its own (partName) that the next copy into the same target
// recognises and removes.
class Staged {
public:
    Staged(const QString& target, Staging staging)
        : target_(nativeName(target))
    {
        const NewFileMode mode(target_);
        if (staging == Staging::Unnamed)
            openUnnamed(mode);
        if (fd_ < 0)
            openNamed(mode);
        if (const int error = mode.apply(fd_)) {
            discard();
            throw FileError(target, error);
        }
    }
    ~Staged() { discard(); }
    Staged(const Staged&) = delete;
    Staged& operator=(const Staged&) = delete;

    int fd() const { return fd_; }

    // Puts the complete copy in target's place. The lock stays, through a
    // second descriptor, until the copy has its final name; the first is
    // closed before, for its error: a write can fail only at the close.
    void replaceTarget(const QString& target)
    {
        if (::fsync(fd_) != 0)
            throw FileError(target, errno);
        keeper_ = ::dup(fd_);
        if (keeper_ < 0)
            throw FileError(target, errno);
        if (::close(std::exchange(fd_, -1)) != 0)
            throw FileError(target, errno);
        if (name_.isEmpty())
            linkIn(target);
        if (::rename(name_.constData(), target_.constData()) != 0)
            throw FileError(target, errno);
        name_.clear();
        ::close(std::exchange(keeper_, -1));
    }

private:
    void openUnnamed(const NewFileMode& mode)
    {
        fd_ = ::open(folderOf(target_).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode.atCreation());
        // It is named later through /proc; without it, a named copy is made.
        if (fd_ >= 0 && ::access(procName(fd_).constData(), F_OK) != 0)
            ::close(std::exchange(fd_, -1));
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX);
    }

    void openNamed(const NewFileMode& mode)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            QByteArray name = partName(target_);
            const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode.atCreation());
            if (fd < 0 && errno == EEXIST)
                continue;
            if (fd < 0)
                throw FileError(QFile::decodeName(target_), errno);
            // Locked, and still under its name: not taken for a leftover by
            // a copy that cleared the folder in between.
            struct stat opened {};
            struct stat named {};
            if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0
                && sameInode(opened, named)) {
                fd_ = fd;
                name_ = std::move(name);
                return;
            }
            ::close(fd);
        }
        throw FileError(QFile::decodeName(target_), EEXIST);
    }

    // Gives the complete unnamed copy a name of its own beside the target.
    void linkIn(const QString& target)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            QByteArray name = partName(target_);
            if (::linkat(AT_FDCWD, procName(keeper_).constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
                name_ = std::move(name);
                return;
            }
            if (errno != EEXIST)
                throw FileError(target, errno);
        }
        throw FileError(target, EEXIST);
    }

    static QByteArray procName(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

    void discard()
    {
        if (!name_.isEmpty())
            ::unlink(name_.constData());
        name_.clear();
        for (int* fd : {&fd_, &keeper_}) {
            if (*fd >= 0)
                ::close(std::exchange(*fd, -1));
        }
    }

    QByteArray target_;
    QByteArray name_; // empty while the copy is unnamed
    int fd_ = -1;
    int keeper_ = -1;
};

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

QString FolderWithoutAccess(const QString& fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    struct stat status {};
    // Each folder on the way is looked into in turn; the first one that
    // refuses it is the one without access.
    for (qsizetype slash = path.indexOf(u'/', 1); ; slash = path.indexOf(u'/', slash + 1)) {
        const QString next = slash < 0 ? path : path.left(slash);
        if (::stat(nativeName(next).constData(), &status) != 0)
            return errno == EACCES ? QFileInfo(next).path() : QString();
        if (slash < 0)
            return QString();
    }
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

void CopyFile(const QString& source, const QString& target, Staging staging)
{
    const Descriptor in = openRegular(source);
    const QString replaced = replacedName(target);
    // A file the user may not write is not replaced behind its back.
    if (::faccessat(AT_FDCWD, nativeName(replaced).constData(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        throw FileError(target, errno);
    removeLeftovers(nativeName(replaced));
    Staged out(replaced, staging);
    readAndWrite(in.get(), out.fd(), source, target);
    out.replaceTarget(target);
}

} // namespace shell
