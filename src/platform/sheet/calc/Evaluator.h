#pragma once

#include "platform/sheet/calc/EvalContext.h"
#include "platform/sheet/calc/FunctionTable.h"
#include "platform/sheet/calc/Program.h"

#include <span>
#include <vector>

namespace sheet::calc {

// Runs compiled formulas whose cell links (Program::links) are set. Keeps
// its stack and scratch space between calls, so evaluating a numeric formula
// allocates nothing. Single-threaded; the cell grid must outlive it.
class Evaluator {
public:
    explicit Evaluator(const CellGrid& book);

    // The formula's result, in the cell (sheet, col, row): a reference is
    // reduced to one value, an array to its first element, and an empty
    // result becomes 0, as Excel shows "=A1" of a blank A1.
    Value evaluate(const Program& program, int sheet, int col, int row);

    // A numeric program (Program::numeric) on plain doubles; false when a
    // cell it reads holds anything but a number or nothing, or a step has no
    // finite number: evaluate() then gives the right value or error.
    bool runNumeric(const Program& program, double& result);

private:
    void binary(const Instr& in, Operand& a, const Operand& b);
    void unary(const Instr& in, Operand& a);
    void referenceOperator(OpCode op, Operand& a, const Operand& b);
    Operand elementwise(const Instr& in, const Operand& a, const Operand* b);

    const CellGrid& book_;
    std::vector<Operand> stack_;
    std::vector<double> numbers_;
    std::vector<Matrix> arrays_;
    std::vector<std::vector<Area>> refLists_;
    EvalContext ctx_;
    std::span<const FunctionSpec> functions_;
};

} // namespace sheet::calc
