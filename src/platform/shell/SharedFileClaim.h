#pragma once

#include "platform/shell/LockFile.h"

#include <QString>

namespace shell {

// A file that no two running copies of a program may use at once, whoever
// runs them and from whatever session: the one-copy-per-user lock lies in
// the user's session folder, so copies of other users, or of the same user
// with another session folder, never meet it, while a file in a folder they
// share is one file for all of them.
//
// The holder locks "<file>.lock" beside the file for its lifetime (see
// LockFile) and writes there which user it runs as and the socket on which it
// takes requests (SingleInstance), so that a later copy of the same user can
// hand it a file; a copy of another user cannot reach it. A note left by a
// holder that has ended (the present one may not have been allowed to
// overwrite it) is known by its process id and tells nothing.
class SharedFileClaim {
public:
    // Claims file for this object: true when it holds the claim (already, or
    // now), false when another object or process holds it. A claim on
    // another file is given up first. Throws std::runtime_error, in Russian
    // and naming the lock file, when the lock file cannot be made or locked.
    bool tryClaim(const QString& file);
    void release();
    bool held() const { return lock_.held(); }
    const QString& file() const { return file_; }

    // The socket on which the holder takes requests; the holder's user is
    // written with it.
    void setContact(const QString& socketPath);

    // Who holds the claim on a file, as far as its note tells.
    struct Holder {
        bool known = false;    // a note of a running holder was found
        bool thisUser = false; // the holder runs as this user
        QString socketPath;    // where it takes requests; empty when not told
    };
    static Holder holderOf(const QString& file);

    static QString lockFileOf(const QString& file);

private:
    LockFile lock_;
    QString file_;
};

} // namespace shell
