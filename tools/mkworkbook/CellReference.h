#pragma once

#include <QString>

namespace mkworkbook {

// A cell position, 0-based.
struct CellPosition {
    int row = 0;
    int column = 0;
    bool operator==(const CellPosition&) const = default;
};

// Parses a relative A1 reference ("E31", "AA7") into position; false, leaving
// position as it was, when the text is no reference of a column A..XFD and a
// row 1..1048576.
bool parseCellReference(const QString& text, CellPosition& position);

QString columnName(int column);                 // 0 -> "A", 26 -> "AA"
QString cellName(int row, int column);          // (30, 4) -> "E31"
QString absoluteCellName(int row, int column);  // (30, 4) -> "$E$31"

} // namespace mkworkbook
