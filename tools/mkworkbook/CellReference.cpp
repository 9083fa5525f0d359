/*
 * Converts between A1 cell references and 0-based row and column numbers. Letters are read as a
 * bijective base-26 column and digits as a 1-based row.
 */
#include "CellReference.h"

namespace mkworkbook {

namespace {
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;
} // namespace

bool parseCellReference(const QString& text, CellPosition& position)
{
    int i = 0;
    qint64 column = 0;
    // At most three letters are read; a fourth letter then fails the digit check below.
    while (i < text.size() && text[i] >= u'A' && text[i] <= u'Z' && i < 3) {
        column = column * 26 + (text[i].unicode() - u'A' + 1);
        ++i;
    }
    // Rejects a reference with no letters, with no digits, or with a leading zero, such as A01 or
    // A0.
    if (i == 0 || i == text.size() || text[i] == u'0')
        return false;
    qint64 row = 0;
    for (; i < text.size(); ++i) {
        // Checking the limit on each digit keeps a long run of digits from overflowing row.
        if (text[i] < u'0' || text[i] > u'9' || row > kMaxRows)
            return false;
        row = row * 10 + (text[i].unicode() - u'0');
    }
    if (column > kMaxColumns || row > kMaxRows)
        return false;
    position = {int(row - 1), int(column - 1)};
    return true;
}

QString columnName(int column)
{
    QString name;
    // Example: column 27 gives n=28 and the letter B, then n=1 gives A, so the name is AB.
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QString cellName(int row, int column)
{
    return columnName(column) + QString::number(row + 1);
}

QString absoluteCellName(int row, int column)
{
    return u'$' + columnName(column) + u'$' + QString::number(row + 1);
}

} // namespace mkworkbook
