#pragma once

#include "platform/sheet/biff/record/FormulaBytes.h"
#include "platform/sheet/biff/record/Record.h"
#include "platform/sheet/biff/stream/ContinuedReader.h"

namespace sheet::biff {

// A defined name: its text (or built-in name code), the sheet it belongs to
// (0 for the workbook) and its formula.
class NameRecord : public RecordOf<NameRecord, 0x0018> {
public:
    static constexpr const char* kName = "NAME";
    static constexpr uint16_t kHidden = 0x0001;
    static constexpr uint16_t kFunction = 0x0002;
    static constexpr uint16_t kCommand = 0x0008;
    static constexpr uint16_t kBuiltIn = 0x0020;

    uint16_t flags = 0;
    uint8_t key = 0;
    uint16_t sheet = 0;       // 1-based sheet index of a local name
    QByteArray reserved = QByteArray(4, '\0');
    QString name;             // for a built-in name: one character, its code
    FormulaBytes formula;     // extra: everything after the tokens, kept

    static NameRecord read(const StreamRecord& r) {
        ContinuedReader c(r, kName);
        ByteReader& in = c.raw();
        NameRecord n;
        n.flags = in.u16();
        n.key = in.u8();
        const uint8_t length = in.u8();
        const uint16_t tokens = in.u16();
        in.u16();
        n.sheet = in.u16();
        n.reserved = in.bytes(4);
        const uint8_t wide = in.u8() & 1;
        n.name = c.chars(length, wide);
        n.formula.tokens = in.bytes(tokens);
        n.formula.extra = in.rest();
        return n;
    }
    // The printable name: built-in names by their Excel names.
    QString displayName() const;

    qsizetype dataSize() const override {
        return 15 + name.size() * (ByteWriter::fitsLatin1(name) ? 1 : 2) + formula.tokens.size() + formula.extra.size();
    }
    void writeData(ByteWriter& out) const override {
        const bool wide = !ByteWriter::fitsLatin1(name);
        out.u16(flags);
        out.u8(key);
        out.u8(uint8_t(name.size()));
        out.u16(uint16_t(formula.tokens.size()));
        out.u16(0);
        out.u16(sheet);
        out.bytes(reserved);
        out.u8(wide ? 1 : 0);
        out.chars(name, wide);
        out.bytes(formula.tokens);
        out.bytes(formula.extra);
    }
    QString describe() const override {
        return QStringLiteral("name=\"%1\" sheet=%2 flags=%3 tokens=%4").arg(displayName()).arg(sheet).arg(flags, 0, 16).arg(formula.tokens.size());
    }
};

} // namespace sheet::biff
