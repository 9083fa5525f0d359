#pragma once

#include "platform/sheet/biff/record/Record.h"

namespace sheet::biff {

// A sheet's entry in the workbook globals: where its substream starts, its name and visibility.
class BoundSheetRecord : public RecordOf<BoundSheetRecord, sid::kBoundSheet> {
public:
    static constexpr const char* kName = "BOUNDSHEET";
    enum Kind : uint8_t { Worksheet = 0, MacroSheet = 1, Chart = 2, VbModule = 6 };

    uint32_t position = 0;
    uint8_t visibility = 0;  // 0 visible, 1 hidden, 2 very hidden
    uint8_t kind = Worksheet;
    QString name;

    void readData(ByteReader& in) {
        position = in.u32();
        visibility = in.u8();
        kind = in.u8();
        name = in.shortString();
    }
    qsizetype dataSize() const override { return 8 + name.size() * (ByteWriter::fitsLatin1(name) ? 1 : 2); }
    void writeData(ByteWriter& out) const override {
        out.u32(position);
        out.u8(visibility);
        out.u8(kind);
        out.shortString(name);
    }
    QString describe() const override {
        return QStringLiteral("pos=%1 visibility=%2 kind=%3 name=\"%4\"").arg(position).arg(visibility).arg(kind).arg(name);
    }
};

} // namespace sheet::biff
