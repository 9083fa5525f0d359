/*
 * Holds a LABEL record, and also reads RSTRING records, which add run bytes after the text. The
 * fixed fields come through the ContinuedReader's raw reader and the characters through its chars.
 */
#pragma once

#include "platform/sheet/biff/record/CellHeader.h"
#include "platform/sheet/biff/record/Record.h"
#include "platform/sheet/biff/stream/ContinuedReader.h"

namespace sheet::biff {

// A text cell stored in the cell itself (older writers), optionally with rich-text runs.
class LabelRecord : public RecordOf<LabelRecord, 0x0204> {
public:
    static constexpr const char* kName = "LABEL";
    CellHeader cell;
    QString text;
    QByteArray runs;  // RSTRING only: 4 bytes per run

    static LabelRecord read(const StreamRecord& r) {
        ContinuedReader in(r, kName);
        LabelRecord l;
        // Header, character count and flag byte come in that order; bit 0 of the flag selects
        // UTF-16.
        l.cell.read(in.raw());
        const uint16_t n = in.raw().u16();
        const uint8_t flags = in.raw().u8();
        l.text = in.chars(n, flags & 1);
        // Runs are read only for the RSTRING id and only if a 16-bit count is present. They take
        // count × 4 bytes.
        if (r.sid == kRichSid && in.raw().remaining() >= 2) l.runs = in.raw().bytes(qsizetype(in.raw().u16()) * 4);
        return l;
    }
    static constexpr uint16_t kRichSid = 0x00D6;  // RSTRING
    // writeData writes no runs: 2 length bytes and 1 flag byte come after the header. So "abc"
    // takes 6 + 3 + 3 = 12 bytes.
    qsizetype dataSize() const override { return CellHeader::kSize + 3 + text.size() * (ByteWriter::fitsLatin1(text) ? 1 : 2); }
    void writeData(ByteWriter& out) const override {
        cell.write(out);
        out.longString(text);
    }
    QString describe() const override { return cell.describe() + QStringLiteral(" \"%1\"").arg(text); }
};

} // namespace sheet::biff
