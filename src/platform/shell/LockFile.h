#pragma once

#include <QByteArray>
#include <QString>

namespace shell {

// An exclusive lock on a file, held as long as the object holds it.
//
// It is a flock() lock on a descriptor of the object's own: the kernel drops
// it when the holder ends, however it ends, so a crash never blocks the next
// start; taking it is atomic, so of two processes exactly one wins; and the
// descriptor is closed on exec, so a program the holder starts (an office)
// never keeps it. Not fcntl(): a process loses every fcntl lock it has on a
// file as soon as it closes any descriptor of that file, and SQLite takes
// fcntl locks of its own on its databases; a lock file of its own, locked
// with flock, meets neither.
class LockFile {
public:
    // Whose file may stand under the lock's name.
    enum class Owner {
        // The user's own: the lock lies in a folder of the user's own, so
        // whatever else stands there (a link, another user's file: only the
        // superuser could have put one there) is removed, never followed.
        ThisUser,
        // Any user's: users who share a folder share its lock, so a lock file
        // this user makes is open to every user; a link is removed.
        AnyUser,
    };

    LockFile() = default;
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Opens the lock file (making it when missing) and tries to lock it
    // without waiting. True when this object now holds the lock; false when
    // another holder has it (the object then holds nothing). Throws
    // std::runtime_error, in Russian and naming the file, when the file cannot
    // be opened or locked.
    bool tryLock(const QString& path, Owner owner);
    void unlock();
    bool held() const { return fd_ >= 0; }
    const QString& path() const { return path_; }

    // Replaces the text of the held lock file: what the holder tells the
    // processes that find the lock taken. Nothing happens when the file is
    // not this user's to write.
    void writeNote(const QByteArray& note);
    // The text of a lock file; empty when there is none or it cannot be read.
    static QByteArray readNote(const QString& path);

private:
    int fd_ = -1;
    bool writable_ = false;
    QString path_;
};

} // namespace shell
