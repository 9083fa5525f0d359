/*
 * Compiles a parsed formula tree into a flat stack program. A Compiler walks the tree recursively
 * and appends instructions. It fills the program's pools of numbers, constants, arrays and areas,
 * which instructions name by index, and tracks the simulated stack depth to record its peak. Each
 * node is compiled in the Mode its consumer asks for, which decides whether a reference stays a
 * reference, is read as a cell, or is reduced with Deref. Defined names are inlined, and IF and
 * IFERROR become forward jumps patched after their branches. compileFormula then runs markNumeric.
 */
#include "platform/sheet/calc/Compiler.h"

#include "platform/sheet/calc/FunctionTable.h"
#include "platform/sheet/model/Workbook.h"

#include <algorithm>

namespace sheet::calc {

namespace {

using formula::BinaryOp;
using formula::Node;
using formula::NodeKind;
using formula::UnaryOp;

// What the consumer of an expression wants of it.
enum class Mode {
    Value, // one value (references reduced by implicit intersection)
    Ref,   // a reference where the expression is one, else a value
    Array, // arrays and ranges kept whole, operators element by element
};

// kMaxNameDepth bounds how many defined names may be inlined one inside another; kMaxCompileDepth
// bounds the recursion of node, past which a subtree compiles to #VALUE!.
constexpr int kMaxNameDepth = 16;
constexpr int kMaxCompileDepth = 1000;

OpCode binaryOpCode(BinaryOp op)
{
    switch (op) {
    case BinaryOp::Add:
        return OpCode::Add;
    case BinaryOp::Sub:
        return OpCode::Sub;
    case BinaryOp::Mul:
        return OpCode::Mul;
    case BinaryOp::Div:
        return OpCode::Div;
    case BinaryOp::Pow:
        return OpCode::Pow;
    case BinaryOp::Concat:
        return OpCode::Concat;
    case BinaryOp::Lt:
        return OpCode::Lt;
    case BinaryOp::Le:
        return OpCode::Le;
    case BinaryOp::Eq:
        return OpCode::Eq;
    case BinaryOp::Ge:
        return OpCode::Ge;
    case BinaryOp::Gt:
        return OpCode::Gt;
    case BinaryOp::Ne:
        return OpCode::Ne;
    case BinaryOp::Intersect:
        return OpCode::Intersect;
    case BinaryOp::Union:
        return OpCode::Union;
    case BinaryOp::Range:
        return OpCode::Range;
    }
    return OpCode::Add;
}

class Compiler {
public:
    Compiler(const Workbook& book, int sheet)
        : book_(book)
        , sheet_(sheet)
    {
    }

    Program run(const Node& tree)
    {
        node(tree, Mode::Value);
        return std::move(p_);
    }

private:
    void add(OpCode op, int a = 0, int b = 0, bool arrayMode = false)
    {
        p_.code.push_back(Instr{op, arrayMode, a, b});
    }

    // Follows the evaluator's stack at compile time; count is negative for net pops, e.g. push(-1)
    // after a binary operator that takes two values and leaves one, and maxStack keeps the peak
    // reached.
    void push(int count = 1)
    {
        depth_ += count;
        p_.maxStack = std::max(p_.maxStack, depth_);
    }

    void pushConstant(const Value& v)
    {
        p_.constants.push_back(v);
        add(OpCode::PushConst, static_cast<int>(p_.constants.size()) - 1);
        push();
    }

    void pushError(ErrorCode e) { pushConstant(Value::fromError(e)); }

