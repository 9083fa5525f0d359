/*
 * Turns a parsed formula tree into the BIFF token list a workbook stores, in reverse Polish order
 * with each operand's tokens ahead of its operator. A single Encoder walks the tree recursively,
 * passing down the operand class (value, reference or array) the parent wants. It checks names,
 * sheets and argument counts against the shared FormulaContext. It adds EXTERNSHEET entries and
 * hidden function names to that context as it goes, so the context must outlive the call and keeps
 * those additions. tokensFromTree drives the walk and adds the volatile mark once the whole tree
 * is encoded.
 */
#include "platform/sheet/biff/convert/TokensFromTree.h"

#include "platform/sheet/biff/BiffError.h"
#include "platform/sheet/biff/ptg/FormulaTokens.h"
#include "platform/sheet/biff/ptg/FunctionCatalogue.h"
#include "platform/sheet/model/CellAddress.h"

#include <cstring>

namespace sheet::biff {
namespace {

using formula::BinaryOp;
using formula::Node;
using formula::NodeKind;
using formula::UnaryOp;

BiffError unsupported(const QString& what) {
    return BiffError(BiffError::Kind::Unsupported, QStringLiteral("The formula cannot be stored: %1.").arg(what));
}

// The switch covers every BinaryOp, so the trailing return is reached only for a value outside the
// enum.
PtgKind binaryKind(BinaryOp op) {
    switch (op) {
    case BinaryOp::Add: return PtgKind::Add;
    case BinaryOp::Sub: return PtgKind::Sub;
    case BinaryOp::Mul: return PtgKind::Mul;
    case BinaryOp::Div: return PtgKind::Div;
    case BinaryOp::Pow: return PtgKind::Power;
    case BinaryOp::Concat: return PtgKind::Concat;
    case BinaryOp::Lt: return PtgKind::Lt;
    case BinaryOp::Le: return PtgKind::Le;
    case BinaryOp::Eq: return PtgKind::Eq;
    case BinaryOp::Ge: return PtgKind::Ge;
    case BinaryOp::Gt: return PtgKind::Gt;
    case BinaryOp::Ne: return PtgKind::Ne;
    case BinaryOp::Intersect: return PtgKind::Isect;
    case BinaryOp::Union: return PtgKind::Union;
    case BinaryOp::Range: return PtgKind::Range;
    }
    return PtgKind::Add;
}

// Maps a catalogue class letter to a token class: 'R' gives Reference, 'A' gives Array, and any
// other letter gives Value.
PtgClass classOf(char c) { return c == 'R' ? PtgClass::Reference : c == 'A' ? PtgClass::Array : PtgClass::Value; }

// Byte length of a token list, summed token by token; the IF jump offsets below are counted in
// these bytes.
qsizetype sizeOf(const PtgList& tokens) {
    qsizetype n = 0;
    for (const Ptg& p : tokens) n += ptgSize(p);
    return n;
}

Ptg attrToken(uint8_t type, int data) {
    Ptg p = Ptg::make(PtgKind::Attr);
    p.attrType = type;
    p.value = data;
    return p;
}

// An Empty element becomes an invalid QVariant. Errors are wrapped in ArrayError so a reader can
// tell them apart from numbers.
QVariant arrayVariant(const Value& v) {
    switch (v.type()) {
    case ValueType::Number: return v.number();
    case ValueType::Text: return v.text();
    case ValueType::Boolean: return v.boolean();
    case ValueType::Error: return QVariant::fromValue(ArrayError{uint8_t(v.error())});
    case ValueType::Empty: break;
    }
    return {};
}

// Encodes one tree per instance. volatileCall records whether any called catalogue function is
// volatile, so the caller can mark the whole formula.
class Encoder {
public:
    explicit Encoder(FormulaContext& context) : context_(context) {}
    bool volatileCall = false;

