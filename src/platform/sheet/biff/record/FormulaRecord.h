#pragma once

#include "platform/sheet/biff/record/CellHeader.h"
#include "platform/sheet/biff/record/FormulaBytes.h"
#include "platform/sheet/biff/record/Record.h"

namespace sheet::biff {

// The value a formula had when the file was saved, as FORMULA stores it.
struct FormulaResult {
    enum Kind : uint8_t { Text = 0, Bool = 1, Error = 2, EmptyText = 3, Number = 0xFF };
    Kind kind = Number;
    uint8_t code = 0;  // the boolean or the error code
    double number = 0;

    void read(ByteReader& in);
    void write(ByteWriter& out) const;
    QString describe() const;
    bool operator==(const FormulaResult&) const = default;
};

// A formula cell: its cached result, flags and tokens. A text result follows
// in a STRING record.
class FormulaRecord : public RecordOf<FormulaRecord, 0x0006> {
public:
    static constexpr const char* kName = "FORMULA";
    static constexpr uint16_t kAlwaysCalc = 0x0001;
    static constexpr uint16_t kShared = 0x0008;

    CellHeader cell;
    FormulaResult result;
    uint16_t flags = 0;
    uint32_t chain = 0;  // reserved, kept
    FormulaBytes formula;

    void readData(ByteReader& in) {
        cell.read(in);
        result.read(in);
        flags = in.u16();
        chain = in.u32();
        formula.read(in);
    }
    qsizetype dataSize() const override { return CellHeader::kSize + 14 + formula.size(); }
    void writeData(ByteWriter& out) const override {
        cell.write(out);
        result.write(out);
        out.u16(flags);
        out.u32(chain);
        formula.write(out);
    }
    QString describe() const override;
};

} // namespace sheet::biff
