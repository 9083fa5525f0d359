#pragma once

#include <cstdint>
#include <optional>

namespace sheet {

// What a sheet keeps about one row besides its cells. The engine itself uses
// only `hidden`; the rest is kept for the file layer, which writes it back as
// it read it (BIFF8 ROW record).
struct RowInfo {
    bool hidden = false;
    std::uint16_t height = 0;             // in twips; 0: the sheet's default height
    bool customHeight = false;            // the height was set by hand
    std::optional<std::uint16_t> xf;      // the row's default style, when it has one
    std::uint8_t outlineLevel = 0;
    bool collapsed = false;

    bool operator==(const RowInfo&) const = default;
    // Nothing set: a row in this state need not be stored.
    bool isDefault() const { return *this == RowInfo{}; }
};

} // namespace sheet
