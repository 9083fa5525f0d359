/*
 * Checks the query's record cursor and its edit cycle against a file database. It covers opening
 * on the first record, moving, and edit, insert, append, cancel and post with an immediate commit.
 * It also checks the order of events and link notices, the locate rules, lookup of fields by name,
 * typed readings and read-only detection. The fixture installs the Russian format settings,
 * restoring them afterwards, and connects to a test database built from schema. open creates,
 * opens and keeps each query.
 */
#include "EventLog.h"
#include "TestDatabase.h"

#include "platform/db/Abort.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/format/FormatSettings.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// Ch holds a NULL Val15 for PARENT_ID 2. AGENTS has an autonumber ID, RecNum defaulting to 0, and
// both a NULL and an empty full name. [default agent] has AGENTS' column layout and one all-null
// row.
const QString schema = QStringLiteral(
    "CREATE TABLE Ch (PARENT_ID INTEGER, Ch1 BOOLEAN, Ch2 BOOLEAN, Val15 REAL);"
    "INSERT INTO Ch VALUES (1, 0, 1, 90), (2, 1, 0, NULL), (3, 0, 0, 25);"
    "CREATE TABLE AGENTS (ID INTEGER PRIMARY KEY AUTOINCREMENT, RecNum INTEGER DEFAULT 0,"
    " Наименование TEXT NOT NULL, [Полное наименование] TEXT);"
    "INSERT INTO AGENTS (RecNum, Наименование, [Полное наименование]) VALUES"
    " (1, 'Ромашка', 'ООО Ромашка'), (2, 'Иванов', NULL), (3, 'ИВАНОВА', 'ИП Иванова'), (4, 'Лютик', '');"
    "CREATE TABLE [default agent] (ID INTEGER, RecNum INTEGER, Наименование TEXT, [Полное наименование] TEXT);"
    "INSERT INTO [default agent] VALUES (NULL, NULL, NULL, NULL);"
    "CREATE TABLE проект (Номер TEXT, Дата DATE, [Дата договора] DATE, [Договорный коэфф] REAL,"
    " [Договорный коэфф вкл] BOOLEAN);"
    "INSERT INTO проект VALUES ('1', '2024-03-05', NULL, 1.5, 1);"
    "CREATE TABLE Пункты (ID INTEGER PRIMARY KEY, [базовая стоимость] REAL, [Кол-во установок] INTEGER);"
    "INSERT INTO Пункты VALUES (1, 100, 3);");

class QueryTest : public ::testing::Test {
protected:
    QueryTest()
        : base(schema)
        , saved(format::settings())
    {
        format::settings() = format::russianSettings();
        connection.setConnectionString(base.connectionString());
    }
    ~QueryTest() override { format::settings() = saved; }

    db::Query& open(const QString& sql)
    {
        // unique_ptr keeps each query at a fixed address as the vector grows, so the returned
        // references stay valid. queries is declared after connection, so the queries are
        // destroyed before the connection they use.
        auto& q = queries.emplace_back(std::make_unique<db::Query>(connection));
        q->setSql(sql);
        q->open();
        return *q;
    }

    TestDatabase base;
    format::Settings saved;
    db::Connection connection;
    std::vector<std::unique_ptr<db::Query>> queries;
};

TEST_F(QueryTest, OpensOnTheFirstRecord)
{
    db::Query& q = open(QStringLiteral("SELECT * FROM [Ch] WHERE PARENT_ID>=1 ORDER BY PARENT_ID"));
    EXPECT_EQ(q.state(), db::State::Browse);
    EXPECT_EQ(q.recordCount(), 3);
    // Record numbers start at 1, and the first record also counts as bof.
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    EXPECT_TRUE(q.canModify());
    EXPECT_EQ(q.fieldCount(), 4);

    db::Query& empty = open(QStringLiteral("SELECT * FROM Ch WHERE PARENT_ID=9"));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.bof());
    EXPECT_TRUE(empty.eof());
    // An empty result has record number 0, is at both ends, and its fields read null.
    EXPECT_EQ(empty.recNo(), 0);
    EXPECT_TRUE(empty.field(1).isNull());
}

