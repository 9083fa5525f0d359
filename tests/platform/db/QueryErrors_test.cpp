/*
 * Checks how a query reports database failures and which state it keeps afterwards. The thrown
 * Error carries SQLite's primary code, its extended code and its message. A failed post leaves the
 * record in Insert or Edit with the typed values kept and nothing written, and a failed open
 * leaves the query inactive. The fixture opens the agents query on a file database built from
 * schema. fileNames reads the file through the test database's own access, so it shows only what
 * was committed.
 */
#include "TestDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sqlite3.h>

namespace {

// Наименование NOT NULL and ИНН UNIQUE are the constraints the tests break.
const QString schema = QStringLiteral(
    "CREATE TABLE AGENTS (ID INTEGER PRIMARY KEY AUTOINCREMENT, RecNum INTEGER, Наименование TEXT NOT NULL,"
    " ИНН TEXT UNIQUE);"
    "INSERT INTO AGENTS (RecNum, Наименование, ИНН) VALUES (1, 'Ромашка', '7701'), (2, 'Лютик', '7702');");

class QueryErrors : public ::testing::Test {
protected:
    QueryErrors()
        : base(schema)
        , agents(connection)
    {
        connection.setConnectionString(base.connectionString());
        agents.setSql(QStringLiteral("SELECT * FROM AGENTS ORDER BY RecNum"));
        agents.open();
    }

    // The database error a call raises.
    template <typename Call>
    static db::Error errorOf(Call call)
    {
        try {
            call();
        } catch (const db::Error& e) {
            return e;
        }
        // A call that does not throw returns code 0, so the code checks fail instead of the test
        // aborting.
        return db::Error(0, 0, QStringLiteral("no error"));
    }

    QString fileNames() const
    {
        // Ordering by ID shows both the order of insertion and which row an edit replaced.
        return base.scalar(QStringLiteral("SELECT group_concat(Наименование, ',') FROM (SELECT * FROM AGENTS ORDER BY ID)"))
            .toString();
    }

    TestDatabase base;
    db::Connection connection;
    db::Query agents;
};

TEST_F(QueryErrors, AConstraintKeepsTheInsertPendingAndTheFileUnchanged)
{
    agents.append();
    // Only RecNum is set, so the null Наименование breaks NOT NULL.
    agents.fieldByName(QStringLiteral("RecNum")).setAsInteger(3);
    const db::Error e = errorOf([&] { agents.post(); });
    EXPECT_EQ(e.code(), SQLITE_CONSTRAINT);
    EXPECT_EQ(e.extendedCode(), SQLITE_CONSTRAINT_NOTNULL);
    EXPECT_EQ(e.message(), QStringLiteral("NOT NULL constraint failed: AGENTS.Наименование"));
    EXPECT_EQ(agents.state(), db::State::Insert);
    EXPECT_EQ(fileNames(), QStringLiteral("Ромашка,Лютик"));

    agents.fieldByName(QStringLiteral("Наименование")).setAsString(QStringLiteral("Василёк"));
    // Retrying the same pending insert after the missing value is filled in succeeds.
    agents.post();
    EXPECT_EQ(fileNames(), QStringLiteral("Ромашка,Лютик,Василёк"));
}

TEST_F(QueryErrors, AConstraintOnAnEditKeepsTheEditedValues)
{
    agents.fieldByName(QStringLiteral("Наименование")).setAsString(QStringLiteral("Ромашка-2"));
    // Лютик already holds 7702, so the post breaks UNIQUE, and setting while browsing has started
    // an edit.
    agents.fieldByName(QStringLiteral("ИНН")).setAsString(QStringLiteral("7702"));
    const db::Error e = errorOf([&] { agents.post(); });
    EXPECT_EQ(e.extendedCode(), SQLITE_CONSTRAINT_UNIQUE);
    EXPECT_EQ(agents.state(), db::State::Edit);
    EXPECT_EQ(agents.fieldByName(QStringLiteral("Наименование")).asString(), QStringLiteral("Ромашка-2"));
    // Neither field was written: the post is one unit.
    EXPECT_EQ(fileNames(), QStringLiteral("Ромашка,Лютик"));
    agents.cancel();
    // Cancel brings back the values from before the edit, for the field that was refused too.
    EXPECT_EQ(agents.fieldByName(QStringLiteral("ИНН")).asString(), QStringLiteral("7701"));
}

TEST_F(QueryErrors, ALockedFileRaisesAndThePostCanBeRepeated)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(base.file().toUtf8().constData(), &other), SQLITE_OK);
    // A second raw SQLite connection holds an exclusive transaction, which blocks both writes and
    // reads through the tested connection.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    agents.fieldByName(QStringLiteral("Наименование")).setAsString(QStringLiteral("Одуванчик"));
    const db::Error e = errorOf([&] { agents.post(); });
    EXPECT_EQ(e.code(), SQLITE_BUSY);
    EXPECT_EQ(e.message(), QStringLiteral("database is locked"));
    EXPECT_EQ(agents.state(), db::State::Edit);

    db::Query reader(connection);
    reader.setSql(QStringLiteral("SELECT * FROM AGENTS"));
    EXPECT_EQ(errorOf([&] { reader.open(); }).code(), SQLITE_BUSY);
    EXPECT_FALSE(reader.isActive());

    // Once the lock is released, the post that failed goes through unchanged and replaces Ромашка
    // at ID 1.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    agents.post();
    EXPECT_EQ(fileNames(), QStringLiteral("Одуванчик,Лютик"));
}

