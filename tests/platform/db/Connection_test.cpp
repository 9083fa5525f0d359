/*
 * Tests db::Connection against SQLite itself. It covers building connection strings from a
 * template, opening existing, missing and foreign files, all-or-nothing execute, bracketed names
 * with IIF, and the list of queries attached to a connection. TestDatabase supplies a prepared
 * database and reads it back with scalar(), apart from the connection under test. The error tests
 * check the primary code, the extended code and the message that db::Error carries.
 */
#include "TestDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sqlite3.h>

namespace {

// This single row has a NOT NULL column a, so the constraint test can fail on a and its row count
// starts at 1.
const QString schema = QStringLiteral("CREATE TABLE t (a INTEGER NOT NULL, b TEXT);"
                                      "INSERT INTO t VALUES (1, 'one');");

TEST(Connection, StringPutsTheFileIntoTheTemplate)
{
    // %s is replaced by the file name. In a URI template, %, # and ? are escaped, so "50%#1?"
    // becomes "50%251%3f" with # as %23, that is "50%25%231%3f".
    EXPECT_EQ(db::Connection::connectionString(QStringLiteral("file:%s?mode=rw"), QStringLiteral("/p/DB/core.mdb")),
              QStringLiteral("file:/p/DB/core.mdb?mode=rw"));
    // Characters that would end the path of a URI are escaped.
    EXPECT_EQ(db::Connection::connectionString(QStringLiteral("file:%s?mode=rw"), QStringLiteral("/p/50%#1?.db")),
              QStringLiteral("file:/p/50%25%231%3f.db?mode=rw"));
    // A plain template takes the name as it is.
    EXPECT_EQ(db::Connection::connectionString(QStringLiteral("%s"), QStringLiteral("/p/50%.db")),
              QStringLiteral("/p/50%.db"));
    // A template with no %s cannot place the file name and throws db::Error.
    EXPECT_THROW(db::Connection::connectionString(QStringLiteral("file:x"), QStringLiteral("/p")), db::Error);
}

TEST(Connection, OpensAFileWhoseNameNeedsEscaping)
{
    testing_support::TempDir dir;
    const QString file = dir.file(QStringLiteral("Смета 50% #1?.db"));
    db::Connection maker;
    // mode=rwc lets SQLite create the file. The connection is then closed, so that the reopen with
    // mode=rw finds an existing file.
    maker.setConnectionString(db::Connection::connectionString(QStringLiteral("file:%s?mode=rwc"), file));
    maker.execute(schema);
    maker.close();
    EXPECT_TRUE(QFile::exists(file));

    db::Connection c;
    c.setConnectionString(db::Connection::connectionString(QStringLiteral("file:%s?mode=rw"), file));
    db::Query q(c);
    q.setSql(QStringLiteral("SELECT b FROM t"));
    q.open();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("one"));
}

TEST(Connection, MissingFileIsAnErrorAndIsNotCreated)
{
    testing_support::TempDir dir;
    const QString file = dir.file(QStringLiteral("missing.db"));
    db::Connection c;
    // mode=rw without c means SQLite will not create the file. Opening fails with SQLITE_CANTOPEN,
    // the connection stays disconnected and no file is left behind.
    c.setConnectionString(db::Connection::connectionString(QStringLiteral("file:%s?mode=rw"), file));
    try {
        c.open();
        FAIL() << "opened a missing file";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.code(), SQLITE_CANTOPEN);
        EXPECT_EQ(e.message(), QStringLiteral("unable to open database file"));
    }
    EXPECT_FALSE(c.isConnected());
    EXPECT_FALSE(QFile::exists(file));
}

TEST(Connection, FileThatIsNoDatabaseFailsAtOpen)
{
    testing_support::TempDir dir;
    // The explicit length of 34 keeps the bytes after the embedded NUL. Repeated 200 times this
    // gives 6800 bytes, which is not an SQLite file, so the failure comes at open().
    const QString file = dir.write(QStringLiteral("notes.kbp"), QByteArray("Standard Jet DB\0 not SQLite at all", 34).repeated(200));
    db::Connection c;
    c.setConnectionString(db::Connection::connectionString(QStringLiteral("file:%s?mode=rw"), file));
    try {
        c.open();
        FAIL() << "opened a foreign file";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.code(), SQLITE_NOTADB);
        EXPECT_EQ(e.message(), QStringLiteral("file is not a database"));
    }
    EXPECT_FALSE(c.isConnected());
}