    void node(const Node& n, Mode mode)
    {
        // Past the depth limit the subtree becomes one #VALUE! push, so the depth still grows by
        // exactly one as for any expression; nesting_ is lowered on this exit too, keeping the
        // counter balanced.
        if (++nesting_ > kMaxCompileDepth) {
            pushError(ErrorCode::Value);
            --nesting_;
            return;
        }
        switch (n.kind) {
        case NodeKind::Number:
            p_.numbers.push_back(n.number);
            add(OpCode::PushNumber, static_cast<int>(p_.numbers.size()) - 1);
            push();
            break;
        case NodeKind::Text:
            pushConstant(Value::fromText(n.text));
            break;
        case NodeKind::Boolean:
            pushConstant(Value::fromBoolean(n.boolean));
            break;
        case NodeKind::Error:
            pushError(n.error);
            break;
        case NodeKind::Missing:
            add(OpCode::PushMissing);
            push();
            break;
        case NodeKind::Array:
            array(n, mode);
            break;
        case NodeKind::Reference:
            reference(n.ref, mode);
            break;
        case NodeKind::Name:
            name(n, mode);
            break;
        case NodeKind::Function:
            function(n, mode);
            break;
        case NodeKind::Unary:
            unary(n, mode);
            break;
        case NodeKind::Binary:
            binary(n, mode);
            break;
        case NodeKind::Paren:
            if (n.children.empty())
                pushError(ErrorCode::Value);
            else
                node(n.children[0], mode);
            break;
        }
        --nesting_;
    }

    void array(const Node& n, Mode mode)
    {
        // Array literals become a row-major Matrix whose rows must all match the first in length:
        // {1,2;3} has two columns but a second row of one entry, so it compiles to #VALUE!, as
        // does an empty literal.
        Matrix m;
        m.rows = static_cast<int>(n.array.size());
        m.cols = m.rows > 0 ? static_cast<int>(n.array[0].size()) : 0;
        for (const auto& row : n.array) {
            if (static_cast<int>(row.size()) != m.cols) {
                pushError(ErrorCode::Value);
                return;
            }
            m.values.insert(m.values.end(), row.begin(), row.end());
        }
        if (m.values.empty()) {
            pushError(ErrorCode::Value);
            return;
        }
        p_.arrays.push_back(std::move(m));
        add(OpCode::PushArray, static_cast<int>(p_.arrays.size()) - 1);
        push();
        if (mode == Mode::Value)
            add(OpCode::Deref);
    }

    bool resolveSheet(const QString& name, int& index) const
    {
        if (name.isEmpty()) {
            index = sheet_;
            return true;
        }
        index = book_.sheetIndex(name);
        return index >= 0;
    }

    void reference(const formula::Reference& r, Mode mode)
    {
        Area a;
        int first = 0;
        int last = 0;
        if (!resolveSheet(r.sheet, first) || !resolveSheet(r.lastSheet.isEmpty() ? r.sheet : r.lastSheet, last)) {
            pushError(ErrorCode::Ref);
            return;
        }
        // Corners are sorted so sheets, rows and columns each run low to high whichever way the
        // reference was written; B5:A2 is stored as A2:B5.
        a.sheet = std::min(first, last);
        a.lastSheet = std::max(first, last);
        a.row = std::min(r.first.row, r.last.row);
        a.lastRow = std::max(r.first.row, r.last.row);
        a.col = std::min(r.first.col, r.last.col);
        a.lastCol = std::max(r.first.col, r.last.col);
        if (a.row < 0 || a.col < 0 || a.lastRow >= kMaxRows || a.lastCol >= kMaxColumns) {
            pushError(ErrorCode::Ref);
            return;
        }
        p_.areas.push_back(a);
        const int index = static_cast<int>(p_.areas.size()) - 1;
        // A single cell wanted as a value is read in one LoadCell step, which arithmeticOperator
        // may fold into the next operator; other references are pushed whole, then reduced by
        // Deref if only a value is wanted.
        if (mode == Mode::Value && a.isCell()) {
            add(OpCode::LoadCell, index);
            push();
            return;
        }
        add(OpCode::PushRef, index);
        push();
        if (mode == Mode::Value)
            add(OpCode::Deref);
    }

    // A defined name is compiled in place, as if its formula stood here.
    void name(const Node& n, Mode mode)
    {
        // A name already on names_ is being inlined around this point, so meeting it again is a
        // cycle, such as X defined as X+1; that, an unknown name, or too deep a nesting gives
        // #NAME?.
        const DefinedName* defined = book_.findName(n.text, sheet_);
        const bool recursive = std::find(names_.begin(), names_.end(), defined) != names_.end();
        if (!defined || recursive || names_.size() >= kMaxNameDepth) {
            pushError(ErrorCode::Name);
            return;
        }
        names_.push_back(defined);
        node(defined->formula, mode);
        names_.pop_back();
    }

