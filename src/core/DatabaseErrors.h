#pragma once

#include <QString>

#include <exception>

namespace db {
class Error;
}

// What a failure of a file or a database means to the user, in words the
// user can act on. One table of the common causes serves the system's error
// numbers (errno) and SQLite's result codes alike; the messages that use it
// name the file and put the cause after it.
enum class FileProblem {
    Other,        // none of the causes below: the technical text says what
    Missing,      // no such file or folder
    AccessDenied, // the user may not read or write it
    ReadOnly,     // a read-only file or disk
    NoSpace,      // the disk (or the user's quota) is full
    Busy,         // another program holds it
    NotADatabase, // not a database, or damaged at its start
    Damaged,      // a database damaged inside
    DiskError,    // the disk failed to read or write
    CannotOpen,   // SQLite could not open it, for no reason the system gave
};

FileProblem ProblemOfSystemError(int errorNumber);
FileProblem ProblemOfDatabaseError(const db::Error& error);

// The cause in short Russian words ("на диске нет свободного места"); where
// these alone say too little (a disk error, an unforeseen failure) the
// technical text follows on a second line.
QString DescribeProblem(FileProblem problem, const QString& technical);
// The system's error number described, with the system's text as the technical one.
QString DescribeSystemError(int errorNumber);
// A database failure described, with SQLite's message as the technical text;
// an access mode that SQLite does not know names the setting to change.
QString DescribeDatabaseError(const db::Error& error);

// An error that left an event handler, as the error box shows it: a failure
// of a database with its file and its cause, any other error's own text.
QString DescribeError(const std::exception& error);

// Checks the access mode of the connection template (connection.str): the
// program writes into its databases, so only "rw" and "rwc" (or none) do.
// Returns what is wrong, or an empty text.
QString ConnectionTemplateProblem(const QString& connectionTemplate);
