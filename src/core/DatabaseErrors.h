#pragma once

#include "platform/shell/SystemErrorText.h"

#include <QString>

#include <exception>

namespace db {
class Error;
}

// What a failure of a database means to the user, in words the user can
// act on: SQLite's result codes (and, for a failed system call, the system's
// error number) map onto the one table of causes that the system's errors
// use too (platform/shell/SystemErrorText.h). The messages that use it name
// the file and put the cause after it.
shell::FileProblem ProblemOfDatabaseError(const db::Error& error);

// Whether the database failed because its file takes no writes (a full
// disk, a read-only file or disk, no permission, a failing disk): an edit
// cannot be kept until the user mends that.
bool DatabaseTakesNoWrites(const db::Error& error);

// A database failure described, with SQLite's message as the technical text;
// an access mode that SQLite does not know names the setting to change.
QString DescribeDatabaseError(const db::Error& error);

// An error that left an event handler, as the error box shows it: a failure
// of a database or of a file with the file and its cause, any other error's
// own text.
QString DescribeError(const std::exception& error);

// Checks the access mode of the connection template (connection.str): the
// program writes into its databases, so only "rw" and "rwc" (or none) do.
// Returns what is wrong, or an empty text.
QString ConnectionTemplateProblem(const QString& connectionTemplate);
