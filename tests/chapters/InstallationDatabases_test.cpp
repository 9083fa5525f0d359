// The databases that the build makes from data/DB/*.sql, checked in the
// program folder: every query text of the program opens, the party tables
// share their layouts, and the defaults are in place.

#include "core/ChapterTables.h"
#include "platform/db/IcuExtensions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace {

// KERBO_PROGRAM_DIR must be a string literal from the build so it joins with "/DB/"; every
// database and connection.str are read from this one folder.
const QString kDbFolder = QStringLiteral(KERBO_PROGRAM_DIR "/DB/");

// One database opened through the installation's connection template.
class Db {
public:
    // Only the first line of connection.str is used, trimmed, as the URI template. Both files are
    // checked before opening, so a failure message names the missing file rather than a SQLite
    // error.
    explicit Db(const QString& name)
    {
        QFile templateFile(kDbFolder + QStringLiteral("connection.str"));
        if (!templateFile.open(QIODevice::ReadOnly))
            throw std::runtime_error("no connection.str");
        const QString uriTemplate = QString::fromUtf8(templateFile.readLine()).trimmed();
        const QString file = kDbFolder + name;
        if (!QFile::exists(file))
            throw std::runtime_error("missing " + file.toStdString());
        // The template is copied because replace() works in place and uriTemplate is const; every
        // "%s" in it receives the file path.
        const QByteArray uri = QString(uriTemplate).replace(QStringLiteral("%s"), file).toUtf8();
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(uri.constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
        // The handle is taken over before rc is checked: sqlite3_open_v2 can hand back a handle
        // even when it fails, and db_ is already constructed, so it is closed when the constructor
        // throws.
        db_.reset(raw);
        if (rc != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.toStdString());
        // The queries below that order with COLLATE RU_NOCASE rely on this connection having the
        // extensions; without them those cases fail at prepare.
        db::registerIcuExtensions(raw); // as every connection of the program has them
    }

    // Runs a query and returns its rows, each column as text ("" for NULL).
    std::vector<QStringList> rows(const QString& sql) const
    {
        // Only the first statement of sql is compiled; any text after it is ignored because no
        // tail pointer is asked for.
        sqlite3_stmt* raw = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db_.get(), text.constData(), -1, &raw, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql.toStdString() + ": " + sqlite3_errmsg(db_.get()));
        // Owning the statement here finalizes it on every path, including the throw below.
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
        std::vector<QStringList> result;
        int rc;
        // Statements without a result, such as BEGIN or UPDATE, step straight to SQLITE_DONE and
        // yield an empty vector.
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(stmt.get()); ++i)
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), i)));
            result.push_back(row);
        }
        // Any other end of stepping, such as a constraint or busy error, is reported with the
        // connection's message.
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sql.toStdString() + ": " + sqlite3_errmsg(db_.get()));
        return result;
    }

    // Returns column names in declaration order, so comparing two results also compares their
    // order. A table that does not exist gives an empty list rather than an error.
    QStringList columns(const QString& table) const
    {
        QStringList names;
        for (const QStringList& row : rows(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
            names << row.at(1);
        return names;
    }

private:
    // The deleter is sqlite3_close; a null handle left by a failed allocation is a harmless no-op
    // for it.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_{nullptr, sqlite3_close};
};

// Runs sql in a transaction that is rolled back, so the program folder stays as built.
size_t rowsAffectedAndRolledBack(const Db& db, const QString& sql)
{
    // BEGIN sits outside the try, so if it fails nothing is rolled back.
    db.rows(QStringLiteral("BEGIN"));
    try {
        db.rows(sql);
        // changes() counts the rows matched by the last UPDATE even when the value does not
        // change, so a result of 1 shows that the record with that ID exists. It is read before
        // ROLLBACK, while it still reports the statement.
        const size_t changed = db.rows(QStringLiteral("SELECT changes()")).at(0).at(0).toULongLong();
        db.rows(QStringLiteral("ROLLBACK"));
        return changed;
    } catch (...) {
        db.rows(QStringLiteral("ROLLBACK"));
        throw;
    }
}

// A case with rows set to -1 only checks that the text prepares and steps without error.
struct QueryCase {
    const char* database;
    const char* sql;
    int rows; // expected row count, -1 for any
};

// Each case below prepares and runs a query text as the program sends it. The items query expects
// 0 rows, so core.mdb must be built with an empty items table. "[итого]FROM" without a space still
// parses, because the closing bracket ends the identifier.
TEST(InstallationDatabases, EveryQueryTextOfTheProgramOpens)
{
    // The items query as the data module must send it: its table name in the
    // letter case of the table (SQLite folds ASCII letters only).
    const char* items = "SELECT [Пункты].[ID],[Пункты].[PARENT_ID],[Пункты].[Обоснование],"
                        "[Пункты].[Защищаемая площадь],[Пункты].[базовая стоимость],[Пункты].[Кол-во установок],"
                        "[Пункты].[базовая стоимость] * [Пункты].[Кол-во установок] AS [итого]FROM [Пункты]";
    // The double space in the first AGENTS query and the differing letter cases of FIRMS and Firms
    // are kept as the program writes them. Every aggregate query without GROUP BY returns exactly
    // one row. On an empty table max(RecNum) is NULL, the comparison with 0 is NULL, so IIF takes
    // its else branch and the row reads "".
    const std::vector<QueryCase> cases = {
        {"core.mdb", items, 0},
        {"core.mdb", "SELECT * FROM Проект", 1},
        {"dummy.mdb", "SELECT * FROM [проект]", 1},
        {"dummy.mdb", "SELECT * FROM AGENT", 1},
        {"dummy.mdb", "SELECT * FROM FIRM", 1},
        {"dummy.mdb", "SELECT * FROM TCh", 1},
        {"dummy.mdb", "SELECT * FROM [FieldVal]", 1},
        {"agents.mdb", "SELECT * FROM AGENTS  ORDER BY RecNum", -1},
        {"agents.mdb", "SELECT * FROM FIRMS ORDER BY RecNum", -1},
        {"agents.mdb", "SELECT * FROM AGENTS ORDER BY Наименование COLLATE RU_NOCASE, RecNum", -1},
        {"agents.mdb", "SELECT * FROM FIRMS ORDER BY Name COLLATE RU_NOCASE, RecNum", -1},
        {"agents.mdb", "select * from [default agent]", 1},
        {"agents.mdb", "select * from [default firm]", 1},
        {"agents.mdb", "SELECT \n IIF(max(RecNum)=0,1,max(RecNum)) as LastRec\n FROM FIRMS", 1},
        {"agents.mdb", "SELECT IIF(max(RecNum)=0,0,max(RecNum)) as LastRec FROM AGENTS", 1},
        {"agents.mdb", "SELECT IIF(max(RecNum)=0,0,max(RecNum)) as LastRec FROM Firms", 1},
        {"hints.mdb", "select * from hints", -1},
    };
    // SCOPED_TRACE tags failures with the query text. A throw from rows() is not caught here, so
    // it ends the whole test, and gtest reports it as a failure.
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.sql);
        const Db db(QString::fromUtf8(c.database));
        const auto rows = db.rows(QString::fromUtf8(c.sql));
        if (c.rows >= 0) {
            EXPECT_EQ(rows.size(), size_t(c.rows));
        }
    }
    const Db project(QStringLiteral("dummy.mdb"));
    // Ch must hold exactly one row for each chapter 1 to 9, keyed by PARENT_ID.
    for (int n = 1; n <= 9; ++n) {
        const auto rows = project.rows(QStringLiteral("SELECT * FROM [Ch] WHERE PARENT_ID=%1").arg(n));
        EXPECT_EQ(rows.size(), 1u) << n;
    }
    // The order swaps of the reference books.
    const Db agents(QStringLiteral("agents.mdb"));
    // Each update must match exactly one row, so records with ID 1 and 2 must exist in both
    // reference books. The rollback leaves the built file as it was.
    EXPECT_EQ(rowsAffectedAndRolledBack(agents, QStringLiteral("UPDATE AGENTS SET RecNum = 2 WHERE ID = 1")), 1u);
    EXPECT_EQ(rowsAffectedAndRolledBack(agents, QStringLiteral("UPDATE FIRMS SET RecNum = 1 WHERE ID = 2")), 1u);
}

