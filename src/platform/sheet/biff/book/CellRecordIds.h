#pragma once

#include <cstdint>

namespace sheet::biff::cellsid {

// A cell-table record that this layer keeps without a class of its own.
constexpr uint16_t kTable = 0x0236;

} // namespace sheet::biff::cellsid
