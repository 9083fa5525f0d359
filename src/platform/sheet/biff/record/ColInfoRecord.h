#pragma once

#include "platform/sheet/biff/record/Record.h"

namespace sheet::biff {

// Width, format and hidden flag of a run of columns.
class ColInfoRecord : public RecordOf<ColInfoRecord, 0x007D> {
public:
    static constexpr const char* kName = "COLINFO";
    uint16_t firstCol = 0, lastCol = 0;
    uint16_t width = 0;  // in 1/256 of the width of a "0" of the default font
    uint16_t xf = 15;
    uint16_t flags = 0;  // bit 0: hidden
    uint16_t reserved = 0;

    void readData(ByteReader& in) {
        firstCol = in.u16();
        lastCol = in.u16();
        width = in.u16();
        xf = in.u16();
        flags = in.u16();
        reserved = in.remaining() >= 2 ? in.u16() : 0;
    }
    qsizetype dataSize() const override { return 12; }
    void writeData(ByteWriter& out) const override {
        out.u16(firstCol);
        out.u16(lastCol);
        out.u16(width);
        out.u16(xf);
        out.u16(flags);
        out.u16(reserved);
    }
    QString describe() const override {
        return QStringLiteral("cols=%1..%2 width=%3 xf=%4 flags=%5").arg(firstCol).arg(lastCol).arg(width).arg(xf).arg(flags, 0, 16);
    }
};

} // namespace sheet::biff
