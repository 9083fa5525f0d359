#pragma once

#include "platform/sheet/biff/record/Record.h"

namespace sheet::biff {

// Split or frozen panes: where the split is and the first visible cell of the lower right pane.
class PaneRecord : public RecordOf<PaneRecord, 0x0041> {
public:
    static constexpr const char* kName = "PANE";
    uint16_t x = 0, y = 0;
    uint16_t topRow = 0, leftCol = 0;
    uint8_t activePane = 3;
    QByteArray tail = QByteArray(1, '\0');

    void readData(ByteReader& in) {
        x = in.u16();
        y = in.u16();
        topRow = in.u16();
        leftCol = in.u16();
        activePane = in.u8();
        tail = in.rest();
    }
    qsizetype dataSize() const override { return 9 + tail.size(); }
    void writeData(ByteWriter& out) const override {
        out.u16(x);
        out.u16(y);
        out.u16(topRow);
        out.u16(leftCol);
        out.u8(activePane);
        out.bytes(tail);
    }
    QString describe() const override {
        return QStringLiteral("x=%1 y=%2 top=%3 left=%4 active=%5").arg(x).arg(y).arg(topRow).arg(leftCol).arg(activePane);
    }
};

} // namespace sheet::biff