TEST_F(QueryTest, MovesLikeACursor)
{
    db::Query& q = open(QStringLiteral("SELECT PARENT_ID FROM Ch ORDER BY PARENT_ID"));
    q.next();
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_FALSE(q.bof());
    EXPECT_FALSE(q.eof());
    // Moving to the last record already sets eof.
    q.last();
    EXPECT_EQ(q.field(0).asInteger(), 3);
    EXPECT_TRUE(q.eof());
    q.next(); // stays on the last record
    EXPECT_EQ(q.recNo(), 3);
    EXPECT_TRUE(q.eof());
    q.first();
    EXPECT_TRUE(q.bof());
    // prior on the first record stays there.
    q.prior();
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_TRUE(q.bof());
    // moveBy returns the distance actually moved: from record 1, asking for 5 of 3 records moves
    // 2, and from 3, -1 moves back 1.
    EXPECT_EQ(q.moveBy(5), 2);
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.moveBy(-1), -1);
    EXPECT_FALSE(q.eof());
    q.setRecNo(1);
    EXPECT_EQ(q.field(0).asInteger(), 1);
    // Valid record numbers are 1 to recordCount.
    EXPECT_THROW(q.setRecNo(4), db::Error);
    EXPECT_THROW(q.setRecNo(0), db::Error);

    int visited = 0;
    for (q.first(); !q.eof(); q.next())
        ++visited;
    EXPECT_EQ(visited, 3);
}

TEST_F(QueryTest, MaxRecordsLimitsTheRowsRead)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT * FROM Ch"));
    // The limit must be set before open. Ch has 3 rows and only 2 are read.
    q.setMaxRecords(2);
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
}

TEST_F(QueryTest, PostWritesBackAndSurvivesAReopen)
{
    db::Query& q = open(QStringLiteral("SELECT * FROM [Ch] WHERE PARENT_ID=2"));
    q.edit();
    EXPECT_EQ(q.state(), db::State::Edit);
    q.fieldByName(QStringLiteral("Ch1")).setAsBoolean(false);
    // "1,15" parses with the comma separator of the Russian settings.
    q.fieldByName(QStringLiteral("Val15")).setAsString(QStringLiteral("1,15"));
    EXPECT_TRUE(q.isModified());
    q.post();
    EXPECT_EQ(q.state(), db::State::Browse);
    EXPECT_FALSE(q.isModified());

    // Committed at once: another connection sees it.
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT Val15 FROM Ch WHERE PARENT_ID=2")).toDouble(), 1.15);
    // The boolean false is stored as the integer 0, so typeof gives integer.
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT typeof(Ch1) || Ch1 FROM Ch WHERE PARENT_ID=2")).toString(),
              QStringLiteral("integer0"));

    connection.close();
    // The reopen reads the posted values back, and Val15 again shows as 1,15.
    q.open();
    EXPECT_FALSE(q.fieldByName(QStringLiteral("Ch1")).asBoolean());
    EXPECT_EQ(q.fieldByName(QStringLiteral("Val15")).asFloat(), 1.15);
    EXPECT_EQ(q.fieldByName(QStringLiteral("Val15")).asString(), QStringLiteral("1,15"));
}

TEST_F(QueryTest, SettingAFieldWhileBrowsingStartsAnEdit)
{
    db::Query& q = open(QStringLiteral("SELECT * FROM Ch WHERE PARENT_ID=1"));
    EventLog log(q);
    // Setting a field while browsing starts the edit first, so AfterEdit comes before the first
    // field notice.
    q.fieldByName(QStringLiteral("Ch1")).setAsBoolean(true);
    EXPECT_EQ(q.state(), db::State::Edit);
    q.fieldByName(QStringLiteral("Ch2")).setAsBoolean(false);
    EXPECT_EQ(log.take(), (QStringList{"AfterEdit", "change:Ch1", "change:Ch2"}));
}

