#pragma once

#include <QString>

// A project is saved as a byte copy of the working database's one file, so
// the working copy must keep every change in that file: a project made in
// write-ahead-log mode would keep its recent changes in a "-wal" file beside
// it, and a saved copy would lose them. Switches the database to the
// ordinary rollback journal (a database already in it is left as it is).
// Throws db::Error when the file cannot be opened as a database.
void UseRollbackJournal(const QString& databaseFile);
