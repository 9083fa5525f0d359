#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

struct sqlite3;

namespace db {

// Writes the rows of a single-table query back to their table, addressed by
// row identity (rowid). Each call is one statement, committed by SQLite's
// autocommit unless the caller holds a Savepoint.
class RowWriter {
public:
    // columns: the table column behind each field of the query, empty for
    // a computed field.
    RowWriter(QString database, QString table, QStringList columns);

    const QString& table() const { return table_; }
    bool isWritable(int field) const { return !columns_.value(field).isEmpty(); }

    // Writes the given fields of a row. Throws db::Error when the row is gone.
    void update(sqlite3* handle, qint64 rowId, const std::vector<int>& fields, const QVariantList& values) const;
    // Adds a row with the given fields (the table's defaults for the rest)
    // and returns its identity.
    qint64 insert(sqlite3* handle, const std::vector<int>& fields, const QVariantList& values) const;
    void remove(sqlite3* handle, qint64 rowId) const;
    // The stored values of a row's writable fields, as the table holds them
    // after triggers and defaults; computed fields keep their given values.
    QVariantList reread(sqlite3* handle, qint64 rowId, QVariantList values) const;

private:
    QString target() const;

    QString database_;
    QString table_;
    QStringList columns_;
};

} // namespace db