TEST_F(QueryTest, CancelRestoresTheRecord)
{
    db::Query& q = open(QStringLiteral("SELECT * FROM Ch WHERE PARENT_ID=1"));
    q.edit();
    q.fieldByName(QStringLiteral("Val15")).setAsFloat(40);
    // Clearing Ch1 is undone by cancel as well, and the file never saw either change.
    q.fieldByName(QStringLiteral("Ch1")).clear();
    q.cancel();
    EXPECT_EQ(q.state(), db::State::Browse);
    EXPECT_EQ(q.fieldByName(QStringLiteral("Val15")).asFloat(), 90);
    EXPECT_FALSE(q.fieldByName(QStringLiteral("Ch1")).isNull());
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT Val15 FROM Ch WHERE PARENT_ID=1")).toDouble(), 90);
}

TEST_F(QueryTest, AppendReadsBackTheAutoNumberAndDefaults)
{
    db::Query& q = open(QStringLiteral("SELECT * FROM AGENTS  ORDER BY RecNum"));
    q.append();
    EXPECT_EQ(q.state(), db::State::Insert);
    // Append puts the new record after the last one, here number 5 of 5. ID stays null until the
    // post reads back the autonumber and the RecNum default.
    EXPECT_EQ(q.recNo(), 5);
    EXPECT_EQ(q.recordCount(), 5);
    EXPECT_TRUE(q.fieldByName(QStringLiteral("ID")).isNull());
    q.fieldByName(QStringLiteral("Наименование")).setAsString(QStringLiteral("Новый заказчик"));
    q.post();
    EXPECT_EQ(q.fieldByName(QStringLiteral("ID")).asInteger(), 5);
    EXPECT_EQ(q.fieldByName(QStringLiteral("RecNum")).asInteger(), 0); // the table's default
    EXPECT_EQ(q.recNo(), 5);
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT Наименование FROM AGENTS WHERE ID=5")).toString(),
              QStringLiteral("Новый заказчик"));
}

TEST_F(QueryTest, InsertGoesBeforeTheCurrentRecordAndCancelDropsIt)
{
    db::Query& q = open(QStringLiteral("SELECT * FROM AGENTS ORDER BY RecNum"));
    q.setRecNo(2);
    // Insert takes the current position, so the new record becomes 2. Cancel drops it and record 2
    // is Иванов again.
    q.insert();
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(q.recordCount(), 5);
    q.cancel();
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_EQ(q.fieldByName(QStringLiteral("Наименование")).asString(), QStringLiteral("Иванов"));
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT count(*) FROM AGENTS")).toInt(), 4);
}

TEST_F(QueryTest, EditOfAnEmptyTableInsertsARecord)
{
    connection.execute(QStringLiteral("DELETE FROM [default agent]"));
    db::Query& q = open(QStringLiteral("select * from [default agent]"));
    // Edit on an empty result turns into an insert.
    q.edit();
    EXPECT_EQ(q.state(), db::State::Insert);
    // Field 2 is Наименование.
    q.field(2).setAsString(QStringLiteral("Ромашка"));
    q.post();
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT Наименование FROM [default agent]")).toString(), QStringLiteral("Ромашка"));
}

