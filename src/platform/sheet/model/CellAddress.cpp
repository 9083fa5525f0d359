/*
 * Converts between 0-based cell positions and A1 text. Column letters are base 26 without a zero
 * digit, and rows count from 1. Parsing enforces the Excel 97 limits, and a range is read as two
 * cells around a colon and then normalised.
 */
#include "platform/sheet/model/CellAddress.h"

#include <algorithm>

namespace sheet {

CellRange CellRange::normalized() const
{
    return {{std::min(first.col, last.col), std::min(first.row, last.row)},
            {std::max(first.col, last.col), std::max(first.row, last.row)}};
}

QString columnName(int col)
{
    QString name;
    // For column 27, n = 28 gives "B" from remainder 1, then n = (28 - 1) / 26 = 1 gives "A" in
    // front, so "AB"; the loop ends when n reaches 0.
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QString toA1(CellAddress address)
{
    return columnName(address.col) + QString::number(address.row + 1);
}

QString toA1(const CellRange& range)
{
    if (range.first == range.last)
        return toA1(range.first);
    return toA1(range.first) + QLatin1Char(':') + toA1(range.last);
}

std::optional<CellAddress> parseA1(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'$')
        ++i;
    int col = 0;
    int letters = 0;
    // A fourth letter ends the loop with letters at 4, which the check below rejects; "$ab$12"
    // builds col 28 and row 12, giving address {27, 11}.
    for (; i < text.size() && letters < 4; ++i, ++letters) {
        const char16_t c = text[i].toUpper().unicode();
        if (c < u'A' || c > u'Z')
            break;
        col = col * 26 + (c - u'A' + 1);
    }
    if (letters == 0 || letters > 3)
        return std::nullopt;
    if (i < text.size() && text[i] == u'$')
        ++i;
    long long row = 0;
    int digits = 0;
    for (; i < text.size(); ++i, ++digits) {
        const char16_t c = text[i].unicode();
        // Any character after the digits fails the whole text, and a ninth digit is refused before
        // row can grow further; isValid then caps the row at 65536.
        if (c < u'0' || c > u'9' || digits > 7)
            return std::nullopt;
        row = row * 10 + (c - u'0');
    }
    if (digits == 0 || row < 1)
        return std::nullopt;
    const CellAddress address{col - 1, static_cast<int>(row - 1)};
    if (!address.isValid())
        return std::nullopt;
    return address;
}

std::optional<CellRange> parseA1Range(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0) {
        const auto cell = parseA1(text);
        if (!cell)
            return std::nullopt;
        return CellRange{*cell, *cell};
    }
    const auto first = parseA1(text.left(colon));
    const auto last = parseA1(text.mid(colon + 1));
    if (!first || !last)
        return std::nullopt;
    // parseA1 trims each part, so blanks around the colon are allowed; "C5:B2" comes back as
    // B2:C5.
    return CellRange{*first, *last}.normalized();
}

} // namespace sheet
