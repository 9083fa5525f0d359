#pragma once

#include "platform/sheet/calc/Program.h"
#include "platform/sheet/formula/Ast.h"

namespace sheet {
class Workbook;
}

namespace sheet::calc {

// Turns a formula tree into a program for the evaluator, resolving sheet
// names, defined names and functions against the workbook as it is now.
// Never throws: what cannot be resolved compiles to its error value (#REF!
// for a missing sheet or a reference outside the sheet, #NAME? for an
// unknown name or function, #VALUE! for a wrong number of arguments).
// Nothing is computed in advance: a constant expression is evaluated each
// time, in the rounding direction then in force.
Program compileFormula(const formula::Node& tree, const Workbook& book, int sheet);

// The numeric form of a function of the catalogue, if it has one.
NumericFunction numericFunction(int function);

} // namespace sheet::calc