TEST_F(QueryTest, MovingPostsAModifiedRecordAndCancelsAnUntouchedOne)
{
    db::Query& q = open(QStringLiteral("SELECT * FROM Ch ORDER BY PARENT_ID"));
    EventLog log(q);
    q.edit();
    q.next();
    // Even an untouched edit asks the links to update their data before the query decides to
    // cancel it.
    EXPECT_EQ(log.take(), (QStringList{"AfterEdit", "update", "change:*", "change:*"})); // cancel, then the move
    EXPECT_EQ(q.state(), db::State::Browse);

    // This starts an edit on record 2, which the move to the last record posts.
    q.fieldByName(QStringLiteral("Val15")).setAsFloat(60);
    q.last();
    q.first();
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT Val15 FROM Ch WHERE PARENT_ID=2")).toDouble(), 60);
    EXPECT_TRUE(log.take().contains(QStringLiteral("BeforePost")));

    // An appended record nobody filled in is dropped, not written.
    db::Query& agents = open(QStringLiteral("SELECT * FROM AGENTS"));
    // The untouched append is dropped on the move, so 4 records remain.
    agents.append();
    agents.first();
    EXPECT_EQ(agents.recordCount(), 4);
}

TEST_F(QueryTest, EventOrderOfAnEditAndItsPost)
{
    db::Query& q = open(QStringLiteral("SELECT * FROM Ch WHERE PARENT_ID=1"));
    EventLog log(q);
    db::State stateInBeforePost = db::State::Inactive;
    double valueInBeforePost = 0;
    db::State stateInAfterPost = db::State::Inactive;
    // These handlers replace the log's own BeforePost and AfterPost handlers, so they write those
    // entries themselves.
    q.setHandler(db::Query::BeforePost, [&](db::Query& query) {
        log.entries << QStringLiteral("BeforePost");
        stateInBeforePost = query.state();
        valueInBeforePost = query.fieldByName(QStringLiteral("Val15")).asFloat();
    });
    q.setHandler(db::Query::AfterPost, [&](db::Query& query) {
        log.entries << QStringLiteral("AfterPost");
        stateInAfterPost = query.state();
    });
    q.edit();
    q.fieldByName(QStringLiteral("Val15")).setAsFloat(75);
    q.post();
    // The links update before BeforePost, so the values they hold are in the record when the
    // handler reads them. The record notice comes before AfterPost.
    EXPECT_EQ(log.take(), (QStringList{"AfterEdit", "change:Val15", "update", "BeforePost", "change:*", "AfterPost"}));
    // The recalculation bound to before post sees the values being posted.
    EXPECT_EQ(stateInBeforePost, db::State::Edit);
    EXPECT_EQ(valueInBeforePost, 75);
    EXPECT_EQ(stateInAfterPost, db::State::Browse);

    q.close();
    q.open();
    // Close and open each send a record notice, and AfterOpen follows.
    EXPECT_EQ(log.take(), (QStringList{"change:*", "change:*", "AfterOpen"}));
}

TEST_F(QueryTest, BeforePostAbortAbandonsThePostAndTheMove)
{
    db::Query& q = open(QStringLiteral("SELECT * FROM Ch ORDER BY PARENT_ID"));
    // db::Abort from BeforePost stops the post and propagates, leaving the record in Edit with 15
    // not written.
    q.setHandler(db::Query::BeforePost, [](db::Query&) { throw db::Abort(); });
    q.fieldByName(QStringLiteral("Val15")).setAsFloat(15);
    EXPECT_THROW(q.post(), db::Abort);
    EXPECT_EQ(q.state(), db::State::Edit);
    EXPECT_EQ(q.fieldByName(QStringLiteral("Val15")).asFloat(), 15);
    // A move must post first, so the same Abort stops the move and the record stays at 1.
    EXPECT_THROW(q.next(), db::Abort);
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT Val15 FROM Ch WHERE PARENT_ID=1")).toDouble(), 90);

    // Answering No: the handler cancels the edit, then abandons.
    q.setHandler(db::Query::BeforePost, [](db::Query& query) {
        // The handler's cancel leaves nothing to post, yet the throw still abandons this move. The
        // next move succeeds.
        query.cancel();
        throw db::Abort();
    });
    EXPECT_THROW(q.next(), db::Abort);
    EXPECT_EQ(q.state(), db::State::Browse);
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("Val15")).asFloat(), 90);
    q.next(); // nothing pending any more
    EXPECT_EQ(q.recNo(), 2);
}