// The two default tables and the project copies must match the reference layouts column for column
// and in the same order, so a row copied field by field lines up.
TEST(InstallationDatabases, PartyTablesShareTheirLayoutFieldForField)
{
    const Db agents(QStringLiteral("agents.mdb"));
    const Db project(QStringLiteral("dummy.mdb"));
    const QStringList customer = agents.columns(QStringLiteral("AGENTS"));
    const QStringList contractor = agents.columns(QStringLiteral("FIRMS"));
    EXPECT_EQ(customer.size(), 27);
    EXPECT_EQ(contractor.size(), 43);
    for (const QStringList& layout : {customer, contractor}) {
        EXPECT_EQ(layout.value(0), QStringLiteral("ID"));
        EXPECT_EQ(layout.value(1), QStringLiteral("RecNum"));
    }
    EXPECT_EQ(agents.columns(QStringLiteral("default agent")), customer);
    EXPECT_EQ(project.columns(QStringLiteral("AGENT")), customer);
    EXPECT_EQ(agents.columns(QStringLiteral("default firm")), contractor);
    EXPECT_EQ(project.columns(QStringLiteral("FIRM")), contractor);
    // The Cyrillic literals turn into QString through the implicit const char* conversion, which
    // is read as UTF-8.
    for (const QString field : {"Наименование", "Полное наименование", "РукДолжность", "РукФИО", "ЮрАдрес",
                                "ФактАдрес", "Телефон", "Факс", "ИНН", "КПП", "Банк", "БанкРсч", "БанкКорСч",
                                "БанкБик", "Дополнительно", "Info0", "Info9"})
        EXPECT_TRUE(customer.contains(field)) << field.toStdString();
    EXPECT_EQ(contractor.value(2), QStringLiteral("Name"));
    EXPECT_EQ(contractor.last(), QStringLiteral("Info40"));

    // The defaults copy reference records, identity included.
    for (const auto& [reference, fallback] : {std::pair{"AGENTS", "default agent"}, std::pair{"FIRMS", "default firm"}}) {
        const auto chosen = agents.rows(QStringLiteral("SELECT * FROM \"%1\"").arg(QLatin1String(fallback)));
        ASSERT_EQ(chosen.size(), 1u);
        // The ID text goes into the query unquoted, so it must be a plain number for this lookup
        // to be valid SQL.
        const auto original = agents.rows(QStringLiteral("SELECT * FROM %1 WHERE ID = %2")
                                              .arg(QLatin1String(reference), chosen.at(0).at(0)));
        ASSERT_EQ(original.size(), 1u);
        EXPECT_EQ(original.at(0), chosen.at(0));
    }
    // At least two records in each book match the swap updates on IDs 1 and 2 in the first test.
    EXPECT_GE(agents.rows(QStringLiteral("SELECT * FROM AGENTS")).size(), 2u);
    EXPECT_GE(agents.rows(QStringLiteral("SELECT * FROM FIRMS")).size(), 2u);
}

