#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace shell {

// The one-copy-per-user rule of a desktop program.
//
// The first copy takes an exclusive lock on a file named after the program
// and listens on a local socket beside it, both in a folder that only this
// user can enter (see PrivateFolder.h); a later copy fails to take the lock,
// asks the first copy over the socket to come forward and ends. The kernel
// drops the lock when its holder dies, so a crash never blocks the next
// start, and taking it is atomic, so of two copies started together exactly
// one wins. Both ends check that the other runs as the same user before a
// request is sent or taken.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // name: the program's instance name ("Kerbo").
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first copy; it then holds the lock for
    // its lifetime and raises raiseRequested() when a later copy asks.
    // Throws std::runtime_error, with a Russian text naming the file or the
    // folders, when there is no folder of the user's own for the lock or the
    // lock file cannot be made.
    bool tryBecomeFirst();

    // Asks the first copy to come forward; false when it does not answer
    // within the timeout (for example while it is still starting) or is not
    // this user's.
    bool askFirstToRaise(int timeoutMs = 2000) const;
    // Asks the first copy to come forward and open a file (an absolute
    // name: the first copy has a current folder of its own).
    bool askFirstToOpen(const QString& file, int timeoutMs = 2000) const;

    // The socket's file; known once tryBecomeFirst() has run.
    QString socketPath() const;

Q_SIGNALS:
    void raiseRequested();
    void openRequested(const QString& file);

private:
    void onNewConnection();
    bool send(const QByteArray& request, int timeoutMs) const;
    void handleRequest(const QByteArray& line);

    QString name_;
    QString basePath_;
    int lockFd_ = -1;
    QLocalServer* server_ = nullptr;
};

} // namespace shell
