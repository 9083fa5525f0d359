/*
 * Holds an ARRAY record: the short range the array formula covers, flags, a chain field and the
 * formula bytes, read and written in that order.
 */
#pragma once

#include "platform/sheet/biff/record/CellRange.h"
#include "platform/sheet/biff/record/FormulaBytes.h"
#include "platform/sheet/biff/record/Record.h"

namespace sheet::biff {

// An array formula entered over a range; it follows the FORMULA of the range's first cell.
class ArrayRecord : public RecordOf<ArrayRecord, 0x0221> {
public:
    static constexpr const char* kName = "ARRAY";
    CellRange range;
    uint16_t flags = 0;
    uint32_t chain = 0;
    FormulaBytes formula;

    void readData(ByteReader& in) {
        range.readShort(in);
        flags = in.u16();
        chain = in.u32();
        // The formula must come last, because FormulaBytes takes every byte left as its extra
        // data.
        formula.read(in);
    }
    // Flags (2) and chain (4) make the 6. With the 6-byte range and 10 token bytes and no extra,
    // the size is 6 + 6 + 12 = 24.
    qsizetype dataSize() const override { return CellRange::kShortSize + 6 + formula.size(); }
    void writeData(ByteWriter& out) const override {
        range.writeShort(out);
        out.u16(flags);
        out.u32(chain);
        formula.write(out);
    }
    QString describe() const override {
        return range.describe() + QStringLiteral(" tokens=%1").arg(formula.tokens.size());
    }
};

} // namespace sheet::biff
