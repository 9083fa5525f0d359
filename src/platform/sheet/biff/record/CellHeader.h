#pragma once

#include "platform/sheet/biff/stream/ByteReader.h"
#include "platform/sheet/biff/stream/ByteWriter.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace sheet::biff {

// Row, column and cell format index that begin every cell record.
struct CellHeader {
    uint16_t row = 0;
    uint16_t col = 0;
    uint16_t xf = 0;

    static constexpr qsizetype kSize = 6;
    [[gnu::always_inline]] void read(ByteReader& in) {
        row = in.u16();
        col = in.u16();
        xf = in.u16();
    }
    void write(ByteWriter& out) const {
        out.u16(row);
        out.u16(col);
        out.u16(xf);
    }
    QString describe() const { return QStringLiteral("row=%1 col=%2 xf=%3").arg(row).arg(col).arg(xf); }
};

// The RK form of a number: 30 bits of an integer or of a double's high part, optionally times 100.
struct Rk {
    static double decode(uint32_t rk) {
        double v;
        if (rk & 2) {
            v = double(int32_t(rk) >> 2);
        } else {
            const uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
            std::memcpy(&v, &bits, 8);
        }
        return (rk & 1) ? v / 100.0 : v;
    }
    // The RK form when it holds `v` exactly.
    static bool encode(double v, uint32_t& rk) {
        // (Range first: converting a double out of range to an integer is undefined.)
        if (v >= -(1 << 29) && v < (1 << 29) && v == std::floor(v) && !(v == 0 && std::signbit(v))) {
            rk = (uint32_t(int32_t(v)) << 2) | 2;
            return true;
        }
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        if ((bits & 0xFFFFFFFFull) == 0 && ((bits >> 32) & 3) == 0) {
            rk = uint32_t(bits >> 32);
            return true;
        }
        return false;
    }
};

} // namespace sheet::biff
