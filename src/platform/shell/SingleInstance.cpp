#include "platform/shell/SingleInstance.h"

#include "platform/shell/PrivateFolder.h"
#include "platform/shell/SystemErrorText.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>
#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

namespace {
// One request per line: "raise", or "open " and the file name in percent
// encoding (a file name may hold any character but NUL).
constexpr char kRaiseRequest[] = "raise";
constexpr char kOpenRequest[] = "open ";

std::runtime_error lockError(const QString& what, const QString& file, const QString& why)
{
    return std::runtime_error(
        QStringLiteral("Невозможно запустить программу: %1 «%2»: %3.").arg(what, file, why).toStdString());
}

// Opens this user's lock file. Whatever else stands under its name (a link,
// a file of another user: only the superuser could have put one into the
// user's own folder) is removed, never followed or trusted.
int openLockFile(const QString& path)
{
    const QString what = QStringLiteral("не удалось открыть файл блокировки");
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0 && errno != ELOOP)
            throw lockError(what, path, systemErrorText(errno));
        if (fd >= 0) {
            struct stat info {};
            if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
                return fd;
            ::close(fd);
        }
        if (::unlink(name.constData()) != 0 && errno != ENOENT)
            throw lockError(what, path, systemErrorText(errno));
    }
    throw lockError(what, path, QStringLiteral("он принадлежит другому пользователю"));
}

// Whether the process at the other end of a local socket runs as this user.
bool peerIsThisUser(qintptr descriptor)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    return descriptor >= 0
           && ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
           && peer.uid == ::geteuid();
}

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent)
    , name_(name)
{
}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

QString SingleInstance::socketPath() const
{
    return basePath_.isEmpty() ? QString() : basePath_ + QStringLiteral(".socket");
}

bool SingleInstance::tryBecomeFirst()
{
    basePath_ = privateFolder(name_) + u'/' + name_;
    const QString lockPath = basePath_ + QStringLiteral(".lock");
    const int fd = openLockFile(lockPath);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return false;
        throw lockError(QStringLiteral("не удалось заблокировать файл"), lockPath, systemErrorText(error));
    }
    lockFd_ = fd;

    // We hold the lock, so any socket file left here belongs to a dead copy.
    QLocalServer::removeServer(socketPath());
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    // A copy that cannot listen still runs; later copies then just end.
    server_->listen(socketPath());
    return true;
}

bool SingleInstance::askFirstToRaise(int timeoutMs) const
{
    return send(QByteArray(kRaiseRequest) + '\n', timeoutMs);
}

bool SingleInstance::askFirstToOpen(const QString& file, int timeoutMs) const
{
    return send(kOpenRequest + file.toUtf8().toPercentEncoding() + '\n', timeoutMs);
}

bool SingleInstance::send(const QByteArray& request, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // What this user opens is told to no one else.
    if (!peerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    socket.write(request);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::handleRequest(const QByteArray& line)
{
    // Announced from the event loop, not from inside the socket's handlers:
    // a receiver may well run a modal window.
    if (line == kRaiseRequest) {
        QTimer::singleShot(0, this, [this] { Q_EMIT raiseRequested(); });
    } else if (line.startsWith(kOpenRequest)) {
        const QString file = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(int(sizeof kOpenRequest) - 1)));
        QTimer::singleShot(0, this, [this, file] { Q_EMIT openRequested(file); });
    }
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        if (!peerIsThisUser(client->socketDescriptor())) {
            client->abort();
            client->deleteLater();
            continue;
        }
        auto pending = std::make_shared<QByteArray>();
        const auto take = [this, client, pending] {
            pending->append(client->readAll());
            for (qsizetype end = pending->indexOf('\n'); end >= 0; end = pending->indexOf('\n')) {
                const QByteArray line = pending->left(end);
                pending->remove(0, end + 1);
                handleRequest(line);
            }
        };
        connect(client, &QLocalSocket::readyRead, this, take);
        // What came with the disconnection is read before the socket goes.
        connect(client, &QLocalSocket::disconnected, this, [client, pending, take] {
            take();
            client->deleteLater();
        });
        if (client->bytesAvailable() > 0)
            take();
    }
}

} // namespace shell
