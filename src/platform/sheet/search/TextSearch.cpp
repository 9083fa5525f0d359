/*
 * Searches the cell texts of a sheet for a key, one hit per call to next. next walks the used area
 * row by row from the cell after last_, reads the text of each cell that exists and tests it with
 * contains. Once done_ is set, every later call finds nothing.
 */
#include "platform/sheet/search/TextSearch.h"

#include "platform/sheet/model/Sheet.h"

namespace sheet {

namespace {

// Only the letters a to z fold; Cyrillic and everything else match exactly.
char16_t foldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

} // namespace

TextSearch::TextSearch(const Sheet& sheet, QString key)
    : sheet_(sheet)
    , key_(std::move(key))
{
}

bool TextSearch::contains(const QString& text, const QString& key)
{
    // Tries the key at every start position; an empty key, or one longer than the text, never
    // matches.
    const qsizetype n = text.size();
    const qsizetype m = key.size();
    if (m == 0 || m > n)
        return false;
    const char16_t* t = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* k = reinterpret_cast<const char16_t*>(key.utf16());
    for (qsizetype i = 0; i + m <= n; ++i) {
        qsizetype j = 0;
        while (j < m && foldAscii(t[i + j]) == foldAscii(k[j]))
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

std::optional<CellAddress> TextSearch::next()
{
    if (done_ || key_.isEmpty())
        return std::nullopt;
    const std::optional<CellRange> area = sheet_.usedArea();
    if (!area) {
        done_ = true;
        return std::nullopt;
    }
    // Start at the cell after the previous hit, in row-major order.
    int row = area->first.row;
    int col = area->first.col;
    // After a hit in the area's last column the search goes on at the first column of the next
    // row; if the area now starts lower, the start row is raised to its first row.
    if (last_) {
        row = last_->row;
        col = last_->col + 1;
        if (col > area->last.col) {
            col = area->first.col;
            ++row;
        }
        row = std::max(row, area->first.row);
    }
    for (; row <= area->last.row; ++row, col = area->first.col) {
        const int lastCol = std::min(area->last.col, sheet_.columnSlots(row) - 1);
        for (; col <= lastCol; ++col) {
            if (!sheet_.cell(col, row))
                continue;
            if (contains(sheet_.text(col, row), key_)) {
                last_ = CellAddress{col, row};
                return last_;
            }
        }
    }
    done_ = true;
    return std::nullopt;
}

} // namespace sheet
