#include "platform/sheet/biff/convert/TreeFromTokens.h"

#include "platform/sheet/biff/BiffError.h"
#include "platform/sheet/biff/ptg/FormulaTokens.h"
#include "platform/sheet/biff/ptg/FunctionCatalogue.h"
#include "platform/sheet/biff/ptg/PtgReader.h"
#include "platform/sheet/model/CellAddress.h"

#include <QLatin1StringView>

#include <array>
#include <cstring>

namespace sheet::biff {
namespace {

using formula::BinaryOp;
using formula::Node;
using formula::NodeKind;
using formula::RefCell;
using formula::Reference;
using formula::UnaryOp;

// Deeper than any formula Excel writes (its formulas hold at most 8192
// characters), shallow enough for code that recurses over a tree.
constexpr int kMaxDepth = 1024;

BiffError unsupported(const QString& what) { return BiffError(BiffError::Kind::Unsupported, what); }

// The binary operator tokens run in the order of BinaryOp.
static_assert(int(PtgKind::Range) - int(PtgKind::Add) == int(BinaryOp::Range));
static_assert(int(PtgKind::Power) - int(PtgKind::Add) == int(BinaryOp::Pow));
static_assert(int(PtgKind::Isect) - int(PtgKind::Add) == int(BinaryOp::Intersect));
static_assert(int(PtgKind::Union) - int(PtgKind::Add) == int(BinaryOp::Union));
static_assert(int(PtgKind::Ne) - int(PtgKind::Add) == int(BinaryOp::Ne));

std::optional<BinaryOp> binaryOp(PtgKind k) {
    if (k < PtgKind::Add || k > PtgKind::Range) return std::nullopt;
    return BinaryOp(int(k) - int(PtgKind::Add));
}

Value arrayValue(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<ArrayError>())
        return Value::fromError(errorFromCode(v.value<sheet::biff::ArrayError>().code).value_or(sheet::ErrorCode::NA));
    if (v.typeId() == QMetaType::Bool) return Value::fromBoolean(v.toBool());
    if (v.typeId() == QMetaType::QString) return Value::fromText(v.toString());
    if (v.isValid()) return Value::fromNumber(v.toDouble());
    return Value();
}

// A token that makes a node, with where its operands' nodes are.
struct Token {
    explicit Token(PtgReader& reader) : ptg(reader.next()) {}

    PtgView ptg;
    int arity = 0;       // operands it takes
    int firstChild = 0;  // where their tokens start in Scratch::children
    int slot = -1;       // Array: its rows in Scratch::arrays; NameX: its name in Scratch::names; 3-D: first sheet
    int lastSheet = -1;  // 3-D references
    const FunctionInfo* function = nullptr;
};

// A tree on the stack of the first pass: its top token and how deep it is.
struct Subtree {
    int token;
    int depth;
};

// Text constants of recent formulas: a workbook repeats a few in many
// formulas (a "none" in every row), which then share one string.
class RecentTexts {
public:
    QString text(const PtgView& p) {
        if (p.size == 0) return p.text();
        QString& kept = kept_[(size_t(p.size) + uint8_t(p.data[0])) % kept_.size()];
        if (!holds(kept, p)) kept = p.text();
        return kept;
    }

private:
    static bool holds(const QString& kept, const PtgView& p) {
        if (!p.wide) return kept.size() == p.size && kept == QLatin1StringView(p.data, p.size);
        // Stored little-endian, as the string holds them on such a machine.
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
            return 2 * kept.size() == p.size && std::memcmp(kept.constData(), p.data, size_t(p.size)) == 0;
        return false;
    }