    // The tokens of `node` where the context wants class `want`.
    PtgList encode(const Node& node, PtgClass want) {
        PtgList out;
        switch (node.kind) {
        case NodeKind::Number: {
            const double v = node.number;
            // Only whole numbers from 0 to 65535 fit the short integer token. signbit sends -0.0
            // to Num even though it passes v >= 0. For example, 3 becomes Int 3, while 2.5, -1 and
            // 70000 become Num.
            if (v >= 0 && v <= 65535 && v == double(int(v)) && !std::signbit(v)) {
                Ptg p = Ptg::make(PtgKind::Int);
                p.value = int(v);
                out << p;
            } else {
                Ptg p = Ptg::make(PtgKind::Num);
                p.number = v;
                out << p;
            }
            break;
        }
        case NodeKind::Text: {
            if (node.text.size() > 255) throw unsupported(QStringLiteral("a text constant is longer than 255 characters"));
            Ptg p = Ptg::make(PtgKind::Str);
            p.text = node.text;
            out << p;
            break;
        }
        case NodeKind::Boolean: {
            Ptg p = Ptg::make(PtgKind::Bool);
            p.value = node.boolean ? 1 : 0;
            out << p;
            break;
        }
        case NodeKind::Error: {
            Ptg p = Ptg::make(PtgKind::Err);
            p.value = int(node.error);
            out << p;
            break;
        }
        case NodeKind::Missing: out << Ptg::make(PtgKind::MissArg); break;
        case NodeKind::Array: {
            // An array constant is never of reference class: a Reference request still yields
            // Array.
            Ptg p = Ptg::make(PtgKind::Array, want == PtgClass::Value ? PtgClass::Value : PtgClass::Array);
            p.arrayRows = int(node.array.size());
            p.arrayCols = node.array.empty() ? 0 : int(node.array.front().size());
            // Empty arrays and arrays wider than 256 columns are rejected. The width is taken from
            // the first row.
            if (p.arrayRows < 1 || p.arrayCols < 1 || p.arrayCols > 256) throw unsupported(QStringLiteral("an array constant of this size"));
            for (const auto& row : node.array)
                for (const Value& v : row) p.arrayValues << arrayVariant(v);
            out << p;
            break;
        }
        case NodeKind::Reference: out << reference(node.ref, want); break;
        case NodeKind::Name: {
            qsizetype found = -1;
            for (qsizetype k = 0; k < context_.definedNames.size(); ++k)
                if (context_.definedNames[k].compare(node.text, Qt::CaseInsensitive) == 0) {
                    found = k;
                    break;
                }
            if (found < 0) throw unsupported(QStringLiteral("the name \"%1\" is not defined").arg(node.text));
            Ptg p = Ptg::make(PtgKind::Name, want);
            // Name tokens count defined names from 1, so the first name in the list is stored as
            // 1.
            p.value = int(found + 1);
            out << p;
            break;
        }
        case NodeKind::Function: out << function(node, want); break;
        case NodeKind::Unary: {
            out << encode(node.children.at(0), operandClass(want));
            // The operand is emitted before its operator. Any unary operator other than Plus or
            // Minus is stored as Percent.
            out << Ptg::make(node.unary == UnaryOp::Plus ? PtgKind::Uplus : node.unary == UnaryOp::Minus ? PtgKind::Uminus : PtgKind::Percent);
            break;
        }
        case NodeKind::Binary: {
            // Range, union and intersection combine references, so their operands are asked for as
            // references whatever the parent wants.
            const bool refOp = node.binary == BinaryOp::Range || node.binary == BinaryOp::Union || node.binary == BinaryOp::Intersect;
            const PtgClass childClass = refOp ? PtgClass::Reference : operandClass(want);
            out << encode(node.children.at(0), childClass);
            out << encode(node.children.at(1), childClass);
            out << Ptg::make(binaryKind(node.binary));
            break;
        }
        // The parenthesis is kept as its own token after its operand, so a reader can show the
        // brackets again.
        case NodeKind::Paren:
            out << encode(node.children.at(0), want);
            out << Ptg::make(PtgKind::Paren);
            break;
        }
        return out;
    }

private:
    static PtgClass operandClass(PtgClass want) { return want == PtgClass::Array ? PtgClass::Array : PtgClass::Value; }