    void unary(const Node& n, Mode mode)
    {
        if (n.children.empty()) {
            pushError(ErrorCode::Value);
            return;
        }
        // Outside Array mode the operand is reduced to one value first; only Minus and Percent
        // emit an instruction, any other unary operator leaves the operand's value as it is.
        const Mode operandMode = mode == Mode::Array ? Mode::Array : Mode::Value;
        node(n.children[0], operandMode);
        if (n.unary == UnaryOp::Minus)
            add(OpCode::Neg, 0, 0, mode == Mode::Array);
        else if (n.unary == UnaryOp::Percent)
            add(OpCode::Percent, 0, 0, mode == Mode::Array);
    }

    static bool isReferenceOperator(BinaryOp op)
    {
        return op == BinaryOp::Range || op == BinaryOp::Intersect || op == BinaryOp::Union;
    }

    void binary(const Node& n, Mode mode)
    {
        if (n.children.size() != 2) {
            pushError(ErrorCode::Value);
            return;
        }
        // Range, intersection and union work on references, so both sides are compiled as
        // references and the one resulting reference is reduced with Deref when a value is wanted.
        if (isReferenceOperator(n.binary)) {
            node(n.children[0], Mode::Ref);
            node(n.children[1], Mode::Ref);
            push(-1);
            add(binaryOpCode(n.binary));
            if (mode == Mode::Value)
                add(OpCode::Deref);
            return;
        }
        // A chain nested on the left (1+2+3+...) is walked in a loop, so the
        // longest formula text compiles without deep recursion.
        std::vector<const Node*> spine;
        const Node* leftmost = &n;
        while (leftmost->kind == NodeKind::Binary && leftmost->children.size() == 2
               && !isReferenceOperator(leftmost->binary)) {
            spine.push_back(leftmost);
            leftmost = &leftmost->children[0];
        }
        const Mode operandMode = mode == Mode::Array ? Mode::Array : Mode::Value;
        node(*leftmost, operandMode);
        for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
            node((*it)->children[1], operandMode);
            push(-1);
            arithmeticOperator(binaryOpCode((*it)->binary), mode == Mode::Array);
        }
    }

    // Arithmetic with a cell on the right reads the cell itself: one step
    // instead of two for the most common shape of formula.
    void arithmeticOperator(OpCode op, bool arrayMode)
    {
        // Folds only when the last instruction is a LoadCell and the operator has a cell form.
        // Trace A1+B1: LoadCell A1, LoadCell B1, Add become LoadCell A1, AddCell B1, keeping B1's
        // area index in a; depth needs no change, as push(-1) was already counted.
        if (!arrayMode && !p_.code.empty() && p_.code.back().op == OpCode::LoadCell && cellForm(op) != op) {
            p_.code.back().op = cellForm(op);
            return;
        }
        add(op, 0, 0, arrayMode);
    }

    void function(const Node& n, Mode mode)
    {
        const int index = findFunction(n.text);
        if (index < 0) {
            pushError(ErrorCode::Name);
            return;
        }
        const FunctionSpec& spec = functionCatalogue()[static_cast<std::size_t>(index)];
        const int argc = static_cast<int>(n.children.size());
        if (argc < spec.minArgs || argc > spec.maxArgs) {
            pushError(ErrorCode::Value);
            return;
        }
        if (spec.isVolatile)
            p_.isVolatile = true;
        if (n.text == u"IF") {
            ifCall(n, mode);
            return;
        }
        if (n.text == u"IFERROR") {
            ifErrorCall(n);
            return;
        }
        for (int i = 0; i < argc; ++i) {
            // The catalogue's parameter class picks the mode: 'R' keeps references, 'A' keeps
            // arrays whole, anything else wants one value.
            const char cls = parameterClass(spec, i);
            node(n.children[static_cast<std::size_t>(i)],
                 cls == 'R' ? Mode::Ref : (cls == 'A' ? Mode::Array : Mode::Value));
        }
        // Call pops the arguments and pushes one result, so SUM(A1,B1,C1) changes the depth by 1-3
        // = -2; a function returning a reference is reduced with Deref only when a value is
        // wanted.
        add(OpCode::Call, index, argc);
        push(1 - argc);
        if (spec.returnsReference && mode == Mode::Value)
            add(OpCode::Deref);
    }

