#include "platform/shell/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace shell {

namespace {
// One request per line: "raise", or "open " and the file name in percent
// encoding (a file name may hold any character but NUL).
constexpr char kRaiseRequest[] = "raise";
constexpr char kOpenRequest[] = "open ";
} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent)
    , basePath_(QDir::tempPath() + QStringLiteral("/%1-%2").arg(name).arg(::getuid()))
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
    return basePath_ + QStringLiteral(".socket");
}

bool SingleInstance::tryBecomeFirst()
{
    const QByteArray lockPath = QFile::encodeName(basePath_ + QStringLiteral(".lock"));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error(std::string(lockPath.constData()) + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return false;
        throw std::runtime_error(std::string(lockPath.constData()) + ": " + std::strerror(error));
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