// Column lists are compared exactly, order included. For Ch that means PARENT_ID, then Ch1 to
// Ch17, then Val1, Val2, Val13, Val14 and Val15, 23 names in all.
TEST(InstallationDatabases, ProjectAndCoreTablesCarryTheirFields)
{
    struct TableCase {
        const char* database;
        const char* table;
        QStringList fields;
    };
    QStringList ch = {QStringLiteral("PARENT_ID")};
    for (int k = 1; k <= 17; ++k)
        ch << QStringLiteral("Ch%1").arg(k);
    ch << QStringLiteral("Val1") << QStringLiteral("Val2") << QStringLiteral("Val13") << QStringLiteral("Val14")
       << QStringLiteral("Val15");
    QStringList quantities, switches;
    for (int n = 1; n <= 9; ++n) {
        quantities << QStringLiteral("FieldVal%1").arg(n);
        switches << QStringLiteral("En%1").arg(n);
    }
    const std::vector<TableCase> cases = {
        {"dummy.mdb", "проект",
         {"Номер", "Дата", "Номер договора", "Дата договора", "Договорный коэфф", "Договорный коэфф вкл",
          "Действ коэфф инфляции", "НДС", "Письмо", "П_Фирма", "З_Объект", "З_Адрес", "З_Дополнительно",
          "Основание", "Пользователь"}},
        {"dummy.mdb", "Ch", ch},
        {"dummy.mdb", "FieldVal", quantities},
        {"dummy.mdb", "TCh", switches},
        {"core.mdb", "Проект",
         {"Письмо", "Действ коэфф инфляции", "Договорный коэфф", "Договорный коэфф вкл", "НДС", "П_Фирма"}},
        {"core.mdb", "Пункты",
         {"ID", "PARENT_ID", "Обоснование", "Защищаемая площадь", "базовая стоимость", "Кол-во установок"}},
        {"hints.mdb", "hints", {"ID", "Description"}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(Db(QString::fromUtf8(c.database)).columns(QString::fromUtf8(c.table)), c.fields);
    }
}

// The expected texts depend on storage types: sqlite3_column_text prints a REAL with a decimal
// point and an INTEGER without one. So a VAT of 20 stored as INTEGER would read "20" and fail
// here, while the switch must be the integer "0".
TEST(InstallationDatabases, DefaultsAreThoseOfANewProject)
{
    const Db core(QStringLiteral("core.mdb"));
    const auto defaults = core.rows(QStringLiteral(
        "SELECT [НДС], [Действ коэфф инфляции], [Договорный коэфф], [Договорный коэфф вкл], [Письмо], [П_Фирма] "
        "FROM Проект"));
    ASSERT_EQ(defaults.size(), 1u);
    EXPECT_EQ(defaults[0].mid(0, 4), (QStringList{"20.0", "1.0", "1.0", "0"}));
    EXPECT_FALSE(defaults[0][4].isEmpty());
    EXPECT_FALSE(defaults[0][5].isEmpty());

    const Db project(QStringLiteral("dummy.mdb"));
    // This builds "Ch1+Ch2+...+Ch17", so a single column holds the sum of the seventeen factor
    // columns. An expected "0" means the sum is an integer zero; "1.0" for Val14 and "0.0" for
    // Val15 must be REALs.
    QString factors = QStringLiteral("Ch1");
    for (int k = 2; k <= 17; ++k)
        factors += QStringLiteral("+Ch%1").arg(k);
    const auto chapters = project.rows(
        QStringLiteral("SELECT PARENT_ID, %1, Val14, Val15 FROM Ch ORDER BY PARENT_ID").arg(factors));
    ASSERT_EQ(chapters.size(), 9u);
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(chapters[size_t(n - 1)], (QStringList{QString::number(n), "0", "1.0", "0.0"}));
    // An integer plus a real gives a real in SQLite, so "0.0" needs at least one REAL term. A NULL
    // term would make the sum NULL, which reads "".
    EXPECT_EQ(project.rows(QStringLiteral("SELECT FieldVal1+FieldVal2+FieldVal3+FieldVal4+FieldVal5+FieldVal6+"
                                          "FieldVal7+FieldVal8+FieldVal9 FROM FieldVal"))
                  .at(0)
                  .at(0),
              QStringLiteral("0.0"));
}

TEST(InstallationDatabases, HintsBelongToRowsOfTheChapterFrames)
{
    const Db hints(QStringLiteral("hints.mdb"));
    const auto rows = hints.rows(QStringLiteral("SELECT ID, Description FROM hints"));
    EXPECT_GE(rows.size(), 5u);
    // A key such as "Group3_Tab3_Ch12" passes only if the group and tab numbers are equal and the
    // row number is within chapter 3's rowCount. Each number is one digit from 1 to 9, and letter
    // case is ignored.
    static const QRegularExpression key(QStringLiteral("^Group([1-9])_Tab([1-9])_Ch([0-9]+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (const QStringList& row : rows) {
        const auto m = key.match(row[0]);
        ASSERT_TRUE(m.hasMatch()) << row[0].toStdString();
        const int n = m.captured(1).toInt();
        EXPECT_EQ(m.captured(2).toInt(), n) << row[0].toStdString();
        const int k = m.captured(3).toInt();
        EXPECT_TRUE(k >= 1 && k <= chapters::chapterTable(n).rowCount) << row[0].toStdString();
        EXPECT_FALSE(row[1].isEmpty());
    }
}

// Every COLLATE in the stored schema text fails this test, built-in collations included. Automatic
// indexes have NULL sql and are skipped by the WHERE clause.
TEST(InstallationDatabases, SchemasNameNoCollationThatIsRegisteredOnlyAtRunTime)
{
    for (const char* name : {"core.mdb", "agents.mdb", "hints.mdb", "dummy.mdb"}) {
        for (const QStringList& row : Db(QString::fromUtf8(name)).rows(
                 QStringLiteral("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL")))
            EXPECT_FALSE(row[0].contains(QStringLiteral("COLLATE"), Qt::CaseInsensitive)) << row[0].toStdString();
    }
}

} // namespace