    PtgList reference(const formula::Reference& r, PtgClass want) {
        // If any corner lies off the sheet, the reference becomes an error variant of the same
        // shape, and its cells are left unset.
        const bool outside = r.first.col < 0 || r.first.col >= kMaxColumns || r.first.row < 0 || r.first.row >= kMaxRows
                             || r.last.col < 0 || r.last.col >= kMaxColumns || r.last.row < 0 || r.last.row >= kMaxRows;
        const bool threeD = !r.sheet.isEmpty();
        PtgKind kind = r.isArea ? (threeD ? PtgKind::Area3d : PtgKind::Area) : (threeD ? PtgKind::Ref3d : PtgKind::Ref);
        if (outside)
            kind = r.isArea ? (threeD ? PtgKind::AreaErr3d : PtgKind::AreaErr) : (threeD ? PtgKind::RefErr3d : PtgKind::RefErr);
        Ptg p = Ptg::make(kind, want);
        // The tokens store relative flags, which are the inverse of the tree's absolute flags.
        auto cell = [](const formula::RefCell& c) { return PtgCell{c.row, c.col, !c.rowAbsolute, !c.colAbsolute}; };
        if (!outside) {
            p.first = cell(r.first);
            p.last = cell(r.last);
        }
        if (threeD) {
            const int first = sheetIndex(r.sheet);
            const int last = r.lastSheet.isEmpty() ? first : sheetIndex(r.lastSheet);
            // A sheet span given backwards is normalised. If Sheet3 has index 2 and Sheet1 has
            // index 0, Sheet3:Sheet1 asks the table for (0, 2).
            p.sheetRef = context_.sheetRefs.indexFor(std::min(first, last), std::max(first, last));
        }
        return {p};
    }

    // Sheet names match case-insensitively, and the position in sheetNames is the sheet index. A
    // name with no match throws.
    int sheetIndex(const QString& name) const {
        for (qsizetype i = 0; i < context_.sheetNames.size(); ++i)
            if (context_.sheetNames[i].compare(name, Qt::CaseInsensitive) == 0) return int(i);
        throw unsupported(QStringLiteral("there is no sheet \"%1\"").arg(name));
    }

    PtgList function(const Node& node, PtgClass want) {
        const FunctionInfo* f = FunctionCatalogue::byName(node.text);
        // Names the catalogue does not know are tried as newer functions before the formula is
        // rejected.
        if (!f) return futureFunction(node, want);
        const int argc = int(node.children.size());
        if (argc < f->minArgs || argc > f->maxArgs)
            throw unsupported(QStringLiteral("%1 takes %2 to %3 arguments").arg(node.text).arg(f->minArgs).arg(f->maxArgs));
        volatileCall = volatileCall || f->volatileFunction;
        std::vector<PtgList> args;
        for (int i = 0; i < argc; ++i) {
            PtgClass c = classOf(f->paramClass(i));
            // Inside an array context, value parameters become array parameters so that their
            // operands are evaluated element by element.
            if (want == PtgClass::Array && c == PtgClass::Value) c = PtgClass::Array;
            args.push_back(encode(node.children[size_t(i)], c));
        }
        // A reference-returning function takes the class it is asked for. Any other function gives
        // Array when the caller wants Array or when it returns an array, but an array result
        // requested as a value gives Value. For example, a 'V' function requested as Reference
        // gives Value.
        PtgClass own = f->returnClass == 'R' ? want : (want == PtgClass::Array || f->returnClass == 'A' ? PtgClass::Array : PtgClass::Value);
        if (f->returnClass == 'A' && want == PtgClass::Value) own = PtgClass::Value;
        Ptg call = Ptg::make(f->fixedArgs() ? PtgKind::Func : PtgKind::FuncVar, own);
        call.value = f->index;
        call.value2 = argc;

        PtgList out;
        if (QLatin1String(f->name) == QLatin1String("IF")) {
            // Jumps that let a reader skip the branch not taken.
            out << args[0];
            // The IF offset spans the true branch plus the 4 bytes of the goto attribute after it.
            // Each goto jumps to just before the final call token. For example, a 3-byte true
            // branch gives kIf data 7.
            const qsizetype elseSize = argc > 2 ? sizeOf(args[2]) + 4 : 0;
            out << attrToken(attr::kIf, int(sizeOf(args[1]) + 4));
            out << args[1];
            out << attrToken(attr::kGoto, int(elseSize + ptgSize(call) - 1));
            if (argc > 2) {
                out << args[2];
                out << attrToken(attr::kGoto, int(ptgSize(call) - 1));
            }
        } else {
            for (const PtgList& a : args) out << a;
        }
        out << call;
        return out;
    }