TEST(Connection, ExecuteWritesAllOrNothing)
{
    TestDatabase base(schema);
    db::Connection c;
    c.setConnectionString(base.connectionString());
    // execute returns the number of changed rows, which is 1 for the single matching row.
    EXPECT_EQ(c.execute(QStringLiteral("UPDATE t SET b = 'uno' WHERE a = 1")), 1);
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT b FROM t")).toString(), QStringLiteral("uno"));

    try {
        // Two statements are sent in one call and the second breaks NOT NULL. The count still
        // being 1 afterwards shows that the first insert was rolled back too.
        c.execute(QStringLiteral("INSERT INTO t VALUES (2, 'two'); INSERT INTO t VALUES (NULL, 'bad')"));
        FAIL() << "a constraint was not reported";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.code(), SQLITE_CONSTRAINT);
        EXPECT_EQ(e.extendedCode(), SQLITE_CONSTRAINT_NOTNULL);
        EXPECT_TRUE(e.message().contains(QLatin1String("NOT NULL")));
    }
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
}

TEST(Connection, CommandTextsUseBracketsAndIif)
{
    TestDatabase base(QStringLiteral("CREATE TABLE FIRMS (ID INTEGER PRIMARY KEY, RecNum INTEGER);"
                                     "INSERT INTO FIRMS VALUES (1, 4), (2, 7);"));
    db::Connection c;
    c.setConnectionString(base.connectionString());
    // SQLite accepts square-bracket identifiers and iif(), and FIRMS matches firms because table
    // names ignore case. With RecNum values 9 and 7 the maximum is 9.
    c.execute(QStringLiteral("UPDATE [FIRMS] SET RecNum = 9 WHERE ID = 1"));
    db::Query last(c);
    last.setSql(QStringLiteral("SELECT IIF(max(RecNum)=0,0,max(RecNum)) as LastRec FROM firms"));
    last.open();
    EXPECT_EQ(last.fieldByName(QStringLiteral("LastRec")).asInteger(), 9);
}

TEST(Connection, KeepsQueriesInAttachmentOrderAndClosesThem)
{
    TestDatabase base(schema);
    db::Connection c;
    c.setConnectionString(base.connectionString());
    // Queries are listed in the order they are attached, not by name, so Ch1 comes first.
    db::Query second(c, QStringLiteral("Ch1"));
    db::Query first(c, QStringLiteral("P"));
    ASSERT_EQ(c.queries().size(), 2u);
    EXPECT_EQ(c.queries()[0], &second);
    EXPECT_EQ(c.queries()[1], &first);

    first.setSql(QStringLiteral("SELECT * FROM t"));
    first.open(); // connects on demand
    EXPECT_TRUE(c.isConnected());
    // The edit is never posted. close() drops it and deactivates the query, which leaves the
    // stored value at 'one'.
    first.edit();
    first.fieldByName(QStringLiteral("b")).setAsString(QStringLiteral("dropped"));
    c.close();
    EXPECT_FALSE(first.isActive());
    EXPECT_FALSE(c.isConnected());
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT b FROM t")).toString(), QStringLiteral("one"));
    {
        // A query registers on construction and unregisters on destruction, so the count goes from
        // 3 back to 2 when the block ends.
        db::Query third(c);
        EXPECT_EQ(c.queries().size(), 3u);
    }
    EXPECT_EQ(c.queries().size(), 2u);
}

TEST(Connection, InMemoryDatabase)
{
    db::Connection c;
    // An in-memory database exists only within its connection, so the schema and the query must
    // use this same connection.
    c.setConnectionString(QStringLiteral(":memory:"));
    c.execute(schema);
    db::Query q(c);
    q.setSql(QStringLiteral("SELECT a FROM t"));
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
}

} // namespace
