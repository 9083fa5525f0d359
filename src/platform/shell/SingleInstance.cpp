#include "platform/shell/SingleInstance.h"

#include "platform/shell/PrivateFolder.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace shell {

namespace {
// One request per connection, one line: "raise", or "open " and the file name
// in percent encoding (a file name may hold any character but NUL). The
// answer, once the request is taken, is the line "ok".
constexpr char kRaiseRequest[] = "raise";
constexpr char kOpenRequest[] = "open ";
constexpr char kTaken[] = "ok";

// Whether the process at the other end of a local socket runs as this user.
bool peerIsThisUser(qintptr descriptor)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    return descriptor >= 0
           && ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
           && peer.uid == ::geteuid();
}

// Whether the sender of a request still waits for its answer: it closes its
// end when it gives up.
bool senderWaits(const QLocalSocket* sender)
{
    if (!sender || sender->state() != QLocalSocket::ConnectedState || sender->socketDescriptor() < 0)
        return false;
    pollfd end{static_cast<int>(sender->socketDescriptor()), POLLRDHUP, 0};
    return ::poll(&end, 1, 0) == 0;
}

int msecondsLeft(const QDeadlineTimer& deadline)
{
    if (deadline.isForever())
        return -1;
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, std::numeric_limits<int>::max()));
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
}

QString SingleInstance::socketPath() const
{
    return basePath_.isEmpty() ? QString() : basePath_ + QStringLiteral(".socket");
}

bool SingleInstance::tryBecomeFirst()
{
    basePath_ = privateFolder(name_) + u'/' + name_;
    if (!lock_.tryLock(basePath_ + QStringLiteral(".lock"), LockFile::Owner::ThisUser))
        return false;

    // We hold the lock, so any socket file left here belongs to a dead copy.
    QLocalServer::removeServer(socketPath());
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    // A copy that cannot listen still runs; later copies then tell their
    // users that it did not answer.
    server_->listen(socketPath());
    return true;
}

bool SingleInstance::isAnotherCopysSocket(const QString& socketPath) const
{
    const QFileInfo socket(socketPath);
    return socket.isAbsolute() && socketPath != this->socketPath()
           && socket.fileName() == name_ + QStringLiteral(".socket") && privateFolderProblem(socket.path()).isEmpty();
}

void SingleInstance::serve()
{
    serving_ = true;
    for (const Request& request : std::exchange(kept_, {}))
        carryOut(request);
}

SingleInstance::HandOver SingleInstance::handOver(const QString& file, QDeadlineTimer deadline) const
{
    return handOverTo(socketPath(), file, deadline);
}

SingleInstance::HandOver SingleInstance::handOverTo(const QString& socketPath, const QString& file,
                                                    QDeadlineTimer deadline)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(msecondsLeft(deadline)))
        return HandOver::Unanswered;
    // What this user opens is told to no one else.
    if (!peerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return HandOver::OtherUser;
    }
    const QByteArray request = file.isEmpty() ? QByteArray(kRaiseRequest)
                                              : kOpenRequest + file.toUtf8().toPercentEncoding();
    socket.write(request + '\n');
    if (!socket.waitForBytesWritten(msecondsLeft(deadline))) {
        socket.abort();
        return HandOver::Unanswered;
    }
    while (!socket.canReadLine() && !deadline.hasExpired() && socket.waitForReadyRead(msecondsLeft(deadline))) {
    }
    const bool taken = socket.canReadLine() && socket.readLine().trimmed() == kTaken;
    // Closing tells the running copy that nobody waits for a request it has
    // not taken yet.
    socket.abort();
    return taken ? HandOver::Taken : HandOver::Unanswered;
}

void SingleInstance::take(QLocalSocket* sender, const QByteArray& line)
{
    if (serving_)
        carryOut({sender, line});
    else
        kept_.append({sender, line});
}

void SingleInstance::carryOut(const Request& request)
{
    const QByteArray& line = request.line;
    const bool opening = line.startsWith(kOpenRequest);
    // A sender that gave up has told its user that the request was not
    // carried out; what is no request is not answered.
    if ((!opening && line != kRaiseRequest) || !senderWaits(request.sender))
        return;
    request.sender->write(QByteArray(kTaken) + '\n');
    request.sender->flush();
    request.sender->disconnectFromServer();
    // Announced from the event loop, not from inside the socket's handlers:
    // a receiver may well run a modal window.
    if (!opening) {
        QTimer::singleShot(0, this, [this] { Q_EMIT raiseRequested(); });
        return;
    }
    const QString file = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(int(sizeof kOpenRequest) - 1)));
    QTimer::singleShot(0, this, [this, file] { Q_EMIT openRequested(file); });
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        if (!peerIsThisUser(client->socketDescriptor())) {
            client->abort();
            client->deleteLater();
            continue;
        }
        auto pending = std::make_shared<QByteArray>();
        const auto read = [this, client, pending] {
            pending->append(client->readAll());
            const qsizetype end = pending->indexOf('\n');
            if (end < 0)
                return;
            const QByteArray line = pending->left(end);
            // One request a connection: whatever follows is not read.
            disconnect(client, &QLocalSocket::readyRead, this, nullptr);
            take(client, line);
        };
        connect(client, &QLocalSocket::readyRead, this, read);
        if (client->bytesAvailable() > 0)
            read();
    }
}

} // namespace shell