TEST_F(QueryTest, LocateRules)
{
    db::Query& q = open(QStringLiteral("SELECT * FROM AGENTS ORDER BY RecNum"));
    struct Case {
        const char* fields;
        QVariantList values;
        db::LocateOptions options;
        int recNo; // 0: not found
    };
    // The first option flag ignores case and the second allows a prefix. Partial "ИВАНОВА" skips
    // Иванов because case counts, and "иванова" skips it because the key is longer. Field lists
    // split on ";" with spaces allowed. "3" matches the number 3. A null key finds only the NULL
    // full name and an empty key only the empty one.
    const Case cases[] = {
        {"Наименование", {QStringLiteral("Иванов")}, {}, 2},
        {"Наименование", {QStringLiteral("иванов")}, {}, 0},
        {"наименование", {QStringLiteral("иванов")}, {true, false}, 2},
        {"Наименование", {QStringLiteral("Иван")}, {}, 0},
        {"Наименование", {QStringLiteral("Иван")}, {false, true}, 2},
        {"Наименование", {QStringLiteral("ИВАНОВА")}, {false, true}, 3},
        {"Наименование", {QStringLiteral("иванова")}, {true, true}, 3},
        {"Наименование", {QStringLiteral("ЛЮТ")}, {true, true}, 4},
        {"RecNum", {3}, {}, 3},
        {"RecNum", {QStringLiteral("3")}, {}, 3},
        {"ID;Наименование", {4, QStringLiteral("Лютик")}, {}, 4},
        {"ID; Наименование", {4, QStringLiteral("Ромашка")}, {}, 0},
        {"Полное наименование", {QVariant()}, {}, 2},
        {"Полное наименование", {QStringLiteral("")}, {}, 4},
    };
    for (const Case& c : cases) {
        // Starting from record 1 each time shows that a failed locate leaves the cursor where it
        // was.
        q.setRecNo(1);
        const bool found = q.locate(QString::fromUtf8(c.fields), c.values, c.options);
        EXPECT_EQ(found, c.recNo != 0) << c.fields << " " << c.values.front().toString().toStdString();
        EXPECT_EQ(q.recNo(), c.recNo ? c.recNo : 1) << c.fields << " " << c.values.front().toString().toStdString();
    }
    EXPECT_THROW(q.locate(QStringLiteral("Нет такого"), QVariant(1)), db::Error);
    // An unknown field name and a field list longer than the values both throw.
    EXPECT_THROW(q.locate(QStringLiteral("ID;RecNum"), QVariantList{1}), db::Error);
}

TEST_F(QueryTest, LocateComparesNumbersAsNumbers)
{
    db::Query& q = open(QStringLiteral("SELECT * FROM Ch ORDER BY PARENT_ID"));
    // Numbers compare by value: "25,0" finds the stored 25, and true finds the stored 1.
    EXPECT_TRUE(q.locate(QStringLiteral("Val15"), QStringLiteral("25,0")));
    EXPECT_EQ(q.recNo(), 3);
    EXPECT_TRUE(q.locate(QStringLiteral("Ch2"), true));
    EXPECT_EQ(q.recNo(), 1);
}

TEST_F(QueryTest, FieldsByNameIgnoreCaseCyrillicIncluded)
{
    db::Query& q = open(QStringLiteral("SELECT * FROM проект"));
    // The name lookup ignores case for Cyrillic letters too and returns the same Field object.
    db::Field& f = q.fieldByName(QStringLiteral("ДОГОВОРНЫЙ КОЭФФ"));
    EXPECT_EQ(&f, &q.fieldByName(QStringLiteral("договорный коэфф")));
    EXPECT_EQ(f.name(), QStringLiteral("Договорный коэфф"));
    EXPECT_EQ(f.index(), 3);
    EXPECT_EQ(&q.field(3), &f);
    // A partial name does not match: findField gives null while fieldByName throws.
    EXPECT_EQ(q.findField(QStringLiteral("Договорный")), nullptr);
    EXPECT_THROW(q.fieldByName(QStringLiteral("Договорный")), db::Error);
    EXPECT_THROW(q.field(5), db::Error);
    // A field stays the same object over a close and reopen.
    q.close();
    q.open();
    EXPECT_EQ(&q.fieldByName(QStringLiteral("договорный коэфф")), &f);
}

