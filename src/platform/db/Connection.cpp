#include "platform/db/Connection.h"

#include "platform/db/EachAttached.h"
#include "platform/db/Error.h"
#include "platform/db/IcuExtensions.h"
#include "platform/db/Query.h"
#include "platform/db/Savepoint.h"
#include "platform/db/Statement.h"

#include <sqlite3.h>

namespace db {

Connection::Connection(QString name)
    : name_(std::move(name))
{
}

Connection::~Connection()
{
    try {
        close();
    } catch (...) {
        // Closing the queries of a dying connection cannot fail in a way
        // anyone could still act on.
    }
    for (Query* query : queries_)
        query->connection_ = nullptr;
}

QString Connection::connectionString(const QString& connectionTemplate, const QString& file)
{
    QString name = file;
    if (connectionTemplate.trimmed().startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        name.replace(u'%', QLatin1String("%25"));
        name.replace(u'?', QLatin1String("%3f"));
        name.replace(u'#', QLatin1String("%23"));
    }
    QString result = connectionTemplate.trimmed();
    const int at = result.indexOf(QLatin1String("%s"));
    if (at < 0)
        throw Error(Error::Misuse, QStringLiteral("The connection template has no %s: %1").arg(connectionTemplate));
    return result.replace(at, 2, name);
}

void Connection::setConnectionString(const QString& connectionString)
{
    close();
    connectionString_ = connectionString;
}

void Connection::open()
{
    if (handle_)
        return;
    if (connectionString_.isEmpty())
        throw Error(Error::Misuse, QStringLiteral("Connection %1 has no connection string").arg(name_));
    // A URI decides by its mode whether a missing file may be made; a plain
    // name never makes one.
    const bool uri = connectionString_.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | (uri ? SQLITE_OPEN_CREATE : 0);
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(connectionString_.toUtf8().constData(), &handle, flags, nullptr);
    try {
        if (rc != SQLITE_OK)
            throw Error::fromConnection(handle);
        // The file is read only by the first statement: a foreign or
        // damaged file shows here, not at some later query.
        Statement(handle, QStringLiteral("SELECT count(*) FROM sqlite_master")).run();
        registerIcuExtensions(handle);
    } catch (...) {
        sqlite3_close_v2(handle);
        throw;
    }
    handle_ = handle;
}

void Connection::close()
{
    for (Query* query : std::vector<Query*>(queries_))
        query->close();
    if (handle_) {
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
    }
}

int Connection::execute(const QString& sql)
{
    sqlite3* db = handle();
    const QByteArray utf8 = sql.toUtf8();
    Savepoint unit(db);
    int offset = 0;
    while (offset < utf8.size()) {
        Statement statement(db, utf8, offset);
        if (!statement.isEmpty())
            statement.run();
    }
    const int changed = sqlite3_changes(db);
    unit.commit();
    return changed;
}

sqlite3* Connection::handle()
{
    open();
    return handle_;
}

void Connection::attach(Query* query)
{
    queries_.push_back(query);
}

void Connection::detach(Query* query)
{
    detachFrom(queries_, query);
}

} // namespace db
