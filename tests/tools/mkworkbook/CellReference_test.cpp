/*
 * Checks that parseCellReference and cellName convert between A1 names and zero-based row and
 * column in both directions, up to the last cell XFD1048576, and that a rejected text leaves the
 * output position untouched.
 */
#include "mkworkbook/CellReference.h"

#include <gtest/gtest.h>

using namespace mkworkbook;

namespace {

TEST(CellReference, ParsesAndNamesCellsBothWays)
{
    // Letters count in bijective base 26, so AA is 1*26+1 = 27, which is zero-based column 26.
    const struct {
        const char* text;
        int row;
        int column;
    } cases[] = {{"A1", 0, 0}, {"E31", 30, 4}, {"Z9", 8, 25}, {"AA7", 6, 26}, {"XFD1048576", 1048575, 16383}};
    for (const auto& c : cases) {
        CellPosition p;
        ASSERT_TRUE(parseCellReference(QString::fromLatin1(c.text), p)) << c.text;
        EXPECT_EQ(p, (CellPosition{c.row, c.column})) << c.text;
        EXPECT_EQ(cellName(c.row, c.column), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(absoluteCellName(30, 4), QStringLiteral("$E$31"));
}

TEST(CellReference, RejectsWhatIsNoCell)
{
    // Each text breaks one rule: lowercase, dollar signs, row zero or a leading zero, a column
    // past XFD, a row past 1048576, or trailing letters.
    for (const char* text : {"", "A", "1", "A0", "a1", "$A$1", "XFE1", "A1048577", "AAAA1", "A1B", "E031"}) {
        CellPosition p{7, 7};
        EXPECT_FALSE(parseCellReference(QString::fromLatin1(text), p)) << text;
        EXPECT_EQ(p, (CellPosition{7, 7}));
    }
}

} // namespace