    std::array<QString, 8> kept_;
};

// The working lists, kept between the formulas a thread reads so that
// reading a workbook does not allocate them for each formula.
struct Scratch {
    RecentTexts texts;
    std::vector<Token> tokens;
    std::vector<Subtree> stack;
    std::vector<int> children;
    std::vector<std::vector<std::vector<Value>>> arrays;
    std::vector<QString> names;
};

Scratch& scratch() {
    static thread_local Scratch s;
    s.tokens.clear();
    s.stack.clear();
    s.children.clear();
    s.arrays.clear();
    s.names.clear();
    return s;
}

// Reads a formula in two passes. The first walks the tokens once, checks
// them as a stack machine would and notes which tokens are the operands of
// which; the second builds each node in place, in its parent's list of
// children, so no node is moved or copied.
class TreeReader {
public:
    TreeReader(const FormulaContext& context, int row, int col, Scratch& scratch)
        : context_(context), row_(row), col_(col), s_(scratch) {}

    Node read(const FormulaBytes& bytes) {
        s_.tokens.reserve(size_t(bytes.tokens.size()));
        s_.stack.reserve(size_t(bytes.tokens.size()));
        s_.children.reserve(size_t(bytes.tokens.size()));
        PtgReader reader(bytes.tokens);
        PtgExtraReader extra(bytes.extra);
        while (!reader.atEnd()) {
            Token& t = s_.tokens.emplace_back(reader);
            const int n = check(t, extra);
            if (n >= 0)
                add(t, n);
            else
                s_.tokens.pop_back();
        }
        if (s_.stack.size() != 1) throw BiffError::damaged(QStringLiteral("a formula's tokens do not form one expression"));
        Node tree;
        build(tree, s_.stack.back().token);
        return tree;
    }

private:
    int need(int n, const char* what) const {
        if (n > int(s_.stack.size())) throw BiffError::damaged(QString::fromLatin1(what));
        return n;
    }
    int operands(int n) const { return need(n, "a formula's tokens do not form an expression"); }
    int arguments(int n) const { return need(n, "a function has fewer arguments than it takes"); }

    // Checks a token and reads what it keeps outside the tokens; the number
    // of operands its node takes, or -1 for a token that makes no node.
    int check(Token& t, PtgExtraReader& extra) {
        const PtgView& p = t.ptg;
        const PtgKind k = p.kind();
        if (binaryOp(k)) return operands(2);
        switch (k) {
        case PtgKind::Uplus:
        case PtgKind::Uminus:
        case PtgKind::Percent:
        case PtgKind::Paren: return operands(1);
        case PtgKind::MissArg:
        case PtgKind::Str:
        case PtgKind::Err:
        case PtgKind::Bool:
        case PtgKind::Int:
        case PtgKind::Num: return 0;
        case PtgKind::Array: t.slot = readArray(extra); return 0;
        case PtgKind::Attr: return (p.attrType & attr::kSum) ? arguments(1) : -1;
        case PtgKind::Func:
        case PtgKind::FuncVar: return function(t);
        case PtgKind::Name:
            if (p.value < 1 || p.value > context_.definedNames.size()) throw BiffError::damaged(QStringLiteral("a formula uses a missing name"));
            return 0;
        case PtgKind::NameX: {
            QString name = context_.externalName ? context_.externalName(p.sheetRef, p.value2) : QString();
            if (name.isEmpty() || name.startsWith(QLatin1Char('#'))) throw unsupported(QStringLiteral("a name of another workbook"));
            t.slot = int(s_.names.size());
            s_.names.push_back(std::move(name));
            return 0;
        }
        case PtgKind::Ref:
        case PtgKind::RefN:
        case PtgKind::Area:
        case PtgKind::AreaN:
        case PtgKind::RefErr:
        case PtgKind::AreaErr:
        case PtgKind::RefErr3d:
        case PtgKind::AreaErr3d: return 0;
        case PtgKind::Ref3d:
        case PtgKind::Area3d: {
            const auto sheets = context_.sheetRefs.sheets(p.sheetRef);
            if (!sheets) throw unsupported(QStringLiteral("a reference into another workbook"));
            t.slot = sheets->first;
            t.lastSheet = sheets->second;
            return 0;
        }
        case PtgKind::MemArea: extra.memArea(); return -1;
        case PtgKind::MemErr:
        case PtgKind::MemNoMem:
        case PtgKind::MemFunc: return -1;  // the sub-expression after them stands for itself
        case PtgKind::Exp:
        case PtgKind::Tbl: throw unsupported(QStringLiteral("an array or table formula"));
        default: throw BiffError::damaged(QStringLiteral("a formula holds an unknown token"));
        }
    }

