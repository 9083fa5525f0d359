/*
 * Reads a formula's tokens one at a time into PtgView values and turns a view into an owning Ptg.
 * PtgReader::next reads the id byte and switches on its kind to read that token's fixed fields.
 * Text, choose jump tables and Mem* bytes are not copied; the view points at them in the reader's
 * bytes. next throws on an unknown id or past kMaxTokens tokens. PtgExtraReader reads the data
 * after the tokens in the order the tokens need it: an array constant's size and then its values,
 * or a MemArea token's stored ranges.
 */
#include "platform/sheet/biff/ptg/PtgReader.h"

namespace sheet::biff {
namespace {

// Both relative flags come from the column field, for the row as well. In offset mode a relative
// part is signed: the row as 16 bits and the column as the low byte, so a low byte of 0xFF gives
// -1. Otherwise the row is unsigned (0xFFFF gives 65535) and the column keeps its low 14 bits.
[[gnu::always_inline]] inline void readCell(PtgCell& c, bool offsets, uint16_t rowField, uint16_t colField) {
    c.rowRelative = colField & kPtgRowRelative;
    c.colRelative = colField & kPtgColRelative;
    c.row = (offsets && c.rowRelative) ? int(int16_t(rowField)) : int(rowField);
    c.col = (offsets && c.colRelative) ? int(int8_t(colField & 0xFF)) : int(colField & 0x3FFF);
}

// offsets: RefN and AreaN, whose relative parts are offsets from the cell.
[[gnu::always_inline]] inline void readRef(ByteReader& in, PtgView& p, bool offsets = false) {
    // Each declarator is its own full expression, so the row is always read before the column,
    // matching the byte order.
    const uint16_t r = in.u16(), c = in.u16();
    readCell(p.first, offsets, r, c);
    // A single cell is stored as an area whose two ends are equal, so callers can treat Ref and
    // Area alike.
    p.last = p.first;
}

[[gnu::always_inline]] inline void readArea(ByteReader& in, PtgView& p, bool offsets = false) {
    // Areas store both rows and then both columns, not a row and column pair per corner.
    const uint16_t r1 = in.u16(), r2 = in.u16(), c1 = in.u16(), c2 = in.u16();
    readCell(p.first, offsets, r1, c1);
    readCell(p.last, offsets, r2, c2);
}

// The next n bytes as the token's variable part.
void keep(ByteReader& in, PtgView& p, qsizetype n) {
    // The pointer is taken before the skip, so it addresses the first of the n bytes.
    p.data = reinterpret_cast<const char*>(in.current());
    p.size = n;
    in.skip(n);
}

} // namespace

QString PtgView::text() const {
    // For wide text, size counts bytes, so 3 UTF-16 characters (6 bytes) are read as chars(3,
    // true).
    ByteReader in(data, size, "formula");
    return in.chars(wide ? size / 2 : size, wide);
}

uint16_t PtgView::jump(int i) const {
    // Jump i is the little-endian 16-bit value at byte 2*i; bytes 0x34 0x12 give 0x1234.
    const auto* b = reinterpret_cast<const uint8_t*>(data) + 2 * i;
    return uint16_t(b[0] | (b[1] << 8));
}

// Copies the fixed fields and turns the kind's variable bytes into owned values: text for Str,
// jumps for Attr, raw bytes for Mem*.
Ptg PtgView::toPtg() const {
    Ptg p;
    p.id = id;
    p.number = number;
    p.value = value;
    p.value2 = value2;
    p.sheetRef = sheetRef;
    p.attrType = attrType;
    p.first = first;
    p.last = last;
    switch (kind()) {
    case PtgKind::Str: p.text = text(); break;
    case PtgKind::Attr:
        // size stays 0 for an Attr without the choose bit, so such a token gets no jumps.
        for (int i = 0; i < size / 2; ++i) p.jumps.append(jump(i));
        break;
    case PtgKind::MemArea: case PtgKind::MemErr: case PtgKind::MemNoMem: case PtgKind::MemFunc: p.raw = raw(); break;
    default: break;
    }
    return p;
}

PtgView PtgReader::next() {
    // The check runs before the increment, so exactly kMaxTokens tokens are allowed and the next
    // one throws.
    if (count_ >= kMaxTokens) throw BiffError::damaged(QStringLiteral("a formula has too many tokens"));
    ++count_;
    PtgView p;
    p.id = in_.u8();
    switch (p.kind()) {
    case PtgKind::Exp:
    case PtgKind::Tbl:
        p.value = in_.u16();
        p.value2 = in_.u16();
        break;
    case PtgKind::Add: case PtgKind::Sub: case PtgKind::Mul: case PtgKind::Div: case PtgKind::Power:
    case PtgKind::Concat: case PtgKind::Lt: case PtgKind::Le: case PtgKind::Eq: case PtgKind::Ge:
    case PtgKind::Gt: case PtgKind::Ne: case PtgKind::Isect: case PtgKind::Union: case PtgKind::Range:
    case PtgKind::Uplus: case PtgKind::Uminus: case PtgKind::Percent: case PtgKind::Paren:
    case PtgKind::MissArg:
        break;
    case PtgKind::Str: {
        // The length byte counts characters and bit 0 of the flag byte selects UTF-16. So n=5 wide
        // keeps 10 bytes.
        const uint8_t n = in_.u8();
        p.wide = in_.u8() & 1;
        keep(in_, p, p.wide ? 2 * qsizetype(n) : qsizetype(n));
        break;
    }
    case PtgKind::Attr:
        p.attrType = in_.u8();
        p.value = in_.u16();
        // value is the count of choices, and the table holds value+1 entries; value=2 means 3
        // jumps, 6 bytes.
        if (p.attrType & attr::kChoose) {
            // Read jump by jump: a short table fails at the jump it lacks.
            p.data = reinterpret_cast<const char*>(in_.current());
            for (int i = 0; i <= p.value; ++i) in_.skip(2);
            p.size = 2 * (qsizetype(p.value) + 1);
        }
        break;
    case PtgKind::Err:
    case PtgKind::Bool: p.value = in_.u8(); break;
    case PtgKind::Int: p.value = in_.u16(); break;
    case PtgKind::Num: p.number = in_.f64(); break;
    // The array's values are not here; they are read from the extra data through PtgExtraReader.
    case PtgKind::Array: in_.skip(7); break;
    case PtgKind::Func: p.value = in_.u16(); break;
    case PtgKind::FuncVar:
        // The byte comes before the 16-bit value in the stream, so value2 is read first.
        p.value2 = in_.u8();
        p.value = in_.u16();
        break;
    case PtgKind::Name: p.value = int(in_.u32()); break;
    case PtgKind::NameX:
        // NameX leaves value at 0; its 32-bit field goes to value2.
        p.sheetRef = in_.u16();
        p.value2 = int(in_.u32());
        break;
    case PtgKind::Ref:
    case PtgKind::RefErr: readRef(in_, p); break;
    // Only the N forms pass offsets, so their relative parts are read as signed offsets.
    case PtgKind::RefN: readRef(in_, p, true); break;
    case PtgKind::Area:
    case PtgKind::AreaErr: readArea(in_, p); break;
    case PtgKind::AreaN: readArea(in_, p, true); break;
    case PtgKind::Ref3d:
    case PtgKind::RefErr3d:
        p.sheetRef = in_.u16();
        readRef(in_, p);
        break;
    case PtgKind::Area3d:
    case PtgKind::AreaErr3d:
        p.sheetRef = in_.u16();
        readArea(in_, p);
        break;
    case PtgKind::MemArea:
    case PtgKind::MemErr:
    // Mem* tokens keep their bytes after the id as raw: 6 bytes, or 2 for MemFunc.
    case PtgKind::MemNoMem: keep(in_, p, 6); break;
    case PtgKind::MemFunc: keep(in_, p, 2); break;
    default:
        throw BiffError::damaged(QStringLiteral("a formula holds an unknown token %1").arg(p.id, 2, 16, QLatin1Char('0')));
    }
    return p;
}

PtgExtraReader::ArraySize PtgExtraReader::arraySize() {
    ArraySize s;
    // Both sizes are stored minus one, so bytes 0 and 0 mean 1 by 1. The product is taken in
    // qsizetype; the largest, 256 × 65536 × 4, fits.
    s.cols = in_.u8() + 1;
    s.rows = in_.u16() + 1;
    // Every value takes at least 4 bytes (an empty text).
    if (qsizetype(s.cols) * s.rows * 4 > in_.remaining())
        throw BiffError::damaged(QStringLiteral("an array constant is larger than its formula"));
    return s;
}

QVariant PtgExtraReader::arrayValue() {
    QVariant v;
    // The first byte is the value's type. Empty, bool and error values take 8 more bytes, padding
    // included, and so does a number. Text is a long string of its own length.
    switch (in_.u8()) {
    case 0x00: in_.skip(8); break;
    case 0x01: v = in_.f64(); break;
    case 0x02: v = in_.longString(); break;
    case 0x04: v = bool(in_.u8()); in_.skip(7); break;
    case 0x10: v = QVariant::fromValue(ArrayError{in_.u8()}); in_.skip(7); break;
    default: throw BiffError::damaged(QStringLiteral("an array constant holds an unknown value"));
    }
    return v;
}

QByteArray PtgExtraReader::memArea() {
    // Reads the count and skips its n ranges of 8 bytes. It then seeks back and returns the count
    // with the ranges, 2 + 8n bytes, so n=2 gives 18 bytes.
    const qsizetype start = in_.pos();
    const uint16_t n = in_.u16();
    in_.skip(qsizetype(n) * 8);
    in_.seek(start);
    return in_.bytes(2 + qsizetype(n) * 8);
}

} // namespace sheet::biff
