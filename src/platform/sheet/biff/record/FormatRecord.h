#pragma once

#include "platform/sheet/biff/record/Record.h"

namespace sheet::biff {

// A number format string and the index the cell formats (XF) refer to it by.
class FormatRecord : public RecordOf<FormatRecord, 0x041E> {
public:
    static constexpr const char* kName = "FORMAT";
    uint16_t index = 0;
    QString code;

    void readData(ByteReader& in) {
        index = in.u16();
        code = in.longString();
    }
    qsizetype dataSize() const override { return 5 + code.size() * (ByteWriter::fitsLatin1(code) ? 1 : 2); }
    void writeData(ByteWriter& out) const override {
        out.u16(index);
        out.longString(code);
    }
    QString describe() const override { return QStringLiteral("index=%1 code=\"%2\"").arg(index).arg(code); }
};

} // namespace sheet::biff
