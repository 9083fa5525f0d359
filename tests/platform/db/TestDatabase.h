#pragma once

#include "support/TempDir.h"

#include <QString>
#include <QVariant>

// A database file in a scratch folder, made from a schema, and a plain
// SQLite view of it to check what the file really holds.
class TestDatabase {
public:
    explicit TestDatabase(const QString& schema);

    const QString& file() const { return file_; }
    // The connection string of the program's own template.
    QString connectionString() const;
    // The first column of the first row of a query, read straight from the
    // file with a connection of its own.
    QVariant scalar(const QString& sql) const;

private:
    testing_support::TempDir dir_;
    QString file_;
};
