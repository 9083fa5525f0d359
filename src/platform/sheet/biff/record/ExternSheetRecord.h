#pragma once

#include "platform/sheet/biff/record/Record.h"

#include <QList>

namespace sheet::biff {

// The table that 3-D references point into: each entry names a SUPBOOK and
// a range of its sheets.
class ExternSheetRecord : public RecordOf<ExternSheetRecord, 0x0017> {
public:
    static constexpr const char* kName = "EXTERNSHEET";
    struct Entry {
        uint16_t supBook = 0;
        int16_t firstSheet = 0;  // -1, -2: a deleted or workbook-level reference
        int16_t lastSheet = 0;
        bool operator==(const Entry&) const = default;
    };
    QList<Entry> entries;

    void readData(ByteReader& in) {
        const uint16_t n = in.u16();
        in.need(qsizetype(n) * 6);
        for (uint16_t i = 0; i < n; ++i) entries.append(Entry{in.u16(), in.i16(), in.i16()});
    }
    qsizetype dataSize() const override { return 2 + entries.size() * 6; }
    void writeData(ByteWriter& out) const override {
        out.u16(uint16_t(entries.size()));
        for (const Entry& e : entries) {
            out.u16(e.supBook);
            out.i16(e.firstSheet);
            out.i16(e.lastSheet);
        }
    }
    QString describe() const override { return QStringLiteral("entries=%1").arg(entries.size()); }
};

} // namespace sheet::biff
