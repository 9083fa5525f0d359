#pragma once

#include "platform/sheet/formula/Ast.h"

namespace sheet::calc {

// Throws formula::FormulaError when a known function in the tree gets fewer
// or more arguments than it takes. Unknown functions pass (they give #NAME?).
void checkArguments(const formula::Node& tree);

} // namespace sheet::calc
