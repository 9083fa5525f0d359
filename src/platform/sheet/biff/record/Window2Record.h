#pragma once

#include "platform/sheet/biff/record/Record.h"

namespace sheet::biff {

// A sheet's window: display flags and the first visible row and column.
class Window2Record : public RecordOf<Window2Record, 0x023E> {
public:
    static constexpr const char* kName = "WINDOW2";
    static constexpr uint16_t kFrozen = 0x0008;
    static constexpr uint16_t kSelected = 0x0200;
    static constexpr uint16_t kActive = 0x0400;

    uint16_t flags = 0x00B6;  // grid, headers, zeros, outline symbols, default colour
    uint16_t topRow = 0;
    uint16_t leftCol = 0;
    uint32_t gridColour = 0x40;
    QByteArray tail = QByteArray(8, '\0');  // zoom factors and reserved bytes, kept as read

    void readData(ByteReader& in) {
        flags = in.u16();
        topRow = in.u16();
        leftCol = in.u16();
        gridColour = in.u32();
        tail = in.rest();
    }
    qsizetype dataSize() const override { return 10 + tail.size(); }
    void writeData(ByteWriter& out) const override {
        out.u16(flags);
        out.u16(topRow);
        out.u16(leftCol);
        out.u32(gridColour);
        out.bytes(tail);
    }
    QString describe() const override {
        return QStringLiteral("flags=%1 top=%2 left=%3").arg(flags, 0, 16).arg(topRow).arg(leftCol);
    }
};

} // namespace sheet::biff
