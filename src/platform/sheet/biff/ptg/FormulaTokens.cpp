#include "platform/sheet/biff/ptg/FormulaTokens.h"

#include "platform/sheet/biff/BiffError.h"

namespace sheet::biff {
namespace {

// Column field of a reference: 14 bits of column, row-relative and column-relative flags.
constexpr uint16_t kRowRelative = 0x4000;
constexpr uint16_t kColRelative = 0x8000;

void readCell(PtgCell& c, bool offsets, uint16_t rowField, uint16_t colField) {
    c.rowRelative = colField & kRowRelative;
    c.colRelative = colField & kColRelative;
    c.row = (offsets && c.rowRelative) ? int(int16_t(rowField)) : int(rowField);
    c.col = (offsets && c.colRelative) ? int(int8_t(colField & 0xFF)) : int(colField & 0x3FFF);
}

uint16_t rowField(const PtgCell& c) { return uint16_t(c.row); }
uint16_t colField(const PtgCell& c, bool offsets) {
    const uint16_t col = (offsets && c.colRelative) ? uint16_t(uint8_t(int8_t(c.col))) : uint16_t(c.col & 0x3FFF);
    return uint16_t(col | (c.rowRelative ? kRowRelative : 0) | (c.colRelative ? kColRelative : 0));
}

bool isOffsetForm(PtgKind k) { return k == PtgKind::RefN || k == PtgKind::AreaN; }

void readRef(ByteReader& in, Ptg& p) {
    const uint16_t r = in.u16(), c = in.u16();
    readCell(p.first, isOffsetForm(p.kind()), r, c);
    p.last = p.first;
}
void readArea(ByteReader& in, Ptg& p) {
    const uint16_t r1 = in.u16(), r2 = in.u16(), c1 = in.u16(), c2 = in.u16();
    readCell(p.first, isOffsetForm(p.kind()), r1, c1);
    readCell(p.last, isOffsetForm(p.kind()), r2, c2);
}

void readArray(ByteReader& in, Ptg& p) {
    p.arrayCols = in.u8() + 1;
    p.arrayRows = in.u16() + 1;
    const qsizetype count = qsizetype(p.arrayCols) * p.arrayRows;
    // Every value takes at least 4 bytes (an empty text).
    if (count * 4 > in.remaining()) throw BiffError::damaged(QStringLiteral("an array constant is larger than its formula"));
    for (qsizetype i = 0; i < count; ++i) {
        switch (in.u8()) {
        case 0x00: in.skip(8); p.arrayValues.append(QVariant()); break;
        case 0x01: p.arrayValues.append(in.f64()); break;
        case 0x02: p.arrayValues.append(in.longString()); break;
        case 0x04: p.arrayValues.append(bool(in.u8())); in.skip(7); break;
        case 0x10: p.arrayValues.append(QVariant::fromValue(ArrayError{in.u8()})); in.skip(7); break;
        default: throw BiffError::damaged(QStringLiteral("an array constant holds an unknown value"));
        }
    }
}

void writeArray(ByteWriter& out, const Ptg& p) {
    out.u8(uint8_t(p.arrayCols - 1));
    out.u16(uint16_t(p.arrayRows - 1));
    for (const QVariant& v : p.arrayValues) {
        if (v.metaType() == QMetaType::fromType<ArrayError>()) {
            out.u8(0x10);
            out.u8(v.value<ArrayError>().code);
            out.zeros(7);
        } else if (v.typeId() == QMetaType::Bool) {
            out.u8(0x04);
            out.u8(v.toBool() ? 1 : 0);
            out.zeros(7);
        } else if (v.typeId() == QMetaType::QString) {
            out.u8(0x02);
            out.longString(v.toString());
        } else if (v.isValid()) {
            out.u8(0x01);
            out.f64(v.toDouble());
        } else {
            out.u8(0x00);
            out.zeros(8);
        }
    }
}

// Tokens over the limit of a formula's 16-bit length cannot be valid.
constexpr int kMaxTokens = 65536;

} // namespace

PtgList decodeFormula(const FormulaBytes& bytes) {
    PtgList out;
    decodeFormula(bytes, out);
    return out;
}

void decodeFormula(const FormulaBytes& bytes, PtgList& out) {
    ByteReader in(bytes.tokens, "formula");
    out.clear();
    out.reserve(std::min<qsizetype>(bytes.tokens.size() / 2 + 1, kMaxTokens));  // most formulas: the list grows for the rest
    while (!in.atEnd()) {
        if (out.size() >= kMaxTokens) throw BiffError::damaged(QStringLiteral("a formula has too many tokens"));
        Ptg& p = out.emplaceBack();  // filled in place: a token is large to move
        p.id = in.u8();
        switch (p.kind()) {
        case PtgKind::Exp:
        case PtgKind::Tbl:
            p.value = in.u16();
            p.value2 = in.u16();
            break;
        case PtgKind::Add: case PtgKind::Sub: case PtgKind::Mul: case PtgKind::Div: case PtgKind::Power:
        case PtgKind::Concat: case PtgKind::Lt: case PtgKind::Le: case PtgKind::Eq: case PtgKind::Ge:
        case PtgKind::Gt: case PtgKind::Ne: case PtgKind::Isect: case PtgKind::Union: case PtgKind::Range:
        case PtgKind::Uplus: case PtgKind::Uminus: case PtgKind::Percent: case PtgKind::Paren:
        case PtgKind::MissArg:
            break;
        case PtgKind::Str: {
            const uint8_t n = in.u8();
            p.text = in.chars(n, in.u8() & 1);
            break;
        }
        case PtgKind::Attr:
            p.attrType = in.u8();
            p.value = in.u16();
            if (p.attrType & attr::kChoose)
                for (int i = 0; i <= p.value; ++i) p.jumps.append(in.u16());
            break;
        case PtgKind::Err:
        case PtgKind::Bool: p.value = in.u8(); break;
        case PtgKind::Int: p.value = in.u16(); break;
        case PtgKind::Num: p.number = in.f64(); break;
        case PtgKind::Array: in.skip(7); break;
        case PtgKind::Func: p.value = in.u16(); break;
        case PtgKind::FuncVar:
            p.value2 = in.u8();
            p.value = in.u16();
            break;
        case PtgKind::Name:
            p.value = int(in.u32());
            break;
        case PtgKind::NameX:
            p.sheetRef = in.u16();
            p.value2 = int(in.u32());
            break;
        case PtgKind::Ref:
        case PtgKind::RefN:
        case PtgKind::RefErr: readRef(in, p); break;
        case PtgKind::Area:
        case PtgKind::AreaN:
        case PtgKind::AreaErr: readArea(in, p); break;
        case PtgKind::Ref3d:
        case PtgKind::RefErr3d:
            p.sheetRef = in.u16();
            readRef(in, p);
            break;
        case PtgKind::Area3d:
        case PtgKind::AreaErr3d:
            p.sheetRef = in.u16();
            readArea(in, p);
            break;
        case PtgKind::MemArea:
        case PtgKind::MemErr:
        case PtgKind::MemNoMem: p.raw = in.bytes(6); break;
        case PtgKind::MemFunc: p.raw = in.bytes(2); break;
        default:
            throw BiffError::damaged(QStringLiteral("a formula holds an unknown token %1").arg(p.id, 2, 16, QLatin1Char('0')));
        }
    }
    // The extra data: array constants and the ranges of MemArea tokens, in token order.
    ByteReader extra(bytes.extra, "formula constants");
    for (Ptg& p : out) {
        if (p.kind() == PtgKind::Array) {
            readArray(extra, p);
        } else if (p.kind() == PtgKind::MemArea) {
            const qsizetype start = extra.pos();
            const uint16_t n = extra.u16();
            extra.skip(qsizetype(n) * 8);
            extra.seek(start);
            p.extra = extra.bytes(2 + qsizetype(n) * 8);
        }
    }
}

qsizetype ptgSize(const Ptg& p) {
    switch (p.kind()) {
    case PtgKind::Exp: case PtgKind::Tbl: return 5;
    case PtgKind::Str: return 3 + p.text.size() * (ByteWriter::fitsLatin1(p.text) ? 1 : 2);
    case PtgKind::Attr: return 4 + ((p.attrType & attr::kChoose) ? 2 * p.jumps.size() : 0);
    case PtgKind::Err: case PtgKind::Bool: return 2;
    case PtgKind::Int: case PtgKind::Func: return 3;
    case PtgKind::Num: return 9;
    case PtgKind::Array: return 8;
    case PtgKind::FuncVar: return 4;
    case PtgKind::Name: return 5;
    case PtgKind::NameX: return 7;
    case PtgKind::Ref: case PtgKind::RefN: case PtgKind::RefErr: return 5;
    case PtgKind::Area: case PtgKind::AreaN: case PtgKind::AreaErr: return 9;
    case PtgKind::Ref3d: case PtgKind::RefErr3d: return 7;
    case PtgKind::Area3d: case PtgKind::AreaErr3d: return 11;
    case PtgKind::MemArea: case PtgKind::MemErr: case PtgKind::MemNoMem: case PtgKind::MemFunc: return 1 + p.raw.size();
    default: return 1;
    }
}

FormulaBytes encodeFormula(const PtgList& tokens) {
    ByteWriter out, extra;
    for (const Ptg& p : tokens) {
        const qsizetype start = out.size();
        out.u8(p.id);
        const bool offsets = isOffsetForm(p.kind());
        switch (p.kind()) {
        case PtgKind::Exp:
        case PtgKind::Tbl:
            out.u16(uint16_t(p.value));
            out.u16(uint16_t(p.value2));
            break;
        case PtgKind::Str: out.shortString(p.text); break;
        case PtgKind::Attr:
            out.u8(p.attrType);
            out.u16(uint16_t(p.value));
            if (p.attrType & attr::kChoose)
                for (uint16_t j : p.jumps) out.u16(j);
            break;
        case PtgKind::Err: case PtgKind::Bool: out.u8(uint8_t(p.value)); break;
        case PtgKind::Int: case PtgKind::Func: out.u16(uint16_t(p.value)); break;
        case PtgKind::Num: out.f64(p.number); break;
        case PtgKind::Array:
            out.zeros(7);
            writeArray(extra, p);
            break;
        case PtgKind::FuncVar:
            out.u8(uint8_t(p.value2));
            out.u16(uint16_t(p.value));
            break;
        case PtgKind::Name: out.u32(uint32_t(p.value)); break;
        case PtgKind::NameX:
            out.u16(p.sheetRef);
            out.u32(uint32_t(p.value2));
            break;
        case PtgKind::Ref3d: case PtgKind::RefErr3d:
            out.u16(p.sheetRef);
            [[fallthrough]];
        case PtgKind::Ref: case PtgKind::RefN: case PtgKind::RefErr:
            out.u16(rowField(p.first));
            out.u16(colField(p.first, offsets));
            break;
        case PtgKind::Area3d: case PtgKind::AreaErr3d:
            out.u16(p.sheetRef);
            [[fallthrough]];
        case PtgKind::Area: case PtgKind::AreaN: case PtgKind::AreaErr:
            out.u16(rowField(p.first));
            out.u16(rowField(p.last));
            out.u16(colField(p.first, offsets));
            out.u16(colField(p.last, offsets));
            break;
        case PtgKind::MemArea:
            out.bytes(p.raw);
            extra.bytes(p.extra);
            break;
        case PtgKind::MemErr: case PtgKind::MemNoMem: case PtgKind::MemFunc: out.bytes(p.raw); break;
        default: break;
        }
        if (out.size() - start != ptgSize(p))
            throw std::logic_error("formula token " + std::to_string(p.id) + " written with a wrong size");
    }
    return FormulaBytes{out.take(), extra.take()};
}

} // namespace sheet::biff

namespace sheet::biff {

PtgList sharedToCell(const PtgList& shared, int row, int col) {
    PtgList out = shared;
    auto place = [&](PtgCell& c) {
        if (c.rowRelative) c.row = (row + c.row + 65536) % 65536;
        if (c.colRelative) c.col = (col + c.col + 256) % 256;
    };
    for (Ptg& p : out) {
        if (p.kind() != PtgKind::RefN && p.kind() != PtgKind::AreaN) continue;
        const PtgClass cls = p.tokenClass();
        p.id = uint8_t(p.kind() == PtgKind::RefN ? PtgKind::Ref : PtgKind::Area);
        p.setClass(cls);
        place(p.first);
        place(p.last);
    }
    return out;
}

} // namespace sheet::biff
