/*
 * Reads and writes the row records that give several neighbouring cells of one row in a single
 * record: one format index per cell and, for the RK form, also a 32-bit value. The entry count is
 * not stored. readData derives it from the bytes left after the row and first column, and the
 * trailing last column must agree with that count. writeData recomputes the last column from the
 * list size, so adding or removing entries keeps the written record consistent.
 */
#pragma once

#include "platform/sheet/biff/record/Record.h"

#include <QList>

namespace sheet::biff {

// MULRK and MULBLANK: one row, a first column, one entry per column, the last column.
template <uint16_t Sid, bool WithRk>
class MultipleCellRecord : public RecordOf<MultipleCellRecord<Sid, WithRk>, Sid> {
public:
    static const char* const kName;
    struct Entry {
        uint16_t xf = 0;
        uint32_t rk = 0;  // MULRK only
    };
    uint16_t row = 0;
    uint16_t firstCol = 0;
    QList<Entry> entries;

    static constexpr qsizetype kEntrySize = WithRk ? 6 : 2;

    void readData(ByteReader& in) {
        row = in.u16();
        firstCol = in.u16();
        // With 20 bytes left in a MULRK, (20 - 2) / 6 gives 3 entries, where the 2 is the trailing
        // last column, so lastCol must equal firstCol + 2.
        const qsizetype n = (in.remaining() - 2) / kEntrySize;
        if (n < 1 || (in.remaining() - 2) % kEntrySize != 0)
            throw BiffError::damaged(QStringLiteral("a %1 record has a wrong size").arg(QLatin1String(kName)));
        for (qsizetype i = 0; i < n; ++i) {
            Entry e;
            e.xf = in.u16();
            if constexpr (WithRk) e.rk = in.u32();
            entries.append(e);
        }
        const uint16_t lastCol = in.u16();
        if (lastCol != firstCol + n - 1)
            throw BiffError::damaged(QStringLiteral("a %1 record's columns do not match its size").arg(QLatin1String(kName)));
    }
    // The 6 covers the row, the first column and the last column.
    qsizetype dataSize() const override { return 6 + entries.size() * kEntrySize; }
    void writeData(ByteWriter& out) const override {
        out.u16(row);
        out.u16(firstCol);
        for (const Entry& e : entries) {
            out.u16(e.xf);
            if constexpr (WithRk) out.u32(e.rk);
        }
        out.u16(uint16_t(firstCol + entries.size() - 1));
    }
    QString describe() const override {
        return QStringLiteral("row=%1 cols=%2..%3").arg(row).arg(firstCol).arg(firstCol + entries.size() - 1);
    }
};

using MulRkRecord = MultipleCellRecord<0x00BD, true>;
using MulBlankRecord = MultipleCellRecord<0x00BE, false>;
template <> inline const char* const MulRkRecord::kName = "MULRK";
template <> inline const char* const MulBlankRecord::kName = "MULBLANK";

} // namespace sheet::biff