TEST_F(QueryErrors, AMissingTableLeavesTheQueryClosed)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT * FROM FIRMS"));
    const db::Error e = errorOf([&] { q.open(); });
    EXPECT_EQ(e.code(), SQLITE_ERROR);
    EXPECT_EQ(e.message(), QStringLiteral("no such table: FIRMS"));
    EXPECT_FALSE(q.isActive());
    EXPECT_EQ(q.state(), db::State::Inactive);
}

TEST_F(QueryErrors, ARecordDeletedMeanwhileCannotBePosted)
{
    // The row is deleted behind the open query's back, so the query still shows it. The post then
    // finds no row to update and raises NotFound instead of inserting.
    connection.execute(QStringLiteral("DELETE FROM AGENTS WHERE ID=1"));
    agents.fieldByName(QStringLiteral("Наименование")).setAsString(QStringLiteral("Пион"));
    EXPECT_EQ(errorOf([&] { agents.post(); }).code(), db::Error::NotFound);
    EXPECT_EQ(agents.state(), db::State::Edit);
    EXPECT_EQ(fileNames(), QStringLiteral("Лютик"));
}

TEST(DamagedFile, RaisesTheMalformedError)
{
    testing_support::TempDir dir;
    const QString file = dir.file(QStringLiteral("damaged.db"));
    {
        db::Connection maker;
        // mode=rwc lets SQLite create the file, and the template takes the file path.
        maker.setConnectionString(db::Connection::connectionString(QStringLiteral("file:%s?mode=rwc"), file));
        // 300 rows of 100 characters fill pages well beyond the first, which the size check below
        // relies on.
        maker.execute(QStringLiteral("CREATE TABLE t (a TEXT);"
                                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
                                     " INSERT INTO t SELECT printf('%.100c', 'x') FROM n;"));
    }
    // Keep the first page (header and schema), spoil the table's pages.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    ASSERT_GT(size, 8192);
    // 4096 is SQLite's default page size, so writing from there keeps the header and schema page
    // and overwrites the table data with a repeated byte.
    f.seek(4096);
    f.write(QByteArray(int(size - 4096), '\x55'));
    f.close();

    db::Connection c;
    // mode=rw opens the damaged file without creating one.
    c.setConnectionString(db::Connection::connectionString(QStringLiteral("file:%s?mode=rw"), file));
    db::Query q(c);
    q.setSql(QStringLiteral("SELECT * FROM t"));
    try {
        q.open();
        FAIL() << "read a damaged table";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.code(), SQLITE_CORRUPT);
        EXPECT_EQ(e.message(), QStringLiteral("database disk image is malformed"));
    }
    EXPECT_FALSE(q.isActive());
}

} // namespace