    int here() const { return static_cast<int>(p_.code.size()); }

    // IF evaluates only the branch it takes:
    //   condition; JumpIfFalse else,end; then; Jump end; else: otherwise; end:
    void ifCall(const Node& n, Mode mode)
    {
        const Mode branchMode = mode == Mode::Array ? Mode::Value : mode;
        node(n.children[0], Mode::Value);
        // Trace IF(c,x,y) with c in instructions 0 to 2 and x, y two each: JumpIfFalse at 3, x at
        // 4 and 5, Jump at 6, y at 7 and 8, end at 9; JumpIfFalse gets a=7, b=9 and Jump gets a=9.
        const int jumpIfFalse = here();
        add(OpCode::JumpIfFalse);
        push(-1);
        const int base = depth_;
        if (n.children.size() > 1)
            node(n.children[1], branchMode);
        else
            pushConstant(Value::fromBoolean(true));
        const int jump = here();
        add(OpCode::Jump);
        // Only one branch runs, so the else branch restarts from the depth the then branch began
        // at; both share stack slots and end one value above base.
        depth_ = base;
        p_.code[static_cast<std::size_t>(jumpIfFalse)].a = here();
        if (n.children.size() > 2)
            node(n.children[2], branchMode);
        else
            pushConstant(Value::fromBoolean(false));
        p_.code[static_cast<std::size_t>(jump)].a = here();
        p_.code[static_cast<std::size_t>(jumpIfFalse)].b = here();
    }

    //   value; JumpIfNotError end; fallback; end:
    void ifErrorCall(const Node& n)
    {
        // Depth drops by one before the fallback so both ways end one value above the start: the
        // first value kept on the jump, the fallback in its place otherwise.
        node(n.children[0], Mode::Value);
        const int jump = here();
        add(OpCode::JumpIfNotError);
        push(-1);
        node(n.children[1], Mode::Value);
        p_.code[static_cast<std::size_t>(jump)].a = here();
    }

    // book_ serves sheet and name lookups, sheet_ is the formula's own sheet, p_ the program being
    // built, depth_ and nesting_ the stack and recursion depths, names_ the names being inlined.
    const Workbook& book_;
    int sheet_;
    Program p_;
    int depth_ = 0;
    int nesting_ = 0;
    std::vector<const DefinedName*> names_;
};

} // namespace

// Matches the catalogue entry's name against the five functions listed; an index outside the
// catalogue or any other function gives None.
NumericFunction numericFunction(int function)
{
    static const struct {
        const char16_t* name;
        NumericFunction f;
    } known[] = {{u"MIN", NumericFunction::Min},
                 {u"MAX", NumericFunction::Max},
                 {u"ROUND", NumericFunction::Round},
                 {u"ROUNDUP", NumericFunction::RoundUp},
                 {u"ROUNDDOWN", NumericFunction::RoundDown}};
    if (function < 0 || function >= static_cast<int>(functionCatalogue().size()))
        return NumericFunction::None;
    const QStringView name(functionCatalogue()[static_cast<std::size_t>(function)].name);
    for (const auto& k : known)
        if (name == QStringView(k.name))
            return k.f;
    return NumericFunction::None;
}