    int function(Token& t) const {
        const PtgView& p = t.ptg;
        const int index = p.value & 0x7FFF;
        if (index == FunctionCatalogue::kExternal) {
            const int n = arguments(p.value2 & 0x7F);
            if (n == 0 || !isName(s_.stack[s_.stack.size() - size_t(n)].token))
                throw unsupported(QStringLiteral("an add-in call without its name"));
            return n;
        }
        t.function = FunctionCatalogue::byIndex(uint16_t(index));
        if (!t.function) throw unsupported(QStringLiteral("a formula calls unknown function %1").arg(index));
        return arguments(p.kind() == PtgKind::FuncVar ? (p.value2 & 0x7F) : t.function->minArgs);
    }

    int readArray(PtgExtraReader& extra) {
        const auto size = extra.arraySize();
        std::vector<std::vector<Value>> rows(size_t(size.rows));
        for (auto& row : rows) {
            row.reserve(size_t(size.cols));
            for (int c = 0; c < size.cols; ++c) row.push_back(arrayValue(extra.arrayValue()));
        }
        s_.arrays.push_back(std::move(rows));
        return int(s_.arrays.size()) - 1;
    }

    // Replaces the token's operands on the stack by the token, the last of the list.
    void add(Token& t, int n) {
        t.arity = n;
        t.firstChild = int(s_.children.size());
        // The new tree is one deeper than the deepest operand it takes.
        int depth = 1;
        for (auto it = s_.stack.end() - n; it != s_.stack.end(); ++it) {
            s_.children.push_back(it->token);
            depth = std::max(depth, it->depth + 1);
        }
        s_.stack.resize(s_.stack.size() - size_t(n));
        if (depth > kMaxDepth) throw BiffError::damaged(QStringLiteral("a formula nests too deep"));
        s_.stack.push_back({int(s_.tokens.size()) - 1, depth});
    }

    bool isName(int token) const {
        const PtgKind k = s_.tokens[size_t(token)].ptg.kind();
        return k == PtgKind::Name || k == PtgKind::NameX;
    }
    const QString& nameOf(const Token& t) const {
        return t.ptg.kind() == PtgKind::NameX ? s_.names[size_t(t.slot)] : context_.definedNames[t.ptg.value - 1];
    }

    // The node of a token, built in place: its operands' nodes go straight
    // into its children.
    void build(Node& n, int index) {
        const Token& t = s_.tokens[size_t(index)];
        const PtgView& p = t.ptg;
        const PtgKind k = p.kind();
        if (const auto op = binaryOp(k)) {
            n.kind = NodeKind::Binary;
            n.binary = *op;
            children(n, t);
            return;
        }
        switch (k) {
        case PtgKind::Uplus: unary(n, t, UnaryOp::Plus); return;
        case PtgKind::Uminus: unary(n, t, UnaryOp::Minus); return;
        case PtgKind::Percent: unary(n, t, UnaryOp::Percent); return;
        case PtgKind::Paren:
            n.kind = NodeKind::Paren;
            children(n, t);
            return;
        case PtgKind::MissArg: n.kind = NodeKind::Missing; return;
        case PtgKind::Str:
            n.kind = NodeKind::Text;
            n.text = s_.texts.text(p);
            return;
        case PtgKind::Err:
            n.kind = NodeKind::Error;
            n.error = errorFromCode(uint8_t(p.value)).value_or(sheet::ErrorCode::NA);
            return;
        case PtgKind::Bool:
            n.kind = NodeKind::Boolean;
            n.boolean = p.value != 0;
            return;
        case PtgKind::Int:
            n.kind = NodeKind::Number;
            n.number = p.value;
            return;
        case PtgKind::Num:
            n.kind = NodeKind::Number;
            n.number = p.number;
            return;
        case PtgKind::Array:
            n.kind = NodeKind::Array;
            n.array = std::move(s_.arrays[size_t(t.slot)]);
            return;
        case PtgKind::Attr:  // a sum of one argument
            n.kind = NodeKind::Function;
            n.text = QStringLiteral("SUM");
            children(n, t);
            return;
        case PtgKind::Func:
        case PtgKind::FuncVar: function(n, t); return;
        case PtgKind::Name:
        case PtgKind::NameX:
            n.kind = NodeKind::Name;
            n.text = nameOf(t);
            return;
        case PtgKind::Ref:
        case PtgKind::RefN:
        case PtgKind::Ref3d: reference(n, t, false); return;
        case PtgKind::Area:
        case PtgKind::AreaN:
        case PtgKind::Area3d: reference(n, t, true); return;
        default:  // the deleted references
            n.kind = NodeKind::Error;
            n.error = sheet::ErrorCode::Ref;
            return;
        }
    }

