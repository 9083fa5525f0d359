/*
 * Reads and writes the 8-byte cached result of a FORMULA record, which is either a double or a
 * tagged non-number, and formats results and records for dumps.
 */
#include "platform/sheet/biff/record/FormulaRecord.h"

namespace sheet::biff {

void FormulaResult::read(ByteReader& in) {
    // The 8 bytes must be there before they are peeked at without moving the reader.
    in.need(8);
    const uint8_t* b = in.current();
    // A non-number has 0xFFFF in bytes 6 and 7, a kind no greater than EmptyText in byte 0, and
    // its code in byte 2. So 02 00 07 00 00 00 FF FF reads as Error with code 7. Anything else is
    // a double.
    if (b[6] == 0xFF && b[7] == 0xFF && b[0] <= EmptyText) {
        kind = Kind(b[0]);
        code = b[2];
        number = 0;
        in.skip(8);
        return;
    }
    kind = Number;
    number = in.f64();
}

void FormulaResult::write(ByteWriter& out) const {
    if (kind == Number) {
        out.f64(number);
        return;
    }
    // Mirrors the tagged layout read accepts: kind, code at byte 2, and 0xFFFF at the end.
    out.u8(kind);
    out.u8(0);
    out.u8(code);
    out.u8(0);
    out.u8(0);
    out.u8(0);
    out.u16(0xFFFF);
}

QString FormulaResult::describe() const {
    switch (kind) {
    case Number: return QStringLiteral("number=%1").arg(number, 0, 'g', 17);
    case Text: return QStringLiteral("text (in STRING)");
    case Bool: return QStringLiteral("bool=%1").arg(code);
    case Error: return QStringLiteral("error=%1").arg(code);
    case EmptyText: return QStringLiteral("empty text");
    }
    return {};
}

QString FormulaRecord::describe() const {
    return cell.describe() + QStringLiteral(" %1 flags=%2 tokens=%3").arg(result.describe()).arg(flags, 0, 16).arg(formula.tokens.size());
}

} // namespace sheet::biff
