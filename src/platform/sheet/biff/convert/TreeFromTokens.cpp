#include "platform/sheet/biff/convert/TreeFromTokens.h"

#include "platform/sheet/biff/BiffError.h"
#include "platform/sheet/biff/ptg/FunctionCatalogue.h"
#include "platform/sheet/model/CellAddress.h"

namespace sheet::biff {
namespace {

using formula::BinaryOp;
using formula::Node;
using formula::RefCell;
using formula::Reference;
using formula::UnaryOp;

// Deeper than any formula Excel writes (its formulas hold at most 8192
// characters), shallow enough for code that recurses over a tree.
constexpr int kMaxDepth = 1024;

BiffError unsupported(const QString& what) { return BiffError(BiffError::Kind::Unsupported, what); }

std::optional<BinaryOp> binaryOp(PtgKind k) {
    switch (k) {
    case PtgKind::Add: return BinaryOp::Add;
    case PtgKind::Sub: return BinaryOp::Sub;
    case PtgKind::Mul: return BinaryOp::Mul;
    case PtgKind::Div: return BinaryOp::Div;
    case PtgKind::Power: return BinaryOp::Pow;
    case PtgKind::Concat: return BinaryOp::Concat;
    case PtgKind::Lt: return BinaryOp::Lt;
    case PtgKind::Le: return BinaryOp::Le;
    case PtgKind::Eq: return BinaryOp::Eq;
    case PtgKind::Ge: return BinaryOp::Ge;
    case PtgKind::Gt: return BinaryOp::Gt;
    case PtgKind::Ne: return BinaryOp::Ne;
    case PtgKind::Isect: return BinaryOp::Intersect;
    case PtgKind::Union: return BinaryOp::Union;
    case PtgKind::Range: return BinaryOp::Range;
    default: return std::nullopt;
    }
}

Value arrayValue(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<ArrayError>())
        return Value::fromError(errorFromCode(v.value<sheet::biff::ArrayError>().code).value_or(sheet::ErrorCode::NA));
    if (v.typeId() == QMetaType::Bool) return Value::fromBoolean(v.toBool());
    if (v.typeId() == QMetaType::QString) return Value::fromText(v.toString());
    if (v.isValid()) return Value::fromNumber(v.toDouble());
    return Value();
}

// The builder's working lists, kept between the formulas a thread reads so
// that reading a workbook does not allocate them for each formula.
struct Scratch {
    std::vector<Node> stack;
    std::vector<int> depths;
    std::vector<int> taken;
};

Scratch& scratch() {
    static thread_local Scratch s;
    s.stack.clear();
    s.depths.clear();
    s.taken.clear();
    return s;
}

class Builder {
public:
    Builder(const FormulaContext& context, int row, int col, Scratch& scratch)
        : context_(context), row_(row), col_(col), stack_(scratch.stack), depths_(scratch.depths), takenDepths_(scratch.taken) {}

