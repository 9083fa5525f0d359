#pragma once

#include "platform/sheet/biff/record/Record.h"
#include "platform/sheet/biff/stream/ContinuedReader.h"
#include "platform/sheet/biff/stream/ContinuedWriter.h"

namespace sheet::biff {

// The text result of the formula before it.
class StringRecord : public RecordOf<StringRecord, 0x0207> {
public:
    static constexpr const char* kName = "STRING";
    QString text;

    static StringRecord read(const StreamRecord& r) {
        ContinuedReader in(r, kName);
        StringRecord s;
        const uint16_t n = in.raw().u16();
        const uint8_t flags = in.raw().u8();
        s.text = in.chars(n, flags & 1);
        return s;
    }
    qsizetype dataSize() const override { return 3 + text.size() * (ByteWriter::fitsLatin1(text) ? 1 : 2); }
    void writeData(ByteWriter& out) const override { out.longString(text); }
    // A long text goes on in CONTINUE records, each starting with the width of its characters.
    void write(RecordWriter& out) const {
        ContinuedWriter w;
        const bool wide = !ByteWriter::fitsLatin1(text);
        w.out().u16(uint16_t(text.size()));
        w.out().u8(wide ? 1 : 0);
        w.chars(text, wide);
        out.write(kSid, w.out().bytes(), w.finish());
    }
    QString describe() const override { return QStringLiteral("\"%1\"").arg(text); }
};

} // namespace sheet::biff
