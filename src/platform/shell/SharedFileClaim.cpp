#include "platform/shell/SharedFileClaim.h"

#include <QByteArrayList>
#include <QFile>

#include <cerrno>
#include <optional>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

namespace {

// The note: one "key=value" a line; the socket's name in percent encoding,
// since a folder's name may hold a line end.
constexpr char kUserKey[] = "uid=";
constexpr char kProcessKey[] = "pid=";
constexpr char kSocketKey[] = "socket=";

QByteArray note(const QString& socketPath)
{
    QByteArray text = kUserKey + QByteArray::number(::geteuid()) + '\n';
    text += kProcessKey + QByteArray::number(::getpid()) + '\n';
    if (!socketPath.isEmpty())
        text += kSocketKey + socketPath.toUtf8().toPercentEncoding() + '\n';
    return text;
}

std::optional<uint> number(const QByteArray& text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    return ok ? std::optional<uint>(value) : std::nullopt;
}

bool sameFile(const QString& a, const QString& b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
           && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

} // namespace

QString SharedFileClaim::lockFileOf(const QString& file)
{
    return file + QStringLiteral(".lock");
}

bool SharedFileClaim::tryClaim(const QString& file)
{
    if (held() && sameFile(lock_.path(), lockFileOf(file)))
        return true;
    release();
    if (!lock_.tryLock(lockFileOf(file), LockFile::Owner::AnyUser))
        return false;
    file_ = file;
    lock_.writeNote(note(QString()));
    return true;
}

void SharedFileClaim::release()
{
    lock_.unlock();
    file_.clear();
}

void SharedFileClaim::setContact(const QString& socketPath)
{
    lock_.writeNote(note(socketPath));
}

SharedFileClaim::Holder SharedFileClaim::holderOf(const QString& file)
{
    Holder holder;
    std::optional<uint> uid;
    std::optional<uint> pid;
    const QByteArray text = LockFile::readNote(lockFileOf(file));
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith(kUserKey))
            uid = number(line.mid(int(sizeof kUserKey) - 1));
        else if (line.startsWith(kProcessKey))
            pid = number(line.mid(int(sizeof kProcessKey) - 1));
        else if (line.startsWith(kSocketKey))
            holder.socketPath = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(int(sizeof kSocketKey) - 1)));
    }
    // A note whose writer has ended was left by an earlier holder that the
    // present one could not overwrite (a lock file it may not write): it
    // tells nothing of the present holder.
    holder.known = uid && pid && *pid > 0 && (::kill(pid_t(*pid), 0) == 0 || errno == EPERM);
    holder.thisUser = holder.known && *uid == ::geteuid();
    if (!holder.known)
        holder.socketPath.clear();
    return holder;
}

} // namespace shell
