#pragma once

#include <QString>

namespace db {
class Error;
}

// What a database failure means to the user, in words the user can act on:
// a file that is not a database or is damaged, a file the user may not
// open, a base opened read-only, an access mode that SQLite does not know.
// SQLite's own message follows in parentheses.
QString DescribeDatabaseError(const db::Error& error);

// Checks the access mode of the connection template (connection.str): the
// program writes into its databases, so only "rw" and "rwc" (or none) do.
// Returns what is wrong, or an empty text.
QString ConnectionTemplateProblem(const QString& connectionTemplate);
