/*
 * Tests a key search over a sheet's cells. contains() matches one text, folding case only for a to
 * z. next() walks the cells row by row and returns one address per matching cell. It searches the
 * texts the cells show, including formula results and formatted numbers, and resumes after the
 * previous hit even when that cell was rewritten.
 */
#include "FormatScope.h"

#include "platform/sheet/model/Workbook.h"
#include "platform/sheet/search/TextSearch.h"

#include <gtest/gtest.h>

#include <vector>

using namespace sheet;

namespace {

// Collects every address; next() gives an empty optional once no cell is left, which ends the
// loop.
std::vector<CellAddress> allHits(const Sheet& sheet, const QString& key)
{
    TextSearch search(sheet, key);
    std::vector<CellAddress> hits;
    while (const auto hit = search.next())
        hits.push_back(*hit);
    return hits;
}

TEST(TextSearch, ComparesLettersAToZWithoutCaseAndAllElseExactly)
{
    struct Case {
        const char* text;
        const char* key;
        bool found;
    };
    // "aab" fails at offset 0 of "aaab" and matches from offset 1, so a match may start inside an
    // earlier partial one; an empty key or an empty text never matches.
    const Case cases[] = {
        {"Total: #VAT%", "#vat%", true},
        {"abc", "ABC", true},
        {"#НДС%", "#НДС%", true},
        {"#НДС%", "#ндс%", false},     // Cyrillic letters match only in their own case
        {"Ёлка", "ёлка", false},
        {"straße", "STRASSE", false},  // no case folding beyond a to z
        {"x", "", false},
        {"", "x", false},
        {"ab", "abc", false},
        {"aaab", "aab", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextSearch::contains(QString::fromUtf8(c.text), QString::fromUtf8(c.key)), c.found)
            << c.text << " / " << c.key;
}

TEST(TextSearch, GoesRowByRowThenColumnByColumnAfterThePreviousHit)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    s.setText(QStringLiteral("C1"), QStringLiteral("#KEY"));
    s.setText(QStringLiteral("A2"), QStringLiteral("text #key here"));
    s.setText(QStringLiteral("B2"), QStringLiteral("no"));
    s.setText(QStringLiteral("D2"), QStringLiteral("#Key"));
    s.setText(QStringLiteral("B5"), QStringLiteral("#KEY#KEY")); // one hit per cell
    // Addresses are {column, row} from zero, so the order is C1, then A2 and D2 of row 2, then B5;
    // B5 holds the key twice but is listed once.
    EXPECT_EQ(allHits(s, QStringLiteral("#key")),
              (std::vector<CellAddress>{{2, 0}, {0, 1}, {3, 1}, {1, 4}}));
}

TEST(TextSearch, SearchesFormulaResultsAndShownNumbers)
{
    FormatScope scope(u',', u' ');
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    s.setFormula(QStringLiteral("B14"), QStringLiteral("=IF(1>2;\"Есть\";\"Отсутствует\")"));
    s.setNumber(QStringLiteral("C3"), 1234.5);
    // Under this scope C3's 1234.5 shows as "1 234,50", so the key matches the shown text, not the
    // stored number.
    s.setNumberFormat({2, 2}, QStringLiteral("#,##0.00"));
    book.recalculate();
    EXPECT_EQ(allHits(s, QStringLiteral("Отсутствует")), (std::vector<CellAddress>{{1, 13}}));
    EXPECT_EQ(allHits(s, QStringLiteral("234,50")), (std::vector<CellAddress>{{2, 2}}));
}

// The estimate replaces keys hit after hit; a value containing its own key
// must not make the search find the same cell forever.
TEST(TextSearch, ContinuesPastCellsChangedDuringTheSearch)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    for (int r = 0; r < 300; ++r)
        s.setText(1, r, QStringLiteral("#ПОДРЯДЧИК"));
    TextSearch search(s, QStringLiteral("#ПОДРЯДЧИК"));
    int hits = 0;
    while (const auto hit = search.next()) {
        s.setText(hit->col, hit->row, QStringLiteral("ООО «#ПОДРЯДЧИК»"));
        // Each rewritten cell still holds the key, yet the search moves on to the next row, so 250
        // hits stop at row 249.
        if (++hits == 250)
            break;
    }
    EXPECT_EQ(hits, 250);
    EXPECT_EQ(s.text(1, 249), QStringLiteral("ООО «#ПОДРЯДЧИК»"));
    EXPECT_EQ(s.text(1, 250), QStringLiteral("#ПОДРЯДЧИК"));
    // Without a limit the search ends at the last cell.
    TextSearch again(s, QStringLiteral("ООО"));
    int count = 0;
    while (again.next())
        ++count;
    EXPECT_EQ(count, 250);
    EXPECT_FALSE(again.next().has_value());
}

TEST(TextSearch, StaysInsideTheUsedArea)
{
    Workbook book;
    Sheet& s = book.addSheet(QStringLiteral("S"));
    EXPECT_TRUE(allHits(s, QStringLiteral("x")).empty());
    s.setText(QStringLiteral("E5"), QStringLiteral("x"));
    s.setText(QStringLiteral("J9"), QStringLiteral("x"));
    // {9, 8} is J9; after recomputing, the used area is E5 alone.
    s.clearCell({9, 8});
    s.recomputeUsedArea();
    EXPECT_EQ(allHits(s, QStringLiteral("x")), (std::vector<CellAddress>{{4, 4}}));
}

} // namespace
