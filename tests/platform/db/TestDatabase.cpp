/*
 * Builds a SQLite file in a scratch folder from a schema with the program's own Connection, then
 * reads it back through fresh connections.
 */
#include "TestDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

// file_ is taken from dir_, which works only because dir_ is declared before file_ and so is built
// first.
TestDatabase::TestDatabase(const QString& schema)
    : file_(dir_.file(QStringLiteral("база данных.db")))
{
    db::Connection maker;
    // mode=rwc lets SQLite create the file; the string handed out later uses mode=rw, so a
    // vanished file fails to open instead of coming back empty.
    maker.setConnectionString(db::Connection::connectionString(QStringLiteral("file:%s?mode=rwc"), file_));
    maker.execute(schema);
}

QString TestDatabase::connectionString() const
{
    return db::Connection::connectionString(QStringLiteral("file:%s?mode=rw"), file_);
}

QVariant TestDatabase::scalar(const QString& sql) const
{
    db::Connection reader;
    reader.setConnectionString(connectionString());
    db::Statement statement(reader.handle(), sql);
    // No row gives an invalid QVariant; the statement is destroyed before reader, since locals
    // unwind in reverse order.
    return statement.step() ? statement.column(0) : QVariant();
}
