/*
 * Mounts a size-limited tmpfs on a private TempDir so tests can run out of space or write to a
 * read-only disk; without the rights to mount, the constructor records the reason instead of
 * failing. The TempDir member is built before the constructor body runs, so path() already names
 * the mount point.
 */
#include "SmallDisk.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testing_support {

SmallDisk::SmallDisk(qint64 bytes)
{
    // With the default of 512 * 1024 bytes, the options read size=524288,mode=0755.
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData())
        == 0)
        mounted_ = true;
    else
        whyNot_ = QStringLiteral("a small disk cannot be mounted here (%1); it takes the superuser")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

void SmallDisk::fill() const
{
    const int fd = ::open(QFile::encodeName(file(QStringLiteral("filler"))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot make the filler of a small disk");
    const QByteArray block(4096, 'x');
    // Writes whole blocks until a write returns zero or fails for lack of space, then single bytes
    // to take the room a block could not fit.
    while (::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) {
    }
    // The last page may have room for a few bytes more.
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
}

bool SmallDisk::makeReadOnly() const
{
    return mounted_
        && ::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                   nullptr)
        == 0;
}

} // namespace testing_support
