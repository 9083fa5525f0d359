#pragma once

#include "platform/sheet/biff/record/Record.h"

#include <QList>

namespace sheet::biff {

// After a block of up to 32 rows: offsets back to the block's first ROW and
// between the first cells of its rows, for fast seeking by readers.
class DbCellRecord : public RecordOf<DbCellRecord, 0x00D7> {
public:
    static constexpr const char* kName = "DBCELL";
    uint32_t firstRowOffset = 0;
    QList<uint16_t> cellOffsets;

    void readData(ByteReader& in) {
        firstRowOffset = in.u32();
        while (in.remaining() >= 2) cellOffsets.append(in.u16());
    }
    qsizetype dataSize() const override { return 4 + cellOffsets.size() * 2; }
    void writeData(ByteWriter& out) const override {
        out.u32(firstRowOffset);
        for (uint16_t o : cellOffsets) out.u16(o);
    }
    QString describe() const override { return QStringLiteral("back=%1 rows=%2").arg(firstRowOffset).arg(cellOffsets.size()); }
};

} // namespace sheet::biff