    // Returns the 1-based position of a defined name, or 0 when there is no such name.
    int definedName(const QString& name) const {
        for (qsizetype k = 0; k < context_.definedNames.size(); ++k)
            if (context_.definedNames[k].compare(name, Qt::CaseInsensitive) == 0) return int(k + 1);
        return 0;
    }

    // A function newer than Excel 97: an add-in call whose first operand is
    // the hidden name "_xlfn.<function>", as Excel 2007 and later write it.
    PtgList futureFunction(const Node& node, PtgClass want) {
        const QString name = FunctionCatalogue::futureName(node.text);
        const FutureFunctionInfo* f = FunctionCatalogue::futureByName(node.text);
        int index = definedName(name);
        // A function known only through an already-defined hidden name is accepted without
        // argument checks.
        if (!index && !f) throw unsupported(QStringLiteral("unknown function %1").arg(node.text));
        const int argc = int(node.children.size());
        if (f && (argc < f->minArgs || argc > f->maxArgs))
            throw unsupported(QStringLiteral("%1 takes %2 to %3 arguments").arg(node.text).arg(f->minArgs).arg(f->maxArgs));
        // The stored count includes the name operand and must fit 7 bits, so up to 126 arguments
        // are accepted.
        if (argc + 1 > 0x7F) throw unsupported(QStringLiteral("%1 has too many arguments").arg(node.text));
        // A missing hidden name is appended to both lists, and its 1-based index is the new list
        // length.
        if (!index) {
            context_.definedNames << name;
            context_.addedFunctionNames << name;
            index = int(context_.definedNames.size());
        }
        Ptg callee = Ptg::make(PtgKind::Name, PtgClass::Reference);
        callee.value = index;
        PtgList out{callee};
        for (int i = 0; i < argc; ++i) {
            // A function missing from the future catalogue passes every argument as a reference.
            PtgClass c = f ? classOf(paramClassOf(f->paramClasses, i)) : PtgClass::Reference;
            if (want == PtgClass::Array && c == PtgClass::Value) c = PtgClass::Array;
            out << encode(node.children[size_t(i)], c);
        }
        Ptg call = Ptg::make(PtgKind::FuncVar, want == PtgClass::Array ? PtgClass::Array : PtgClass::Value);
        call.value = FunctionCatalogue::kExternal;
        call.value2 = argc + 1;
        out << call;
        return out;
    }

    // Later parameters reuse the last listed class, and an empty list means 'V'. For example, "VR"
    // gives 'R' for i = 3.
    static char paramClassOf(const char* classes, int i) {
        const int n = int(std::strlen(classes));
        return n == 0 ? 'V' : classes[std::min(i, n - 1)];
    }

    FormulaContext& context_;
};

} // namespace

PtgList tokensFromTree(const formula::Node& tree, FormulaContext& context, FormulaUse use) {
    Encoder encoder(context);
    // A defined name's formula is encoded at reference class, while a cell formula is encoded at
    // value class.
    PtgList tokens = encoder.encode(tree, use == FormulaUse::Name ? PtgClass::Reference : PtgClass::Value);
    // The volatile attribute goes first so that it leads the whole token list.
    if (encoder.volatileCall) tokens.prepend(attrToken(attr::kVolatile, 0));
    return tokens;
}

} // namespace sheet::biff
