#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>

namespace sheet::biff {

// Token ids without their class bits (operands carry 0x20 reference,
// 0x40 value or 0x60 array class on top of the base id 0x20..0x3F).
enum class PtgKind : uint8_t {
    Exp = 0x01, Tbl = 0x02,
    Add = 0x03, Sub = 0x04, Mul = 0x05, Div = 0x06, Power = 0x07, Concat = 0x08,
    Lt = 0x09, Le = 0x0A, Eq = 0x0B, Ge = 0x0C, Gt = 0x0D, Ne = 0x0E,
    Isect = 0x0F, Union = 0x10, Range = 0x11,
    Uplus = 0x12, Uminus = 0x13, Percent = 0x14, Paren = 0x15, MissArg = 0x16,
    Str = 0x17, Extended = 0x18, Attr = 0x19, Err = 0x1C, Bool = 0x1D, Int = 0x1E, Num = 0x1F,
    Array = 0x20, Func = 0x21, FuncVar = 0x22, Name = 0x23, Ref = 0x24, Area = 0x25,
    MemArea = 0x26, MemErr = 0x27, MemNoMem = 0x28, MemFunc = 0x29, RefErr = 0x2A, AreaErr = 0x2B,
    RefN = 0x2C, AreaN = 0x2D, NameX = 0x39, Ref3d = 0x3A, Area3d = 0x3B, RefErr3d = 0x3C, AreaErr3d = 0x3D,
};

enum class PtgClass : uint8_t { None = 0, Reference = 0x20, Value = 0x40, Array = 0x60 };

// The kind and class of a token id as stored.
constexpr PtgKind ptgKind(uint8_t id) { return PtgKind(id < 0x20 ? id : ((id & 0x1F) | 0x20)); }
constexpr PtgClass ptgClass(uint8_t id) { return id < 0x20 ? PtgClass::None : PtgClass(id & 0x60); }

// One cell of a reference token. For the relative forms (RefN, AreaN) row
// and column are offsets from the cell the formula is used in.
struct PtgCell {
    int row = 0;
    int col = 0;
    bool rowRelative = true;
    bool colRelative = true;
    bool operator==(const PtgCell&) const = default;
};

// The column field of a reference holds 14 bits of column (8 bits of offset
// in the relative forms) and these two flags.
constexpr uint16_t kPtgRowRelative = 0x4000;
constexpr uint16_t kPtgColRelative = 0x8000;

// PtgAttr subtypes.
namespace attr {
constexpr uint8_t kVolatile = 0x01, kIf = 0x02, kChoose = 0x04, kGoto = 0x08, kSum = 0x10, kBaxcel = 0x20,
                  kSpace = 0x40, kSpaceVolatile = 0x41;
}

// One formula token. Which fields matter depends on the kind; all tokens of
// a formula are one list in the stored (reverse Polish) order.
struct Ptg {
    uint8_t id = 0;          // as stored, class bits included
    double number = 0;       // Num
    int value = 0;           // Int, Bool, Err code, Attr data, Func/FuncVar index, Name index, Exp/Tbl row
    int value2 = 0;          // FuncVar argument count, Exp/Tbl column, NameX name index
    uint16_t sheetRef = 0;   // 3-D references and NameX: the EXTERNSHEET entry
    uint8_t attrType = 0;    // Attr
    QString text;            // Str
    PtgCell first, last;     // Ref / Area (and their N and 3-D forms)
    QList<uint16_t> jumps;   // Attr choose: the jump table
    QByteArray raw;          // Mem*: the bytes after the id, kept as read
    QByteArray extra;        // MemArea: its ranges in the extra data, kept as read
    int arrayRows = 0, arrayCols = 0;
    QList<QVariant> arrayValues;  // Array: row by row; double, QString, bool, or an error code as int in ArrayError

    PtgKind kind() const { return ptgKind(id); }
    PtgClass tokenClass() const { return ptgClass(id); }
    void setClass(PtgClass c) {
        if (id >= 0x20) id = uint8_t((id & 0x1F) | (c == PtgClass::None ? 0x20 : uint8_t(c)));
    }
    bool operator==(const Ptg&) const = default;

    static Ptg make(PtgKind kind, PtgClass cls = PtgClass::None) {
        Ptg p;
        p.id = uint8_t(kind);
        if (uint8_t(kind) >= 0x20) p.setClass(cls == PtgClass::None ? PtgClass::Reference : cls);
        return p;
    }
};

} // namespace sheet::biff

// Its members move by plain copy of their bytes: token lists grow without a move per token.
Q_DECLARE_TYPEINFO(sheet::biff::Ptg, Q_RELOCATABLE_TYPE);

namespace sheet::biff {

// An error value inside an array constant.
struct ArrayError {
    uint8_t code = 0;
    bool operator==(const ArrayError&) const = default;
};

using PtgList = QList<Ptg>;

// The text of an error code (#DIV/0! ...), or empty for an unknown code.
QString errorText(uint8_t code);
// The code of an error text, or -1.
int errorCode(const QString& text);

} // namespace sheet::biff

Q_DECLARE_METATYPE(sheet::biff::ArrayError)
