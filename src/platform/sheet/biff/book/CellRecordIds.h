#pragma once

#include <cstdint>

namespace sheet::biff::cellsid {

// Cell-table records that this layer keeps without a class of their own.
constexpr uint16_t kDbCell = 0x00D7;
constexpr uint16_t kTable = 0x0236;

} // namespace sheet::biff::cellsid
