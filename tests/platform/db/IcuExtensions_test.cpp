/*
 * Checks the connection's Unicode-aware SQL additions: lower and upper on Cyrillic and other
 * non-ASCII letters, a LIKE that ignores case for all letters and supports an escape character,
 * and the RU_NOCASE collation. The fixture fills an in-memory table with names that differ in case
 * and in ё versus е. scalar returns the first column of the first row of a query, and names
 * collects the first column of every row.
 */
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

class IcuExtensions : public ::testing::Test {
protected:
    IcuExtensions()
    {
        connection.setConnectionString(QStringLiteral(":memory:"));
        connection.execute(QStringLiteral(
            "CREATE TABLE AGENTS (ID INTEGER PRIMARY KEY, Наименование TEXT);"
            "INSERT INTO AGENTS (Наименование) VALUES ('яблоко'), ('Ёлка'), ('елка'), ('Абрикос'), ('жук'), ('ЁЖ'),"
            " ('Иванов'), ('ИВАНОВА'), ('бета'), ('Бета');"));
    }

    QVariant scalar(const QString& sql)
    {
        db::Query q(connection);
        q.setSql(sql);
        q.open();
        // Only the first row is read, so the callers use single-value queries.
        return q.field(0).value();
    }

    QStringList names(const QString& sql)
    {
        db::Query q(connection);
        q.setSql(sql);
        q.open();
        QStringList result;
        for (; !q.eof(); q.next())
            result << q.field(0).asString();
        return result;
    }

    db::Connection connection;
};

TEST_F(IcuExtensions, LowerAndUpperFoldCyrillic)
{
    EXPECT_EQ(scalar(QStringLiteral("SELECT lower('ПРИВЕТ, Ёж! ABC')")).toString(), QStringLiteral("привет, ёж! abc"));
    // Case mapping is full, not letter by letter: ß becomes the two letters SS.
    EXPECT_EQ(scalar(QStringLiteral("SELECT upper('ёлка Straße')")).toString(), QStringLiteral("ЁЛКА STRASSE"));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT lower(NULL)")).isNull());
}

TEST_F(IcuExtensions, LikeIgnoresCaseOfEveryLetter)
{
    struct Case {
        const char* text;
        const char* pattern;
        int expected;
    };
    // ё and е count as different letters ("Ёлка" LIKE "е%" is 0). "_" matches exactly one
    // character. "!" makes % and _ literal. An empty pattern matches only empty text. Repeated %
    // act as one.
    const Case cases[] = {
        {"Иванов", "иван%", 1},      {"ИВАНОВА", "%нова", 1},   {"Иванов", "ив_нов", 1},
        {"Иванов", "ив_ов", 0},      {"Ёлка", "ё%", 1},         {"Ёлка", "е%", 0},
        {"ABC", "abc", 1},           {"", "%", 1},              {"abc", "", 0},
        {"a%b", "a!%b", 1},          {"axb", "a!%b", 0},        {"a_b", "A!_B", 1},
        {"Кот", "%%т", 1},           {"Кот", "К%%%", 1},        {"мама мыла", "%ма%мы%", 1},
        {"mississippi", "%iss%ppi", 1},
    };
    for (const Case& c : cases) {
        // Text and pattern are pasted into the SQL as literals, and none of the cases contain a
        // quote.
        const QString sql = QStringLiteral("SELECT '%1' LIKE '%2' ESCAPE '!'").arg(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern));
        EXPECT_EQ(scalar(sql).toInt(), c.expected) << c.text << " LIKE " << c.pattern;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT 'Кот' LIKE 'кОТ'")).toInt(), 1);
    // A NULL operand gives NULL, not 0.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT NULL LIKE 'a'")).isNull());
    EXPECT_EQ(names(QStringLiteral("SELECT Наименование FROM AGENTS WHERE Наименование LIKE 'иванов%' ORDER BY ID")),
              (QStringList{QStringLiteral("Иванов"), QStringLiteral("ИВАНОВА")}));
}

TEST_F(IcuExtensions, LikeRejectsALongEscape)
{
    // The escape must be a single character, and "ab" raises a db::Error.
    EXPECT_THROW(scalar(QStringLiteral("SELECT 'a' LIKE 'a' ESCAPE 'ab'")), db::Error);
}

TEST_F(IcuExtensions, RussianOrderWithoutRegardToCase)
{
    // бета and Бета compare equal, so ID breaks their tie. ё is not equal to е yet sorts among the
    // е words by the letters that follow: ЁЖ comes before елка because ж precedes л, and елка
    // comes before Ёлка.
    EXPECT_EQ(names(QStringLiteral("SELECT Наименование FROM AGENTS ORDER BY Наименование COLLATE RU_NOCASE, ID")),
              (QStringList{QStringLiteral("Абрикос"), QStringLiteral("бета"), QStringLiteral("Бета"),
                           QStringLiteral("ЁЖ"), QStringLiteral("елка"), QStringLiteral("Ёлка"), QStringLiteral("жук"),
                           QStringLiteral("Иванов"), QStringLiteral("ИВАНОВА"), QStringLiteral("яблоко")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT 'ИВАНОВ' = 'иванов' COLLATE RU_NOCASE")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT 'ёлка' = 'елка' COLLATE RU_NOCASE")).toInt(), 0);
}

TEST_F(IcuExtensions, ACollationDeclaredOnAColumnSortsItsOrderBy)
{
    // The column's own collation orders the result without a COLLATE clause, so Арка comes before
    // астра, since р precedes с once case is ignored.
    connection.execute(QStringLiteral("CREATE TABLE FIRMS (Name TEXT COLLATE RU_NOCASE);"
                                      "INSERT INTO FIRMS VALUES ('яма'), ('Арка'), ('астра');"));
    EXPECT_EQ(names(QStringLiteral("SELECT * FROM FIRMS ORDER BY Name")),
              (QStringList{QStringLiteral("Арка"), QStringLiteral("астра"), QStringLiteral("яма")}));
}

} // namespace
