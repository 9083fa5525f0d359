#pragma once

#include "platform/sheet/calc/EvalContext.h"
#include "platform/sheet/formula/Ast.h"

#include <QStringView>

#include <span>

namespace sheet::calc {

// Every function has this one signature: its arguments (values, references,
// arrays or omitted ones, as its parameter classes ask) and the context of
// the formula's cell. Errors are returned as error values, never thrown.
using FunctionImpl = Operand (*)(Args args, EvalContext& ctx);

// One row of the catalogue of built-in functions.
//
// `params` gives the class of each parameter, the last one repeating:
//   'V' a value (references are reduced to one cell by implicit intersection),
//   'R' a reference or any value (ranges stay ranges),
//   'A' an array (ranges stay ranges; operators inside work element by element).
struct FunctionSpec {
    const char16_t* name;
    int minArgs;
    int maxArgs;
    const char* params;
    FunctionImpl impl;
    bool returnsReference = false; // may give a reference (INDEX, CHOOSE)
    bool isVolatile = false;       // gives a new result without new input (TODAY)
};

// The catalogue; a function's index in it is stable for the process.
std::span<const FunctionSpec> functionCatalogue();
// Index into the catalogue of a name (any case); -1 when unknown.
int findFunction(QStringView name);
int findFunction(const QString& name);
// The class of argument `index` of a function.
char parameterClass(const FunctionSpec& spec, int index);

// Throws formula::FormulaError when a known function in the tree gets fewer
// or more arguments than it takes. Unknown functions pass (they give #NAME?).
void checkArguments(const formula::Node& tree);

} // namespace sheet::calc
