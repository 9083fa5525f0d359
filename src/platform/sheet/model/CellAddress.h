#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace sheet {

// The limits of an Excel 97 sheet.
inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxColumns = 256;

// A cell position, 0-based: column 1 is B, row 12 is sheet row 13 ("B13").
struct CellAddress {
    int col = 0;
    int row = 0;

    bool operator==(const CellAddress&) const = default;
    // Inside the Excel 97 limits.
    bool isValid() const { return col >= 0 && col < kMaxColumns && row >= 0 && row < kMaxRows; }
};

// A rectangle of cells, both corners included.
struct CellRange {
    CellAddress first;
    CellAddress last;

    bool operator==(const CellRange&) const = default;
    bool contains(CellAddress a) const
    {
        return a.col >= first.col && a.col <= last.col && a.row >= first.row && a.row <= last.row;
    }
    // first at the top left, last at the bottom right.
    CellRange normalized() const;
};

// "A", "Z", "AA", "IV" for columns 0, 25, 26, 255.
QString columnName(int col);

// "D14" for column 3, row 13. Plain, without "$".
QString toA1(CellAddress address);
// "B2:C5"; a single cell for a one-cell range.
QString toA1(const CellRange& range);

// Reads "D14" or "$D$14" (letters in any case, surrounding blanks allowed).
// Nothing when the text is not a cell reference or lies outside the Excel 97
// limits.
std::optional<CellAddress> parseA1(QStringView text);

// Reads "B2:C5" or a single cell "B2"; normalised. Nothing on failure.
std::optional<CellRange> parseA1Range(QStringView text);

} // namespace sheet
