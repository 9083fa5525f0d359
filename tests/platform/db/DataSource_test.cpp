/*
 * Checks that a data source passes a query's changes on to its handler and its links. A changed
 * field is reported by name, and a post reports the whole record, logged as "*". Suspended
 * controls get a single refresh once the last suspension ends. A link or a source drops its
 * pointer when what it follows is destroyed. The fixture builds an in-memory database with two
 * tables and sets the query's text but leaves it closed, so each test chooses when to open it.
 */
#include "EventLog.h"

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

namespace {

class DataSourceTest : public ::testing::Test {
protected:
    // connection is declared before fieldVal, so it is constructed first and the query can be
    // given it here.
    DataSourceTest()
        : fieldVal(connection)
    {
        connection.setConnectionString(QStringLiteral(":memory:"));
        connection.execute(QStringLiteral("CREATE TABLE FieldVal (FieldVal1 REAL, FieldVal2 REAL);"
                                          "INSERT INTO FieldVal VALUES (10, 20);"
                                          "CREATE TABLE TCh (En1 BOOLEAN);"
                                          "INSERT INTO TCh VALUES (0);"));
        // Not opened here: the suspension test must disable controls before the open.
        fieldVal.setSql(QStringLiteral("SELECT * FROM [FieldVal]"));
    }

    db::Connection connection;
    db::Query fieldVal;
};

TEST_F(DataSourceTest, TellsTheFieldThatChanged)
{
    fieldVal.open();
    db::DataSource source(&fieldVal);
    QStringList seen;
    // A null field means the whole record changed, so the post after the field change gives
    // FieldVal2 and then "*".
    source.setOnDataChange([&](db::DataSource&, db::Field* f) { seen << (f ? f->name() : QStringLiteral("*")); });
    fieldVal.fieldByName(QStringLiteral("FieldVal2")).setAsFloat(5);
    fieldVal.post();
    EXPECT_EQ(seen, (QStringList{"FieldVal2", "*"}));
}

TEST_F(DataSourceTest, AHandlerMayRepairTheFieldItIsToldAbout)
{
    // A cleared quantity becomes 0, not null.
    fieldVal.open();
    db::DataSource source(&fieldVal);
    int calls = 0;
    // Clearing FieldVal1 calls the handler once, and the repair to 0 is itself a change that calls
    // it a second time. The isNull test stops it there, so calls ends at 2.
    source.setOnDataChange([&](db::DataSource& s, db::Field* f) {
        ++calls;
        if (f && s.query()->isActive() && f->isNull())
            f->setAsFloat(0);
    });
    fieldVal.fieldByName(QStringLiteral("FieldVal1")).clear();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(fieldVal.fieldByName(QStringLiteral("FieldVal1")).isNull());
    fieldVal.post();
    EXPECT_EQ(fieldVal.fieldByName(QStringLiteral("FieldVal1")).asFloat(), 0);
}

TEST_F(DataSourceTest, SuspendedControlsAreRefreshedOnce)
{
    EventLog log(fieldVal);
    int dataChanges = 0;
    log.source().setOnDataChange([&](db::DataSource&, db::Field*) { ++dataChanges; });
    // Two disables need two enables: after the first enable nothing is delivered, and after the
    // second a single record notice arrives for all the events in between.
    fieldVal.disableControls();
    fieldVal.disableControls();
    fieldVal.open();
    fieldVal.fieldByName(QStringLiteral("FieldVal1")).setAsFloat(1);
    fieldVal.fieldByName(QStringLiteral("FieldVal2")).setAsFloat(2);
    fieldVal.post();
    fieldVal.enableControls();
    EXPECT_EQ(log.take(), (QStringList{"AfterOpen", "AfterEdit", "update", "BeforePost", "AfterPost"}));
    EXPECT_EQ(dataChanges, 0);
    fieldVal.enableControls();
    EXPECT_EQ(log.take(), (QStringList{"change:*"}));
    EXPECT_EQ(dataChanges, 1);
    fieldVal.enableControls(); // unbalanced: ignored
    EXPECT_FALSE(fieldVal.controlsDisabled());
}

TEST_F(DataSourceTest, NothingChangedNothingRefreshed)
{
    fieldVal.open();
    // The log is made after the open, so no AfterOpen is recorded. A disable and enable with no
    // change between deliver nothing.
    EventLog log(fieldVal);
    fieldVal.disableControls();
    fieldVal.enableControls();
    EXPECT_TRUE(log.take().isEmpty());
}

TEST_F(DataSourceTest, ALinkFollowsItsSourceAndOutlivesIt)
{
    fieldVal.open();
    EventLog log(fieldVal);
    {
        db::DataSource other(&fieldVal);
        // Rebinding the link to another source over the same query gives an immediate whole-record
        // notice.
        log.setDataSource(&other);
        EXPECT_EQ(log.take(), (QStringList{"change:*"}));
        EXPECT_EQ(log.query(), &fieldVal);
        EXPECT_TRUE(log.isActive());
    }
    // Destroying the source the link was bound to clears the link's source and query.
    EXPECT_EQ(log.dataSource(), nullptr);
    EXPECT_EQ(log.query(), nullptr);
    fieldVal.fieldByName(QStringLiteral("FieldVal1")).setAsFloat(3);
    // Only change notices are filtered, because the query handlers the log installed still record
    // AfterEdit.
    EXPECT_TRUE(log.take().filter(QStringLiteral("change")).isEmpty());
}

TEST_F(DataSourceTest, ASourceOutlivesItsQuery)
{
    db::DataSource source;
    {
        db::Query q(connection);
        q.setSql(QStringLiteral("SELECT * FROM TCh"));
        q.open();
        // The query dies first, and the source then reports no query rather than a dangling one.
        source.setQuery(&q);
    }
    EXPECT_EQ(source.query(), nullptr);
}

} // namespace