TEST_F(QueryTest, ColumnsDifferingOnlyInCaseGiveTheFirstWhateverTheSpelling)
{
    // When names differ only in case, any spelling resolves to the first column. ИНФО folds to
    // Инфо at index 2.
    db::Query& q = open(QStringLiteral("SELECT Номер AS Info, Дата AS INFO, Номер AS Инфо, Дата AS info FROM проект"));
    for (const char* name : {"Info", "INFO", "info", "iNFO"})
        EXPECT_EQ(q.fieldByName(QString::fromUtf8(name)).index(), 0) << name;
    EXPECT_EQ(q.fieldByName(QStringLiteral("ИНФО")).index(), 2);
    // A reopen with other columns forgets the old names.
    q.close();
    // The new text's columns replace the old name lookup after the reopen.
    q.setSql(QStringLiteral("SELECT Дата AS info, Номер AS Info FROM проект"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("Info")).index(), 0);
    EXPECT_EQ(q.findField(QStringLiteral("Инфо")), nullptr);
}

TEST_F(QueryTest, CopyByPositionBetweenTablesOfOneLayout)
{
    db::Query& agents = open(QStringLiteral("SELECT * FROM AGENTS ORDER BY RecNum"));
    db::Query& target = open(QStringLiteral("select * from [default agent]"));
    agents.locate(QStringLiteral("Наименование"), QStringLiteral("Ромашка"));
    target.edit();
    // Both tables have the same four columns, so copying by index moves each value across, ID
    // included.
    for (int i = 0; i < agents.fieldCount(); ++i)
        target.field(i).setValue(agents.field(i).value());
    target.post();
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT ID || '|' || RecNum || '|' || Наименование || '|' || [Полное наименование]"
                                         " FROM [default agent]")).toString(),
              QStringLiteral("1|1|Ромашка|ООО Ромашка"));
}

TEST_F(QueryTest, NullsReadAsDefaults)
{
    db::Query& q = open(QStringLiteral("SELECT * FROM [default agent]"));
    // Every column of the all-null row reads the defaults.
    for (int i = 0; i < q.fieldCount(); ++i) {
        EXPECT_TRUE(q.field(i).isNull());
        EXPECT_EQ(q.field(i).asFloat(), 0.0);
        EXPECT_EQ(q.field(i).asInteger(), 0);
        EXPECT_EQ(q.field(i).asString(), QString());
        EXPECT_FALSE(q.field(i).asBoolean());
        EXPECT_FALSE(q.field(i).asDateTime().isValid());
    }
}

// The quick readings of text and dates agree with the general ones for
// every kind of column and every kind of stored value.
TEST_F(QueryTest, TextAndDatesReadAlikeWhateverIsStored)
{
    // U has no declared type. Every value goes into all six columns, so each kind of column meets
    // each kind of stored value.
    connection.execute(QStringLiteral("CREATE TABLE mixed (D DATE, T TEXT, B BOOLEAN, R REAL, I INTEGER, U)"));
    const char* stored[] = {"'2024-03-05'", "'2024-03-05 10:20:30'", "'2024-02-30'", "' 2024-03-05'", "'abc'", "''",
                            "'1'",          "'true'",                "'1,5'",        "12",            "1.5",   "NULL",
                            "X'00'",        "'2024-3-5'"};
    for (const char* value : stored)
        connection.execute(QStringLiteral("INSERT INTO mixed VALUES (%1, %1, %1, %1, %1, %1)").arg(QLatin1String(value)));
    // A db::Error becomes the text "error", so a value one reading refuses must be refused by the
    // other as well.
    auto either = [](auto read) -> QString {
        try {
            return QVariant(read()).toString();
        } catch (const db::Error&) {
            return QStringLiteral("error");
        }
    };
    db::Query& q = open(QStringLiteral("SELECT * FROM mixed"));
    for (int row = 0; !q.eof(); ++row, q.next()) {
        for (int i = 0; i < q.fieldCount(); ++i) {
            const db::Field& f = q.field(i);
            EXPECT_EQ(either([&] { return f.asString(); }), either([&] { return db::toText(f.value()); })) << stored[row] << " " << i;
            EXPECT_EQ(either([&] { return f.asDate(); }), either([&] { return f.asDateTime().date(); })) << stored[row] << " " << i;
        }
    }
}

