#pragma once

#include "platform/sheet/model/Value.h"

#include <cstdint>
#include <vector>

namespace sheet::calc {

// A rectangle of cells on one sheet or on a run of sheets (3-D), resolved to
// sheet indices. Coordinates are inside the sheet limits.
struct Area {
    std::int32_t sheet = 0;
    std::int32_t lastSheet = 0;
    std::int32_t row = 0;
    std::int32_t col = 0;
    std::int32_t lastRow = 0;
    std::int32_t lastCol = 0;

    bool isCell() const { return row == lastRow && col == lastCol && sheet == lastSheet; }
    bool operator==(const Area&) const = default;
};

enum class OpCode : std::uint8_t {
    PushNumber,  // numbers[a]
    PushConst,   // constants[a] (text, boolean, error)
    PushMissing, // an omitted argument
    PushArray,   // arrays[a]
    LoadCell,    // the value of areas[a] (one cell)
    PushRef,     // areas[a] as a reference
    Deref,       // a reference on top becomes a value (implicit intersection)
    Neg,
    Percent,
    Add,
    Sub,
    Mul,
    Div,
    AddCell, // the four with the right operand read from the cell areas[a]
    SubCell,
    MulCell,
    DivCell,
    Pow,
    Concat,
    Lt,
    Le,
    Eq,
    Ge,
    Gt,
    Ne,
    Range,
    Intersect,
    Union,
    Call,        // function a with b arguments
    JumpIfFalse, // pops a condition; to a when false, to b (the end) on an error it leaves on the stack
    Jump,        // to a
    JumpIfNotError, // to a when the top is not an error, else pops it
};

// The form of Add, Sub, Mul and Div that reads its right operand from a
// cell, and back; other operators stay as they are.
inline OpCode cellForm(OpCode op)
{
    return op >= OpCode::Add && op <= OpCode::Div
        ? static_cast<OpCode>(static_cast<int>(op) - static_cast<int>(OpCode::Add) + static_cast<int>(OpCode::AddCell))
        : op;
}

inline OpCode plainForm(OpCode op)
{
    return op >= OpCode::AddCell && op <= OpCode::DivCell
        ? static_cast<OpCode>(static_cast<int>(op) - static_cast<int>(OpCode::AddCell) + static_cast<int>(OpCode::Add))
        : op;
}

struct Instr {
    OpCode op;
    bool arrayMode = false; // operators work element by element on arrays and ranges
    std::int32_t a = 0;
    std::int32_t b = 0;
};

// A matrix of constants, row by row.
struct Matrix {
    int rows = 0;
    int cols = 0;
    std::vector<Value> values;

    const Value& at(int r, int c) const { return values[static_cast<std::size_t>(r) * cols + c]; }
};

// One step of a numeric program (Program::numericCode), with its operand
// resolved: the cell's value, the constant, or the step to jump to.
// The functions a numeric program may call (on numbers only).
enum class NumericFunction : std::uint8_t { None, Min, Max, Round, RoundUp, RoundDown };

struct NumericStep {
    OpCode op;
    NumericFunction function = NumericFunction::None; // Call: which, with `target` arguments
    // Comparisons only: the right operand is `number` rather than the
    // stack's top, and the result jumps to `target` when false rather than
    // being pushed (a fused "IF(x > 0, ...").
    bool constantRight = false;
    bool jumpIfFalse = false;
    std::int32_t target = 0;
    const Value* cell = nullptr;
    double number = 0.0;
};

// A compiled formula: instructions for a stack machine with their constant
// pools, and every area it reads (the static dependencies).
struct Program {
    std::vector<Instr> code;
    std::vector<double> numbers;
    std::vector<Value> constants;
    std::vector<Matrix> arrays;
    std::vector<Area> areas;
    // For each area that is one cell, where its value lives (the recalculation
    // links these while the sheets' storage keeps its shape); null otherwise.
    std::vector<const Value*> links;
    int maxStack = 0; // the deepest the stack gets
    bool isVolatile = false;
    // Only numbers, cells, arithmetic, comparisons, IF and the functions of
    // NumericFunction: the evaluator may run it on plain doubles while every
    // cell it reads holds a number (or nothing, where that counts as 0). `numericBoolean`: the result is a comparison's (TRUE/FALSE).
    bool numeric = false;
    bool numericBoolean = false;
    // The numeric program with its cells linked (built with the links).
    std::vector<NumericStep> numericCode;

    void clear() { *this = Program{}; }
};

} // namespace sheet::calc
