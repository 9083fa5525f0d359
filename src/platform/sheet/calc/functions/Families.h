#pragma once

#include "platform/sheet/calc/FunctionTable.h"

#include <span>

namespace sheet::calc {

// The catalogue rows of each family of functions, kept beside their code.
std::span<const FunctionSpec> aggregateFunctions();   // SUM, PRODUCT, MIN, MAX, AVERAGE, COUNT, COUNTA, SUMPRODUCT
std::span<const FunctionSpec> conditionalFunctions(); // COUNTIF, SUMIF
std::span<const FunctionSpec> logicalFunctions();     // IF, IFERROR, AND, OR, NOT
std::span<const FunctionSpec> infoFunctions();        // ISBLANK, ISNUMBER, ISTEXT, ISERROR
std::span<const FunctionSpec> mathFunctions();        // ROUND ... FLOOR
std::span<const FunctionSpec> lookupFunctions();      // VLOOKUP, HLOOKUP, LOOKUP, INDEX, MATCH, CHOOSE
std::span<const FunctionSpec> textFunctions();        // CONCATENATE ... REPT
std::span<const FunctionSpec> dateFunctions();        // DATE, TODAY, YEAR, MONTH, DAY

} // namespace sheet::calc
