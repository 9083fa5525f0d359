/*
 * Turns a numeric program's instructions into a compact list of steps over doubles, and runs that
 * list. buildNumericCode copies each instruction into a NumericStep with its constant, cell link
 * or function resolved. It then folds a constant into the comparison that follows it and a
 * JumpIfFalse into the comparison before it, and renumbers jump targets from instruction indices
 * to step indices. runNumericCode executes the steps on a stack of doubles and returns false at
 * anything it does not handle, leaving the general evaluator to produce the result. Because the
 * steps hold copied cell pointers and renumbered targets, they match only the code they were built
 * from.
 */
#include "platform/sheet/calc/NumericCode.h"

#include "platform/sheet/calc/Coercion.h"
#include "platform/sheet/calc/Compiler.h"
#include "platform/sheet/calc/DecimalRounding.h"
#include "platform/sheet/calc/Operators.h"

#include <algorithm>
#include <cmath>

namespace sheet::calc {

namespace {

// This test relies on the six comparison opcodes lying contiguously from Lt to Ne.
bool isComparison(OpCode op)
{
    return op >= OpCode::Lt && op <= OpCode::Ne;
}

// A cell counts only while it holds a number or nothing.
bool cellNumber(const NumericStep& s, double& out)
{
    // An empty cell reads as 0. Text, booleans and errors return false.
    const Value& v = *s.cell;
    if (v.isNumber()) {
        out = v.number();
        return true;
    }
    out = 0.0;
    return v.isEmpty();
}

} // namespace

void buildNumericCode(Program& p)
{
    // Cleared first so that a program that is not numeric keeps no stale steps.
    p.numericCode.clear();
    if (!p.numeric)
        return;
    const std::size_t size = p.code.size();
    // newIndex maps each instruction to its step index, and the extra entry at size lets a jump to
    // the end of the code be mapped. isTarget marks instructions that some jump lands on; these
    // are never folded away, since the jump needs a step that starts there.
    std::vector<int> newIndex(size + 1, 0);
    std::vector<char> isTarget(size + 1, 0);
    for (const Instr& j : p.code)
        if (j.op == OpCode::JumpIfFalse || j.op == OpCode::Jump)
            isTarget[static_cast<std::size_t>(j.a)] = 1;
    for (std::size_t i = 0; i < size; ++i) {
        newIndex[i] = static_cast<int>(p.numericCode.size());
        const Instr& in = p.code[i];
        const bool jumpTarget = isTarget[i] != 0;
        NumericStep step{in.op};
        // target holds in.a by default, but only the targets of jumps are renumbered at the end.
        step.target = in.a;
        if (in.op == OpCode::PushNumber)
            step.number = p.numbers[static_cast<std::size_t>(in.a)];
        else if (in.op == OpCode::LoadCell || in.op == OpCode::PushRef
                 || (in.op >= OpCode::AddCell && in.op <= OpCode::DivCell))
            step.cell = p.links[static_cast<std::size_t>(in.a)];
        else if (in.op == OpCode::Call) {
            // For a call, target holds the argument count rather than a jump target.
            step.function = numericFunction(in.a);
            step.target = in.b;
        }
        // A comparison right after the constant it compares with takes it in.
        if (isComparison(in.op) && !jumpTarget && !p.numericCode.empty()
            && p.numericCode.back().op == OpCode::PushNumber && !isTarget[i - 1]) {
            // The preceding push step is removed and its value kept inside the comparison. For
            // example, LoadCell, PushNumber 5, Gt becomes LoadCell, Gt with the constant 5.
            // newIndex[i] is reset because the removal shortened the list.
            step.constantRight = true;
            step.number = p.numericCode.back().number;
            p.numericCode.pop_back();
            newIndex[i] = static_cast<int>(p.numericCode.size());
        }
        // A jump on a comparison's result joins the comparison.
        if (in.op == OpCode::JumpIfFalse && !jumpTarget && !p.numericCode.empty()
            && isComparison(p.numericCode.back().op) && !p.numericCode.back().jumpIfFalse) {
            // The comparison step takes over the jump, so the JumpIfFalse produces no step of its
            // own. The jumpIfFalse check stops a second jump from joining the same comparison.
            NumericStep& previous = p.numericCode.back();
            previous.jumpIfFalse = true;
            previous.target = in.a;
            newIndex[i] = static_cast<int>(p.numericCode.size());
            continue;
        }
        p.numericCode.push_back(step);
    }
    // A jump to the end of the code maps to one past the last step.
    newIndex[size] = static_cast<int>(p.numericCode.size());
    // Only jumps and comparisons that absorbed a jump carry targets. A call's target is its
    // argument count and is left as it is.
    for (NumericStep& s : p.numericCode)
        if (s.op == OpCode::Jump || s.op == OpCode::JumpIfFalse || s.jumpIfFalse)
            s.target = newIndex[static_cast<std::size_t>(s.target)];
}

bool runNumericCode(const Program& program, std::vector<double>& stack, double& result)
{
    // Sized like the general stack, with one slot beyond maxStack.
    if (stack.size() < static_cast<std::size_t>(program.maxStack) + 1)
        stack.resize(static_cast<std::size_t>(program.maxStack) + 1);
    double* const bottom = stack.data();
    // top starts one below bottom, so the first push writes to bottom.
    double* top = bottom - 1; // the topmost entry
    const NumericStep* const code = program.numericCode.data();
    const NumericStep* const end = code + program.numericCode.size();
    for (const NumericStep* s = code; s != end; ++s) {
        switch (s->op) {
        case OpCode::PushNumber:
            *++top = s->number;
            break;
        case OpCode::LoadCell:
            if (!cellNumber(*s, *++top))
                return false;
            break;
        case OpCode::PushRef: // a cell that MIN or MAX reads: only a number counts
            if (!s->cell->isNumber())
                return false;
            *++top = s->cell->number();
            break;
        case OpCode::Call: {
            // The arguments are the top argc entries, and the result replaces the first of them.
            // For example, MIN over a stack ending 4, 1, 7 with argc 3 leaves a stack ending in 1.
            const int argc = s->target;
            double* args = top - argc + 1;
            double r = args[0];
            switch (s->function) {
            case NumericFunction::Min:
                for (int i = 1; i < argc; ++i)
                    r = std::min(r, args[i]);
                break;
            case NumericFunction::Max:
                for (int i = 1; i < argc; ++i)
                    r = std::max(r, args[i]);
                break;
            case NumericFunction::Round:
                // The rounding functions take their digit count from the second argument through
                // roundingDigits.
                r = roundDecimal(args[0], roundingDigits(args[1]), RoundingRule::HalfAwayFromZero);
                break;
            case NumericFunction::RoundUp:
                r = roundDecimal(args[0], roundingDigits(args[1]), RoundingRule::AwayFromZero);
                break;
            case NumericFunction::RoundDown:
                r = roundDecimal(args[0], roundingDigits(args[1]), RoundingRule::TowardZero);
                break;
            // A function with no numeric form sends the whole formula to the general path.
            case NumericFunction::None:
                return false;
            }
            top = args;
            *top = r;
            break;
        }
        case OpCode::Neg:
            *top = -*top;
            break;
        case OpCode::Percent:
            *top = *top / 100.0;
            break;
        case OpCode::Add:
            --top;
            *top = approxAdd(top[0], top[1]);
            break;
        case OpCode::Sub:
            --top;
            *top = approxSub(top[0], top[1]);
            break;
        case OpCode::Mul:
            --top;
            *top *= top[1];
            break;
        case OpCode::Div:
            --top;
            if (top[1] == 0.0)
                return false;
            *top /= top[1];
            break;
        case OpCode::MulCell: {
            const Value& v = *s->cell;
            // Unlike the other Cell forms, an empty cell makes this step fail, so the general path
            // computes the result.
            if (!v.isNumber())
                return false;
            *top *= v.number();
            break;
        }
        case OpCode::AddCell:
        case OpCode::SubCell:
        case OpCode::DivCell: {
            double y = 0;
            if (!cellNumber(*s, y))
                return false;
            if (s->op == OpCode::AddCell)
                *top = approxAdd(*top, y);
            else if (s->op == OpCode::SubCell)
                *top = approxSub(*top, y);
            else if (y == 0.0)
                return false;
            else
                *top /= y;
            break;
        }
        case OpCode::Lt:
        case OpCode::Le:
        case OpCode::Eq:
        case OpCode::Ge:
        case OpCode::Gt:
        case OpCode::Ne: {
            // A folded comparison uses its stored constant instead of popping a right operand.
            const double right = s->constantRight ? s->number : *top--;
            const bool holds = compareNumbers(s->op, *top, right);
            // A comparison with a joined jump also pops its left operand and jumps when the
            // comparison is false. Otherwise, 1.0 or 0.0 replaces the left operand.
            if (s->jumpIfFalse) {
                --top;
                if (!holds)
                    s = code + s->target - 1;
            } else {
                *top = holds ? 1.0 : 0.0;
            }
            break;
        }
        case OpCode::JumpIfFalse:
            // Pops the condition; only zero counts as false. Targets are minus one because the
            // loop's ++s lands exactly on the target.
            if (*top-- == 0.0)
                s = code + s->target - 1;
            break;
        case OpCode::Jump:
            s = code + s->target - 1;
            break;
        // Any opcode without a numeric form fails, and the general path takes over.
        default:
            return false;
        }
    }
    // Infinities and NaN take the general path, which gives #NUM!.
    result = *bottom;
    // The formula's value is the entry left in the bottom slot.
    return std::isfinite(result);
}

} // namespace sheet::calc
