#pragma once

#include <QString>

namespace shell {

// What went wrong with a file, as far as the user can act on it. One table
// gives every cause its short Russian words: the system's error numbers map
// onto it here, SQLite's result codes in the core (DatabaseErrors.h), so that
// a full disk or a file closed to the user reads the same wherever it shows.
enum class FileProblem {
    Other,        // none of the causes below: the technical text says what
    Missing,      // no such file or folder
    AccessDenied, // the user may not read or write it
    ReadOnly,     // a read-only file or disk
    NoSpace,      // the disk (or the user's quota) is full
    Busy,         // another program holds it
    NotAFolder,   // a part of the path is no folder
    IsAFolder,    // a folder where a file was meant
    Link,         // a symbolic link where none may be (or a loop of them)
    NameTooLong,  // the name is longer than the file system takes
    NotADatabase, // not a database, or damaged at its start
    Damaged,      // a database damaged inside
    DiskError,    // the disk failed to read or write
    CannotOpen,   // a database could not be opened, for no cause the system gave
};

FileProblem problemOfSystemError(int code);

// The cause in short Russian words ("на диске нет свободного места"); where
// they alone say too little (an unforeseen failure, an open that failed for
// no known cause) the technical text follows on a second line.
QString problemText(FileProblem problem, const QString& technical);

// A system error (an errno value) in the user's words, with the system's own
// text as the technical one.
QString systemErrorText(int code);

} // namespace shell
