#pragma once

#include "platform/shell/LockFile.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace shell {

// The one-copy-per-user rule of a desktop program.
//
// The first copy takes an exclusive lock on a file named after the program
// (see LockFile) and listens on a local socket beside it, both in a folder
// that only this user can enter (see PrivateFolder.h); a later copy fails to
// take the lock, hands its request to the first copy over the socket and
// ends. Both ends check that the other runs as the same user before a request
// is sent or taken.
//
// A request is answered only when the first copy has taken it: the later copy
// waits for that answer, so that a first copy that is still starting is
// waited for, and one that does not answer in time is known not to have
// taken the request; a request whose sender has stopped waiting is dropped,
// never carried out behind the sender's back.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // name: the program's instance name ("Kerbo").
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first copy; it then holds the lock for
    // its lifetime and listens for later copies, whose requests it keeps
    // until serve(). Throws std::runtime_error, with a Russian text naming the
    // file or the folders, when there is no folder of the user's own for the
    // lock or the lock file cannot be made.
    bool tryBecomeFirst();

    // From now on the requests of later copies, those kept so far first, are
    // answered and announced through raiseRequested() and openRequested().
    void serve();

    enum class HandOver {
        Taken,      // the running copy took the request
        Unanswered, // nobody listens, or no answer came before the deadline
        OtherUser,  // another user listens there: nothing was sent
    };
    // Asks the copy listening on socketPath to come forward and to open file
    // (an absolute name, since that copy has a current folder of its own; an
    // empty one asks it only to come forward), and waits for its answer until
    // the deadline. Blocks; runs in any thread.
    static HandOver handOverTo(const QString& socketPath, const QString& file, QDeadlineTimer deadline);
    // The same, to the first copy of this user.
    HandOver handOver(const QString& file, QDeadlineTimer deadline) const;

    // The requests kept until serve().
    int waitingRequests() const { return int(kept_.size()); }

    // Whether socketPath may be the socket of another copy of this program,
    // other than this one: named as a copy's socket, in a folder of this
    // user's own. A socket named by something anyone may write (a note in a
    // shared folder) is asked nothing otherwise.
    bool isAnotherCopysSocket(const QString& socketPath) const;

    // The socket's file; known once tryBecomeFirst() has run.
    QString socketPath() const;

Q_SIGNALS:
    void raiseRequested();
    void openRequested(const QString& file);

private:
    struct Request {
        QPointer<QLocalSocket> sender;
        QByteArray line;
    };

    void onNewConnection();
    void take(QLocalSocket* sender, const QByteArray& line);
    void carryOut(const Request& request);

    QString name_;
    QString basePath_;
    LockFile lock_;
    QLocalServer* server_ = nullptr;
    bool serving_ = false;
    QList<Request> kept_;
};

} // namespace shell
