/*
 * Holds an INDEX record: a discarded leading field, the row range, a position field and one 32-bit
 * stream position per DBCELL record.
 */
#pragma once

#include "platform/sheet/biff/record/Record.h"

#include <QList>

namespace sheet::biff {

// A sheet's row range and the stream positions of its DBCELL records.
class IndexRecord : public RecordOf<IndexRecord, 0x020B> {
public:
    static constexpr const char* kName = "INDEX";
    uint32_t firstRow = 0, endRow = 0;
    uint32_t defColWidthPos = 0;
    QList<uint32_t> dbCellPos;

    void readData(ByteReader& in) {
        // These first 4 bytes are discarded on read and written back as 0.
        in.u32();
        firstRow = in.u32();
        endRow = in.u32();
        // The fields are followed by positions of 4 bytes each until fewer than 4 bytes remain.
        defColWidthPos = in.u32();
        while (in.remaining() >= 4) dbCellPos.append(in.u32());
    }
    // Four fixed 32-bit fields make the 16; each DBCELL position adds 4.
    qsizetype dataSize() const override { return 16 + dbCellPos.size() * 4; }
    void writeData(ByteWriter& out) const override {
        out.u32(0);
        out.u32(firstRow);
        out.u32(endRow);
        out.u32(defColWidthPos);
        for (uint32_t p : dbCellPos) out.u32(p);
    }
    QString describe() const override {
        return QStringLiteral("rows=%1..%2 dbcells=%3").arg(firstRow).arg(endRow).arg(dbCellPos.size());
    }
};

} // namespace sheet::biff
