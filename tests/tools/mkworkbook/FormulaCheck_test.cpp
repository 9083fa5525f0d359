/*
 * Checks that calledFunctions lists called names upper-cased in order of appearance, skipping
 * string literals and quoted sheet names, and counting names with digits or Cyrillic letters.
 */
#include "mkworkbook/FormulaCheck.h"

#include <gtest/gtest.h>

using namespace mkworkbook;

namespace {

TEST(FormulaCheck, FindsCallsOutsideStringsAndSheetNames)
{
    EXPECT_EQ(calledFunctions(QStringLiteral("=IF(ISNUMBER(A1),index(B1:B4,2),1)")),
              (QStringList{"IF", "ISNUMBER", "INDEX"}));
    EXPECT_EQ(calledFunctions(QStringLiteral("=IF(A1=1,\"SUM(x)\",'Цены (2)'!A1)")), (QStringList{"IF"}));
    EXPECT_EQ(calledFunctions(QStringLiteral("=A1*(B1+2)")), QStringList{});
    EXPECT_EQ(calledFunctions(QStringLiteral("=Z9(1)+ЦЕНА(2)")), (QStringList{"Z9", "ЦЕНА"}));
}

} // namespace
