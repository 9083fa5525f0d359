/*
 * Builds and runs one-row UPDATE, INSERT, DELETE and SELECT statements against one table, each
 * through a Statement whose values are bound as parameters. A field index picks both the column
 * name from columns_ and the value from the values list, so the two line up by position. update()
 * and remove() check SQLite's change count, insert() returns the new rowid, and reread() copies
 * stored values back over the given list; update, remove and reread throw the not-found error when
 * the rowid matches no row.
 */
#include "platform/db/RowWriter.h"

#include "platform/db/Error.h"
#include "platform/db/Statement.h"

#include <sqlite3.h>

namespace db {

namespace {

// Doubles each embedded double quote and wraps the whole in double quotes, so a name such as
// my"col becomes "my""col" and cannot end the identifier early.
QString quoted(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

Error rowGone(const QString& table)
{
    return Error(Error::NotFound,
                 QStringLiteral("The record of table %1 cannot be found: it was changed or deleted").arg(table));
}

} // namespace

RowWriter::RowWriter(QString database, QString table, QStringList columns)
    : database_(std::move(database))
    , table_(std::move(table))
    , columns_(std::move(columns))
{
}

// Qualifies the table with its database, so the statement reaches the attached database the rows
// came from.
QString RowWriter::target() const
{
    return quoted(database_) + QLatin1Char('.') + quoted(table_);
}

void RowWriter::update(sqlite3* handle, qint64 rowId, const std::vector<int>& fields, const QVariantList& values) const
{
    // With no changed fields there is nothing to write, and no statement is prepared.
    if (fields.empty())
        return;
    QStringList assignments;
    for (int f : fields)
        assignments << quoted(columns_.at(f)) + QStringLiteral("=?");
    Statement statement(handle, QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(target(), assignments.join(u',')));
    // Parameters count from 1 in the order of the assignments, with the rowid last: fields {2,5}
    // bind values[2], values[5] and rowId to 1, 2 and 3.
    int parameter = 0;
    for (int f : fields)
        statement.bind(++parameter, values.at(f));
    statement.bind(++parameter, rowId);
    statement.run();
    // Exactly one row must change; zero means the rowid no longer exists.
    if (sqlite3_changes(handle) != 1)
        throw rowGone(table_);
}

qint64 RowWriter::insert(sqlite3* handle, const std::vector<int>& fields, const QVariantList& values) const
{
    QString sql = QStringLiteral("INSERT INTO %1").arg(target());
    // With no fields, DEFAULT VALUES lets the table fill every column.
    if (fields.empty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList names;
        QStringList marks;
        for (int f : fields) {
            names << quoted(columns_.at(f));
            marks << QStringLiteral("?");
        }
        sql += QStringLiteral(" (%1) VALUES (%2)").arg(names.join(u','), marks.join(u','));
    }
    Statement statement(handle, sql);
    int parameter = 0;
    for (int f : fields)
        statement.bind(++parameter, values.at(f));
    statement.run();
    return sqlite3_last_insert_rowid(handle);
}

void RowWriter::remove(sqlite3* handle, qint64 rowId) const
{
    Statement statement(handle, QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(target()));
    statement.bind(1, rowId);
    statement.run();
    // As in update(): zero deleted rows means the row was already gone.
    if (sqlite3_changes(handle) != 1)
        throw rowGone(table_);
}

QVariantList RowWriter::reread(sqlite3* handle, qint64 rowId, QVariantList values) const
{
    QStringList names;
    QList<int> fields;
    // Only fields backed by a table column are selected; result column i maps back to field
    // fields[i].
    for (int f = 0; f < columns_.size(); ++f) {
        if (!columns_[f].isEmpty()) {
            names << quoted(columns_[f]);
            fields << f;
        }
    }
    Statement statement(handle, QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(names.join(u','), target()));
    statement.bind(1, rowId);
    if (!statement.step())
        throw rowGone(table_);
    for (int i = 0; i < fields.size(); ++i)
        values[fields[i]] = statement.column(i);
    return values;
}

} // namespace db