    Node build(const PtgList& tokens) {
        stack_.reserve(size_t(tokens.size()));
        depths_.reserve(size_t(tokens.size()));
        takenDepths_.reserve(size_t(tokens.size()));
        for (const Ptg& p : tokens) {
            taken_ = 0;
            const size_t before = stack_.size();
            step(p);
            if (stack_.size() > before - taken_) {
                // The new node is one deeper than the deepest operand it took.
                int depth = 1;
                for (size_t i = 0; i < taken_; ++i) depth = std::max(depth, takenDepths_[i] + 1);
                if (depth > kMaxDepth) throw BiffError::damaged(QStringLiteral("a formula nests too deep"));
                depths_.push_back(depth);
            }
            takenDepths_.clear();
        }
        if (stack_.size() != 1) throw BiffError::damaged(QStringLiteral("a formula's tokens do not form one expression"));
        Node tree = std::move(stack_.back());
        stack_.clear();
        return tree;
    }

private:
    std::vector<Node> popArgs(int n) {
        if (n > int(stack_.size())) throw BiffError::damaged(QStringLiteral("a function has fewer arguments than it takes"));
        std::vector<Node> args(std::make_move_iterator(stack_.end() - n), std::make_move_iterator(stack_.end()));
        stack_.resize(stack_.size() - n);
        take(size_t(n));
        return args;
    }
    // Builds the node in place at the top of the stack: trees are large, and
    // each move of one costs.
    Node& push(formula::NodeKind kind) {
        Node& n = stack_.emplace_back();
        n.kind = kind;
        return n;
    }
    // Replaces the top n trees of the stack by one node holding them as its
    // children, in stack order.
    Node& combine(size_t n, formula::NodeKind kind) {
        if (n > stack_.size()) throw BiffError::damaged(QStringLiteral("a formula's tokens do not form an expression"));
        std::vector<Node> children;
        children.reserve(n);
        children.insert(children.end(), std::make_move_iterator(stack_.end() - qsizetype(n)), std::make_move_iterator(stack_.end()));
        stack_.erase(stack_.end() - qsizetype(n), stack_.end());
        take(n);
        Node& node = push(kind);
        node.children = std::move(children);
        return node;
    }
    // A function node taking its n arguments off the stack.
    void call(const QString& name, int n) {
        if (n > int(stack_.size())) throw BiffError::damaged(QStringLiteral("a function has fewer arguments than it takes"));
        combine(size_t(n), formula::NodeKind::Function).text = name.toUpper();
    }
    // Moves the depths of the operands just taken off the stack aside.
    void take(size_t n) {
        takenDepths_.insert(takenDepths_.end(), depths_.end() - qsizetype(n), depths_.end());
        depths_.resize(depths_.size() - n);
        taken_ += n;
    }

    RefCell cell(const Ptg& p, const PtgCell& c) const {
        RefCell r{c.col, c.row, !c.colRelative, !c.rowRelative};
        if (p.kind() == PtgKind::RefN || p.kind() == PtgKind::AreaN) {
            if (c.rowRelative) r.row = (row_ + c.row + kMaxRows) % kMaxRows;
            if (c.colRelative) r.col = (col_ + c.col + kMaxColumns) % kMaxColumns;
        } else {
            r.col &= 0xFF;
        }
        return r;
    }

    void reference(const Ptg& p, bool area, bool threeD) {
        Reference& r = push(formula::NodeKind::Reference).ref;
        r.first = cell(p, p.first);
        r.last = area ? cell(p, p.last) : r.first;
        r.isArea = area;
        if (area && r.first.row == 0 && r.last.row == kMaxRows - 1 && !(r.first.col == 0 && r.last.col == kMaxColumns - 1))
            r.wholeColumns = true;
        else if (area && r.first.col == 0 && r.last.col == kMaxColumns - 1)
            r.wholeRows = true;
        if (threeD) {
            const auto sheets = context_.sheetRefs.sheets(p.sheetRef);
            if (!sheets) throw unsupported(QStringLiteral("a reference into another workbook"));
            r.sheet = context_.sheetNames.value(sheets->first);
            if (sheets->second != sheets->first) r.lastSheet = context_.sheetNames.value(sheets->second);
        }
    }

    void function(const Ptg& p) {
        const int index = p.value & 0x7FFF;
        if (index == FunctionCatalogue::kExternal) {
            std::vector<Node> args = popArgs(p.value2 & 0x7F);
            if (args.empty() || args.front().kind != formula::NodeKind::Name)
                throw unsupported(QStringLiteral("an add-in call without its name"));
            const QString future = FunctionCatalogue::futureCall(args.front().text);
            const QString name = future.isEmpty() ? args.front().text : future;
            args.erase(args.begin());
            stack_.push_back(Node::makeFunction(name, std::move(args)));
            return;
        }
        const FunctionInfo* f = FunctionCatalogue::byIndex(uint16_t(index));
        if (!f) throw unsupported(QStringLiteral("a formula calls unknown function %1").arg(index));
        const int argc = p.kind() == PtgKind::FuncVar ? (p.value2 & 0x7F) : f->minArgs;
        call(FunctionCatalogue::nameOf(*f), argc);
    }