TEST_F(QueryTest, DatesAndBooleansStoredPlainly)
{
    db::Query& p = open(QStringLiteral("SELECT * FROM [проект]"));
    EXPECT_EQ(p.fieldByName(QStringLiteral("Дата")).asDate(), QDate(2024, 3, 5));
    // A stored ISO date reads as text in the Russian day.month.year form.
    EXPECT_EQ(p.fieldByName(QStringLiteral("Дата")).asString(), QStringLiteral("05.03.2024"));
    EXPECT_TRUE(p.fieldByName(QStringLiteral("Договорный коэфф вкл")).asBoolean());
    EXPECT_EQ(p.fieldByName(QStringLiteral("Договорный коэфф вкл")).value(), QVariant(true));

    p.edit();
    p.fieldByName(QStringLiteral("Дата договора")).setAsDate(QDate(2023, 12, 31));
    p.fieldByName(QStringLiteral("Дата")).clear();
    p.fieldByName(QStringLiteral("Договорный коэфф вкл")).setAsBoolean(false);
    // The post writes the date as ISO text, the cleared field as NULL and false as 0.
    p.post();
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT [Дата договора] FROM проект")).toString(), QStringLiteral("2023-12-31"));
    EXPECT_TRUE(base.scalar(QStringLiteral("SELECT Дата FROM проект")).isNull());
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT [Договорный коэфф вкл] FROM проект")).toInt(), 0);
}

TEST_F(QueryTest, AValueTheFieldCannotTakeIsRefused)
{
    db::Query& p = open(QStringLiteral("SELECT * FROM проект"));
    db::Field& coefficient = p.fieldByName(QStringLiteral("Договорный коэфф"));
    // The value is refused before any edit begins, so the old 1.5 remains.
    EXPECT_THROW(coefficient.setAsString(QStringLiteral("полтора")), db::Error);
    EXPECT_EQ(p.state(), db::State::Browse); // not even an edit began
    EXPECT_EQ(coefficient.asFloat(), 1.5);
    EXPECT_THROW(p.fieldByName(QStringLiteral("Дата")).setAsString(QStringLiteral("31.02.2024")), db::Error);
    EXPECT_EQ(p.fieldByName(QStringLiteral("Дата")).asDate(), QDate(2024, 3, 5));
}

TEST_F(QueryTest, QueriesOverSeveralTablesOrExpressionsAreReadOnly)
{
    // A join, an aggregate and DISTINCT each give a query that cannot be modified. The query on a
    // missing table fails to open and is skipped.
    const char* texts[] = {
        "SELECT a.Наименование, d.Наименование FROM AGENTS a JOIN [default agent] d ON 1",
        "SELECT count(*) FROM AGENTS",
        "SELECT IIF(max(RecNum)=0,1,max(RecNum)) as LastRec FROM FIRMS_MISSING",
        "SELECT DISTINCT RecNum FROM AGENTS",
    };
    for (const char* text : texts) {
        db::Query q(connection);
        q.setSql(QString::fromUtf8(text));
        try {
            q.open();
        } catch (const db::Error&) {
            continue; // the missing table
        }
        EXPECT_FALSE(q.canModify()) << text;
        try {
            q.edit();
            ADD_FAILURE() << "edited " << text;
        } catch (const db::Error& e) {
            // Trying to edit raises the ReadOnly code, and setting a field throws as well.
            EXPECT_EQ(e.code(), db::Error::ReadOnly);
        }
        EXPECT_THROW(q.field(0).setValue(1), db::Error);
    }
}

