#include "platform/shell/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace shell {

namespace {
constexpr char kRaiseRequest[] = "raise\n";
}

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
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kRaiseRequest);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            if (client->readAll().contains(QByteArrayView(kRaiseRequest).chopped(1)))
                Q_EMIT raiseRequested();
        });
    }
}

} // namespace shell