    void step(const Ptg& p) {
        const PtgKind k = p.kind();
        if (const auto op = binaryOp(k)) {
            combine(2, formula::NodeKind::Binary).binary = *op;
            return;
        }
        switch (k) {
        case PtgKind::Uplus: combine(1, formula::NodeKind::Unary).unary = UnaryOp::Plus; return;
        case PtgKind::Uminus: combine(1, formula::NodeKind::Unary).unary = UnaryOp::Minus; return;
        case PtgKind::Percent: combine(1, formula::NodeKind::Unary).unary = UnaryOp::Percent; return;
        case PtgKind::Paren: combine(1, formula::NodeKind::Paren); return;
        case PtgKind::MissArg: push(formula::NodeKind::Missing); return;
        case PtgKind::Str: push(formula::NodeKind::Text).text = p.text; return;
        case PtgKind::Err:
            push(formula::NodeKind::Error).error = errorFromCode(uint8_t(p.value)).value_or(sheet::ErrorCode::NA);
            return;
        case PtgKind::Bool: push(formula::NodeKind::Boolean).boolean = p.value != 0; return;
        case PtgKind::Int: push(formula::NodeKind::Number).number = p.value; return;
        case PtgKind::Num: push(formula::NodeKind::Number).number = p.number; return;
        case PtgKind::Array: {
            std::vector<std::vector<Value>> rows(size_t(p.arrayRows));
            for (int r = 0; r < p.arrayRows; ++r)
                for (int c = 0; c < p.arrayCols; ++c) rows[size_t(r)].push_back(arrayValue(p.arrayValues.value(r * p.arrayCols + c)));
            stack_.push_back(Node::makeArray(std::move(rows)));
            return;
        }
        case PtgKind::Attr:
            if (p.attrType & attr::kSum) call(QStringLiteral("SUM"), 1);
            return;
        case PtgKind::Func:
        case PtgKind::FuncVar: function(p); return;
        case PtgKind::Name:
            if (p.value < 1 || p.value > context_.definedNames.size()) throw BiffError::damaged(QStringLiteral("a formula uses a missing name"));
            stack_.push_back(Node::makeName(context_.definedNames[p.value - 1]));
            return;
        case PtgKind::NameX: {
            const QString name = context_.externalName ? context_.externalName(p.sheetRef, p.value2) : QString();
            if (name.isEmpty() || name.startsWith(QLatin1Char('#'))) throw unsupported(QStringLiteral("a name of another workbook"));
            stack_.push_back(Node::makeName(name));
            return;
        }
        case PtgKind::Ref:
        case PtgKind::RefN: reference(p, false, false); return;
        case PtgKind::Area:
        case PtgKind::AreaN: reference(p, true, false); return;
        case PtgKind::Ref3d: reference(p, false, true); return;
        case PtgKind::Area3d: reference(p, true, true); return;
        case PtgKind::RefErr:
        case PtgKind::AreaErr:
        case PtgKind::RefErr3d:
        case PtgKind::AreaErr3d: push(formula::NodeKind::Error).error = sheet::ErrorCode::Ref; return;
        case PtgKind::MemArea:
        case PtgKind::MemErr:
        case PtgKind::MemNoMem:
        case PtgKind::MemFunc: return;  // the sub-expression after them stands for itself
        case PtgKind::Exp:
        case PtgKind::Tbl: throw unsupported(QStringLiteral("an array or table formula"));
        default: throw BiffError::damaged(QStringLiteral("a formula holds an unknown token"));
        }
    }

    const FormulaContext& context_;
    int row_, col_;
    std::vector<Node>& stack_;
    // How deep each tree on the stack is: trees deeper than kMaxDepth are
    // refused before anything recurses over them.
    std::vector<int>& depths_;
    std::vector<int>& takenDepths_;
    size_t taken_ = 0;
};

} // namespace

formula::Node treeFromTokens(const PtgList& tokens, const FormulaContext& context, int row, int col) {
    return Builder(context, row, col, scratch()).build(tokens);
}

} // namespace sheet::biff
