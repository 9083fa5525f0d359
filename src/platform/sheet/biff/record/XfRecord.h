#pragma once

#include "platform/sheet/biff/record/Record.h"

namespace sheet::biff {

// A cell or style format. Only the font and number format are read by this
// layer; the rest of the 20 bytes is kept as it is.
class XfRecord : public RecordOf<XfRecord, 0x00E0> {
public:
    static constexpr const char* kName = "XF";
    static constexpr qsizetype kSize = 20;
    QByteArray bytes = QByteArray(kSize, '\0');

    uint16_t font() const { return uint8_t(bytes[0]) | (uint8_t(bytes[1]) << 8); }
    uint16_t numberFormat() const { return uint8_t(bytes[2]) | (uint8_t(bytes[3]) << 8); }
    void setNumberFormat(uint16_t v) {
        bytes[2] = char(v & 0xFF);
        bytes[3] = char(v >> 8);
    }
    bool isStyle() const { return uint8_t(bytes[4]) & 0x04; }

    void readData(ByteReader& in) { bytes = in.bytes(kSize); }
    qsizetype dataSize() const override { return kSize; }
    void writeData(ByteWriter& out) const override { out.bytes(bytes); }
    QString describe() const override {
        return QStringLiteral("font=%1 format=%2 %3").arg(font()).arg(numberFormat()).arg(isStyle() ? "style" : "cell");
    }
};

} // namespace sheet::biff
