#include "core/WorkingCopyJournal.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

void UseRollbackJournal(const QString& databaseFile)
{
    db::Connection connection(QStringLiteral("JOURNAL"));
    connection.setConnectionString(db::Connection::connectionString(QStringLiteral("file:%s?mode=rw"), databaseFile));
    // Outside any transaction: the journal mode cannot change inside one.
    db::Statement(connection.handle(), QStringLiteral("PRAGMA journal_mode=DELETE")).run();
    connection.close();
}
