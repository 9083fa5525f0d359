/*
 * Checks db::SelectShape, which decides from the SQL text alone whether a query returns rows of
 * exactly one table, and rewrites such a query so that the row id comes first.
 */
#include "platform/db/SelectShape.h"

#include <gtest/gtest.h>

namespace {

TEST(SelectShape, TellsRowsOfOneTable)
{
    struct Case {
        const char* sql;
        bool single;
    };
    // Aggregates inside a subquery, words inside string literals or line comments, and quoted
    // names such as "count" do not count. DISTINCT, a top-level aggregate, GROUP BY, UNION, JOIN,
    // a second table, WITH, a missing FROM or a statement that is not a SELECT each rule a query
    // out.
    const Case cases[] = {
        {"SELECT * FROM [Ch] WHERE PARENT_ID=1", true},
        {"select * from [default agent]", true},
        {"SELECT * FROM AGENTS  ORDER BY RecNum", true},
        {"SELECT [Пункты].[ID],[Пункты].[базовая стоимость] * [Пункты].[Кол-во установок] AS [итого]FROM [пункты]", true},
        {"SELECT a FROM t WHERE b IN (SELECT max(b) FROM t GROUP BY c)", true},
        {"SELECT 'GROUP BY', \"count\"(1) FROM t", true},
        {"SELECT a -- , count(b) FROM t\n FROM t", true},
        {"SELECT DISTINCT a FROM t", false},
        {"SELECT a, count(*) FROM t", false},
        {"SELECT IIF(max(RecNum)=0,1,max(RecNum)) as LastRec FROM FIRMS", false},
        {"SELECT a FROM t GROUP BY a", false},
        {"SELECT a FROM t UNION SELECT a FROM u", false},
        {"SELECT t.a FROM t JOIN u ON t.id = u.id", false},
        {"SELECT t.a FROM t, u WHERE t.id = u.id", false},
        {"WITH x AS (SELECT 1) SELECT * FROM x", false},
        {"SELECT 1", false},
        {"UPDATE t SET a = 1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::SelectShape(QString::fromUtf8(c.sql)).isSingleTableRows(), c.single) << c.sql;
}

TEST(SelectShape, SelectsTheRowIdentityFirst)
{
    // The row id goes right after the keyword under an alias, and the rest of the text, keyword
    // case included, is kept as written.
    EXPECT_EQ(db::SelectShape(QStringLiteral("select * from [default agent]")).withRowId(),
              QStringLiteral("select rowid AS kerbo_row_id, * from [default agent]"));
}

} // namespace
