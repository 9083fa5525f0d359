/*
 * Converts a formula's token bytes into a list of Ptg values and back, and turns shared-formula
 * tokens into plain references for one cell. Decoding first reads every token through PtgReader,
 * then walks the list a second time to take arrays and MemArea ranges from the separate extra
 * data, in token order. Encoding writes each token's id and body to one writer, and array
 * constants and MemArea ranges to a second writer, in that same order, so the two halves stay
 * aligned. ptgSize gives the byte size each token must take, and encodeFormula checks every
 * written token against it. sharedToCell rewrites RefN and AreaN tokens into Ref and Area tokens
 * for a given cell.
 */
#include "platform/sheet/biff/ptg/FormulaTokens.h"

#include "platform/sheet/biff/BiffError.h"
#include "platform/sheet/biff/ptg/PtgReader.h"

namespace sheet::biff {
namespace {

// The row goes out as its low 16 bits, so a negative row offset wraps: -1 is written as 0xFFFF.
uint16_t rowField(const PtgCell& c) { return uint16_t(c.row); }
// In the offset forms a relative column is a signed 8-bit offset kept in the low byte, so -1
// becomes 0x00FF. Otherwise the column keeps its low 14 bits. In both cases the two relative flags
// are ORed in above the column.
uint16_t colField(const PtgCell& c, bool offsets) {
    const uint16_t col = (offsets && c.colRelative) ? uint16_t(uint8_t(int8_t(c.col))) : uint16_t(c.col & 0x3FFF);
    return uint16_t(col | (c.rowRelative ? kPtgRowRelative : 0) | (c.colRelative ? kPtgColRelative : 0));
}

// Only these two kinds store column offsets. Every other reference stores an absolute column, even
// when it is flagged relative.
bool isOffsetForm(PtgKind k) { return k == PtgKind::RefN || k == PtgKind::AreaN; }

// Writes the extra data of an array constant: columns less one as a byte, then rows less one as 16
// bits, then each value as a type byte and a payload. For 3 columns and 2 rows it starts with 0x02
// then 0x0001. Error and bool payloads are padded with seven zero bytes, so every value that is
// not a string takes nine bytes.
void writeArray(ByteWriter& out, const Ptg& p) {
    out.u8(uint8_t(p.arrayCols - 1));
    out.u16(uint16_t(p.arrayRows - 1));
    for (const QVariant& v : p.arrayValues) {
        // The ArrayError test comes first because it is a custom type. Any other valid variant
        // that is neither bool nor string is written as a double, and an invalid variant is
        // written as an empty value.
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

} // namespace

PtgList decodeFormula(const FormulaBytes& bytes) {
    PtgList out;
    decodeFormula(bytes, out);
    return out;
}

void decodeFormula(const FormulaBytes& bytes, PtgList& out) {
    out.clear();
    // Reserves half the byte count plus one, capped at the reader's token limit: 20 token bytes
    // reserve 11 entries.
    out.reserve(std::min<qsizetype>(bytes.tokens.size() / 2 + 1, PtgReader::kMaxTokens));  // most formulas: the list grows for the rest
    PtgReader tokens(bytes.tokens);
    while (!tokens.atEnd()) out.append(tokens.next().toPtg());
    // The extra data, in token order, once all tokens are known to be sound.
    PtgExtraReader extra(bytes.extra);
    for (Ptg& p : out) {
        if (p.kind() == PtgKind::Array) {
            const auto size = extra.arraySize();
            p.arrayRows = size.rows;
            p.arrayCols = size.cols;
            // The count is computed in qsizetype so that rows × cols cannot overflow int.
            for (qsizetype i = 0, n = qsizetype(size.rows) * size.cols; i < n; ++i) p.arrayValues.append(extra.arrayValue());
        } else if (p.kind() == PtgKind::MemArea) {
            p.extra = extra.memArea();
        }
    }
}

// The size includes the id byte: a Ref is 1 + 2 + 2 = 5 bytes. Operators with no body fall to the
// default of 1, and a choose Attr adds two bytes per jump entry.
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

// Each token writes its id, class bits included, and then its body. Array constants and MemArea
// ranges go to the second writer in token order, the order in which decodeFormula reads them back.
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
            // In the token stream an array token is its id plus seven zero bytes; its dimensions
            // and values go to the extra data.
            out.zeros(7);
            writeArray(extra, p);
            break;
        case PtgKind::FuncVar:
            // The argument-count byte is written before the 16-bit function index.
            out.u8(uint8_t(p.value2));
            out.u16(uint16_t(p.value));
            break;
        case PtgKind::Name: out.u32(uint32_t(p.value)); break;
        case PtgKind::NameX:
            out.u16(p.sheetRef);
            out.u32(uint32_t(p.value2));
            break;
        // The 3-D forms put the EXTERNSHEET index before the body they share with the 2-D forms.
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
            // An area stores both rows first, then both columns.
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
        // The written length must equal ptgSize so that the two never drift apart. A mismatch is a
        // program error and throws std::logic_error, not BiffError.
        if (out.size() - start != ptgSize(p))
            throw std::logic_error("formula token " + std::to_string(p.id) + " written with a wrong size");
    }
    return FormulaBytes{out.take(), extra.take()};
}

} // namespace sheet::biff

namespace sheet::biff {

// Works on a copy of the list and changes only RefN and AreaN tokens.
PtgList sharedToCell(const PtgList& shared, int row, int col) {
    PtgList out = shared;
    auto place = [&](PtgCell& c) {
        // Each relative field becomes the cell plus the offset, wrapped to 65536 rows and 256
        // columns. For row 10, an offset held as -1 or as 65535 gives row 9 either way, and column
        // 0 with offset -1 gives column 255.
        if (c.rowRelative) c.row = (row + c.row + 65536) % 65536;
        if (c.colRelative) c.col = (col + c.col + 256) % 256;
    };
    for (Ptg& p : out) {
        if (p.kind() != PtgKind::RefN && p.kind() != PtgKind::AreaN) continue;
        // The class is read before the id is replaced and put back afterwards, because the new id
        // carries only the reference class. Without this, a value-class RefN would become a
        // reference-class Ref.
        const PtgClass cls = p.tokenClass();
        p.id = uint8_t(p.kind() == PtgKind::RefN ? PtgKind::Ref : PtgKind::Area);
        p.setClass(cls);
        place(p.first);
        place(p.last);
    }
    return out;
}

} // namespace sheet::biff
