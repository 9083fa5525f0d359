#pragma once

#include "platform/sheet/biff/record/CellRange.h"
#include "platform/sheet/biff/record/FormulaBytes.h"
#include "platform/sheet/biff/record/Record.h"

namespace sheet::biff {

// A formula shared by a range of cells, whose FORMULA records point to it;
// its references are relative to each cell.
class SharedFormulaRecord : public RecordOf<SharedFormulaRecord, 0x04BC> {
public:
    static constexpr const char* kName = "SHRFMLA";
    CellRange range;
    uint8_t uses = 0;
    FormulaBytes formula;

    void readData(ByteReader& in) {
        range.readShort(in);
        in.u8();
        uses = in.u8();
        formula.read(in);
    }
    qsizetype dataSize() const override { return CellRange::kShortSize + 2 + formula.size(); }
    void writeData(ByteWriter& out) const override {
        range.writeShort(out);
        out.u8(0);
        out.u8(uses);
        formula.write(out);
    }
    QString describe() const override {
        return range.describe() + QStringLiteral(" tokens=%1").arg(formula.tokens.size());
    }
};

} // namespace sheet::biff
