#pragma once

#include <cstdint>

namespace sheet {

// The attributes of a run of columns (BIFF8 COLINFO). The engine does not
// interpret them; the sheet keeps them in file order for the file layer and
// for whoever hides or sizes columns.
struct ColumnInfo {
    int firstCol = 0;
    int lastCol = 0;
    std::uint16_t width = 0;   // in 1/256 of the width of the zero digit
    std::uint16_t xf = 15;     // default style of the columns' cells
    bool hidden = false;
    std::uint8_t outlineLevel = 0;
    bool collapsed = false;

    bool operator==(const ColumnInfo&) const = default;
};

} // namespace sheet