TEST_F(QueryTest, ComputedColumnsAreReadOnlyButTheirRowStaysEditable)
{
    // The computed column is read-only, but the other columns come from one table with its ID, so
    // the row can still be edited.
    db::Query& ti = open(QStringLiteral("SELECT [Пункты].[ID],[Пункты].[базовая стоимость],[Пункты].[Кол-во установок],"
                                        "[Пункты].[базовая стоимость] * [Пункты].[Кол-во установок] AS [итого]"
                                        "FROM [Пункты]"));
    EXPECT_TRUE(ti.canModify());
    EXPECT_EQ(ti.fieldByName(QStringLiteral("итого")).asFloat(), 300);
    EXPECT_TRUE(ti.fieldByName(QStringLiteral("итого")).isReadOnly());
    EXPECT_THROW(ti.fieldByName(QStringLiteral("итого")).setAsFloat(1), db::Error);
    // Setting the field starts the edit, and the post writes 4 to the file.
    ti.fieldByName(QStringLiteral("Кол-во установок")).setAsInteger(4);
    ti.post();
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT [Кол-во установок] FROM Пункты")).toInt(), 4);
}

TEST_F(QueryTest, RemoveDeletesAtOnce)
{
    db::Query& q = open(QStringLiteral("SELECT * FROM AGENTS ORDER BY RecNum"));
    q.setRecNo(4);
    // Removing the last record moves to the new last, number 3, and deletes the row from the file
    // at once.
    q.remove();
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.recNo(), 3);
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT count(*) FROM AGENTS")).toInt(), 3);
    q.first();
    q.fieldByName(QStringLiteral("Наименование")).setAsString(QStringLiteral("правка"));
    // The removed first record takes its unposted name with it, and the following Иванов becomes
    // current.
    q.remove(); // the pending edit goes with the record
    EXPECT_EQ(q.fieldByName(QStringLiteral("Наименование")).asString(), QStringLiteral("Иванов"));
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT count(*) FROM AGENTS WHERE Наименование='правка'")).toInt(), 0);
}

TEST_F(QueryTest, ChangingTheTextClosesAndOperationsNeedAnOpenQuery)
{
    db::Query& q = open(QStringLiteral("SELECT * FROM AGENTS ORDER BY RecNum"));
    // Changing the text closes the query, and then edit, next and post all throw until it is
    // reopened.
    q.setSql(QStringLiteral("SELECT * FROM AGENTS ORDER BY Наименование COLLATE RU_NOCASE"));
    EXPECT_FALSE(q.isActive());
    EXPECT_THROW(q.edit(), db::Error);
    EXPECT_THROW(q.next(), db::Error);
    EXPECT_THROW(q.post(), db::Error);
    q.open();
    // Under RU_NOCASE, Иванов sorts first.
    EXPECT_EQ(q.fieldByName(QStringLiteral("Наименование")).asString(), QStringLiteral("Иванов"));
    EXPECT_THROW(q.post(), db::Error); // browsing, nothing to post
}

TEST_F(QueryTest, ExecSqlRunsACommand)
{
    db::Query cmd(connection);
    cmd.setSql(QStringLiteral("UPDATE AGENTS SET RecNum = 7 WHERE ID = 1"));
    // execSql returns the number of rows the command changed, here 1.
    EXPECT_EQ(cmd.execSql(), 1);
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT RecNum FROM AGENTS WHERE ID=1")).toInt(), 7);
}

} // namespace