namespace {

// Whether a program can run on plain doubles: follows the kinds on the stack
// (number or boolean) through every instruction and both ways of each IF.
void markNumeric(Program& p)
{
    // Simulates the stack on kinds only, 'n' number and 'b' boolean. atLabel keeps the kinds each
    // jump target must see, with one extra slot for the end. The compiler's jumps all point
    // forward, so a target's state is recorded before the single walk reaches it. Array mode, an
    // unhandled opcode or a mismatch leaves numeric false.
    const int size = static_cast<int>(p.code.size());
    std::vector<std::vector<char>> atLabel(static_cast<std::size_t>(size) + 1);
    std::vector<char> labelled(static_cast<std::size_t>(size) + 1, 0);
    std::vector<char> stack;
    bool reachable = true;
    auto jumpTo = [&](int target, const std::vector<char>& state) {
        const auto t = static_cast<std::size_t>(target);
        if (labelled[t] && atLabel[t] != state)
            return false;
        labelled[t] = 1;
        atLabel[t] = state;
        return true;
    };
    // Trace IF(1<2,3,4): the comparison leaves [b]; JumpIfFalse pops it and records [] for the
    // else label; 3 gives [n] and Jump records [n] for the end; the else label restarts at [], 4
    // gives [n], matching the end label.
    for (int pc = 0; pc <= size; ++pc) {
        const auto at = static_cast<std::size_t>(pc);
        // Falling through into a label must bring the same kinds as its jumps; after an
        // unconditional Jump the label's recorded state is taken as is.
        if (labelled[at]) {
            if (reachable && stack != atLabel[at])
                return;
            stack = atLabel[at];
            reachable = true;
        }
        if (pc == size)
            break;
        if (!reachable)
            return;
        const Instr& in = p.code[at];
        if (in.arrayMode)
            return;
        switch (in.op) {
        case OpCode::PushNumber:
            stack.push_back('n');
            break;
        case OpCode::LoadCell:
        case OpCode::PushRef: // a cell argument of MIN or MAX: it must hold a number
            if (!p.areas[static_cast<std::size_t>(in.a)].isCell())
                return;
            stack.push_back('n');
            break;
        case OpCode::Call:
            // Only a numeric function with at least one argument, all on the stack, qualifies; its
            // arguments are popped and one number pushed.
            if (numericFunction(in.a) == NumericFunction::None || static_cast<int>(stack.size()) < in.b || in.b < 1)
                return;
            stack.resize(stack.size() - static_cast<std::size_t>(in.b));
            stack.push_back('n');
            break;
        case OpCode::Neg:
        case OpCode::Percent:
        case OpCode::AddCell:
        case OpCode::SubCell:
        case OpCode::MulCell:
        case OpCode::DivCell:
            if (stack.empty())
                return;
            stack.back() = 'n';
            break;
        case OpCode::Add:
        case OpCode::Sub:
        case OpCode::Mul:
        case OpCode::Div:
        case OpCode::Lt:
        case OpCode::Le:
        case OpCode::Eq:
        case OpCode::Ge:
        case OpCode::Gt:
        case OpCode::Ne: {
            if (stack.size() < 2)
                return;
            const bool comparison = in.op >= OpCode::Lt && in.op <= OpCode::Ne;
            // Excel orders booleans after numbers: no plain comparison then.
            if (comparison && (stack.back() == 'b' || stack[stack.size() - 2] == 'b'))
                return;
            stack.pop_back();
            stack.back() = comparison ? 'b' : 'n';
            break;
        }
        case OpCode::JumpIfFalse:
            if (stack.empty())
                return;
            stack.pop_back();
            if (!jumpTo(in.a, stack))
                return;
            break;
        case OpCode::Jump:
            if (!jumpTo(in.a, stack))
                return;
            reachable = false;
            break;
        default:
            return;
        }
    }
    // The program must leave exactly one value; numericBoolean tells that it is a comparison
    // result.
    if (stack.size() != 1)
        return;
    p.numeric = true;
    p.numericBoolean = stack.back() == 'b';
}

} // namespace

Program compileFormula(const formula::Node& tree, const Workbook& book, int sheet)
{
    Program p = Compiler(book, sheet).run(tree);
    markNumeric(p);
    return p;
}

} // namespace sheet::calc
