/*
 * Keeps one pane's selection: the active cell, the index of the range it lies in, and the list of
 * ranges, each range read and written in the short CellRange form.
 */
#pragma once

#include "platform/sheet/biff/record/CellRange.h"
#include "platform/sheet/biff/record/Record.h"

#include <QList>

namespace sheet::biff {

// The selection of one pane: the active cell and the selected ranges.
class SelectionRecord : public RecordOf<SelectionRecord, 0x001D> {
public:
    static constexpr const char* kName = "SELECTION";
    uint8_t pane = 3;  // 3: the top-left (or only) pane
    uint16_t activeRow = 0, activeCol = 0;
    uint16_t activeRange = 0;
    // A new record holds one default range. readData clears it first, so a record that was read
    // holds exactly the ranges its data counts.
    QList<CellRange> ranges{CellRange{}};

    void readData(ByteReader& in) {
        pane = in.u8();
        activeRow = in.u16();
        activeCol = in.u16();
        activeRange = in.u16();
        const uint16_t n = in.u16();
        ranges.clear();
        for (uint16_t i = 0; i < n; ++i) {
            CellRange r;
            r.readShort(in);
            ranges.append(r);
        }
    }
    // The 9 bytes are the pane, the active row, the active column, the active range index and the
    // range count.
    qsizetype dataSize() const override { return 9 + ranges.size() * CellRange::kShortSize; }
    void writeData(ByteWriter& out) const override {
        out.u8(pane);
        out.u16(activeRow);
        out.u16(activeCol);
        out.u16(activeRange);
        out.u16(uint16_t(ranges.size()));
        for (const CellRange& r : ranges) r.writeShort(out);
    }
    QString describe() const override {
        return QStringLiteral("pane=%1 active=%2,%3 ranges=%4").arg(pane).arg(activeRow).arg(activeCol).arg(ranges.size());
    }
};

} // namespace sheet::biff