    void children(Node& n, const Token& t, int skip = 0) {
        n.children.reserve(size_t(t.arity - skip));
        for (int i = skip; i < t.arity; ++i) build(n.children.emplace_back(), s_.children[size_t(t.firstChild + i)]);
    }

    void unary(Node& n, const Token& t, UnaryOp op) {
        n.kind = NodeKind::Unary;
        n.unary = op;
        children(n, t);
    }

    void function(Node& n, const Token& t) {
        n.kind = NodeKind::Function;
        if (t.function) {
            n.text = FunctionCatalogue::nameOf(*t.function);
            children(n, t);
            return;
        }
        // An add-in call: its first operand names the function.
        const QString& name = nameOf(s_.tokens[size_t(s_.children[size_t(t.firstChild)])]);
        const QString future = FunctionCatalogue::futureCall(name);
        n.text = (future.isEmpty() ? name : future).toUpper();
        children(n, t, 1);
    }

    RefCell cell(const PtgView& p, const PtgCell& c) const {
        RefCell r{c.col, c.row, !c.colRelative, !c.rowRelative};
        if (p.kind() == PtgKind::RefN || p.kind() == PtgKind::AreaN) {
            if (c.rowRelative) r.row = (row_ + c.row + kMaxRows) % kMaxRows;
            if (c.colRelative) r.col = (col_ + c.col + kMaxColumns) % kMaxColumns;
        } else {
            r.col &= 0xFF;
        }
        return r;
    }

    void reference(Node& n, const Token& t, bool area) {
        const PtgView& p = t.ptg;
        n.kind = NodeKind::Reference;
        Reference& r = n.ref;
        r.first = cell(p, p.first);
        r.last = area ? cell(p, p.last) : r.first;
        r.isArea = area;
        if (area && r.first.row == 0 && r.last.row == kMaxRows - 1 && !(r.first.col == 0 && r.last.col == kMaxColumns - 1))
            r.wholeColumns = true;
        else if (area && r.first.col == 0 && r.last.col == kMaxColumns - 1)
            r.wholeRows = true;
        if (t.slot >= 0) {
            r.sheet = context_.sheetNames.value(t.slot);
            if (t.lastSheet != t.slot) r.lastSheet = context_.sheetNames.value(t.lastSheet);
        }
    }

    const FormulaContext& context_;
    int row_, col_;
    Scratch& s_;
};

} // namespace

formula::Node treeFromFormula(const FormulaBytes& bytes, const FormulaContext& context, int row, int col) {
    try {
        return TreeReader(context, row, col, scratch()).read(bytes);
    } catch (const BiffError&) {
        // A fault in the bytes is reported before anything the tree makes of
        // the tokens ahead of it, as when the whole formula is decoded first.
        decodeFormula(bytes);
        throw;
    }
}

formula::Node treeFromTokens(const PtgList& tokens, const FormulaContext& context, int row, int col) {
    return treeFromFormula(encodeFormula(tokens), context, row, col);
}

} // namespace sheet::biff
