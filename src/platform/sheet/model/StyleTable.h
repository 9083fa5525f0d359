#pragma once

#include "platform/sheet/numfmt/NumberFormat.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace sheet {

// What the engine knows of cell styles: for each style index (the XF index of
// an Excel 97 file) its number format code. The file layer fills the table
// when it reads a file (one setFormatCode per XF) and keeps every other
// attribute of its XFs itself; cells carry only the index.
//
// An index the table does not know has the format "General".
class StyleTable {
public:
    StyleTable();

    void clear();

    // Sets the number format code of a style index.
    void setFormatCode(std::uint16_t xf, const QString& code);
    // Sets a parsed format (shared with the styles that have it already):
    // for readers whose styles share few codes.
    void setFormat(std::uint16_t xf, const NumberFormat& format);
    QString formatCode(std::uint16_t xf) const;
    const NumberFormat& format(std::uint16_t xf) const { return xf < formats_.size() ? formats_[xf] : general_; }

    // A style index with this format code: the lowest known index at or above
    // firstUserStyle() with the code, or else a new index after the last one.
    // For the program and tests that format cells without a file; a style the
    // table adds has no attributes but its format, and the file writer writes
    // it as the default cell style with that number format.
    std::uint16_t styleForFormat(const QString& code);

    // The number of indices the table holds (one above the highest set).
    int size() const { return static_cast<int>(formats_.size()); }

    // The style of new cells: 15, the default cell XF of Excel 97 files.
    static constexpr std::uint16_t kDefaultXf = 15;
    static constexpr std::uint16_t firstUserStyle() { return 16; }

private:
    std::vector<NumberFormat> formats_;
    NumberFormat general_;
};

} // namespace sheet
