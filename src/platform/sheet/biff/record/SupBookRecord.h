/*
 * Reads a SUPBOOK record, whose second word tells its form: a mark for this workbook, a mark for
 * add-ins, or otherwise the length of an external path that is followed by sheet names.
 */
#pragma once

#include "platform/sheet/biff/record/Record.h"
#include "platform/sheet/biff/stream/ContinuedReader.h"

#include <QStringList>

namespace sheet::biff {

// A workbook that references point to: this workbook, add-in functions, or
// an external file with its sheet names.
class SupBookRecord : public RecordOf<SupBookRecord, 0x01AE> {
public:
    static constexpr const char* kName = "SUPBOOK";
    enum class Kind { Self, AddIn, External };
    static constexpr uint16_t kSelfMark = 0x0401;
    static constexpr uint16_t kAddInMark = 0x3A01;

    Kind kind = Kind::Self;
    uint16_t sheetCount = 0;
    QString path;
    QStringList sheetNames;

    static SupBookRecord read(const StreamRecord& r) {
        ContinuedReader c(r, kName);
        ByteReader& in = c.raw();
        SupBookRecord s;
        s.sheetCount = in.u16();
        const uint16_t mark = in.u16();
        // This workbook's form carries no path and no sheet names.
        if (mark == kSelfMark) return s;
        if (mark == kAddInMark) {
            s.kind = Kind::AddIn;
            return s;
        }
        s.kind = Kind::External;
        // Here the mark is the path's character count, and the low bit of the flag byte picks one
        // or two bytes per character.
        s.path = c.chars(mark, in.u8() & 1);
        // Reading stops after sheetCount names or at the end of the data, whichever comes first,
        // so a short record yields fewer names than sheetCount.
        for (uint16_t i = 0; i < s.sheetCount && !in.atEnd(); ++i) {
            const uint16_t n = in.u16();
            s.sheetNames << c.chars(n, in.u8() & 1);
        }
        return s;
    }
    // Only the self and add-in forms are ever written by this layer.
    qsizetype dataSize() const override { return 4; }
    void writeData(ByteWriter& out) const override {
        out.u16(sheetCount);
        out.u16(kind == Kind::AddIn ? kAddInMark : kSelfMark);
    }
    QString describe() const override {
        return kind == Kind::Self ? QStringLiteral("self sheets=%1").arg(sheetCount)
               : kind == Kind::AddIn ? QStringLiteral("add-in")
                                     : QStringLiteral("external \"%1\" sheets=%2").arg(path).arg(sheetCount);
    }
};

} // namespace sheet::biff
