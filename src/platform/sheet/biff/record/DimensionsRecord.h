#pragma once

#include "platform/sheet/biff/record/Record.h"

namespace sheet::biff {

// The used range of a sheet: first row and column, and one past the last.
class DimensionsRecord : public RecordOf<DimensionsRecord, 0x0200> {
public:
    static constexpr const char* kName = "DIMENSIONS";
    uint32_t firstRow = 0, endRow = 0;
    uint16_t firstCol = 0, endCol = 0;

    void readData(ByteReader& in) {
        firstRow = in.u32();
        endRow = in.u32();
        firstCol = in.u16();
        endCol = in.u16();
    }
    qsizetype dataSize() const override { return 14; }
    void writeData(ByteWriter& out) const override {
        out.u32(firstRow);
        out.u32(endRow);
        out.u16(firstCol);
        out.u16(endCol);
        out.u16(0);
    }
    QString describe() const override {
        return QStringLiteral("rows=%1..%2 cols=%3..%4").arg(firstRow).arg(endRow).arg(firstCol).arg(endCol);
    }
};

} // namespace sheet::biff
