/*
 * Holds a rectangle of cells with 16-bit row and column fields, read and written in the short form
 * with one byte per column.
 */
#pragma once

#include "platform/sheet/biff/stream/ByteReader.h"
#include "platform/sheet/biff/stream/ByteWriter.h"

#include <QString>

#include <cstdint>

namespace sheet::biff {

// A rectangle of cells, both ends included, in its short form (8-bit columns).
struct CellRange {
    uint16_t firstRow = 0, lastRow = 0;
    uint16_t firstCol = 0, lastCol = 0;

    static constexpr qsizetype kShortSize = 6;
    void readShort(ByteReader& in) {
        firstRow = in.u16();
        lastRow = in.u16();
        // Only a byte is read per column, so read ranges stay within 0..255.
        firstCol = in.u8();
        lastCol = in.u8();
    }
    void writeShort(ByteWriter& out) const {
        out.u16(firstRow);
        out.u16(lastRow);
        // Only the low 8 bits of each column are written.
        out.u8(uint8_t(firstCol));
        out.u8(uint8_t(lastCol));
    }
    QString describe() const {
        return QStringLiteral("rows=%1..%2 cols=%3..%4").arg(firstRow).arg(lastRow).arg(firstCol).arg(lastCol);
    }
    // Both ends count, so rows 2..4 contain row 4, and a range with first equal to last holds one
    // row or column.
    bool contains(int row, int col) const { return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol; }
    bool operator==(const CellRange&) const = default;
};

} // namespace sheet::biff
