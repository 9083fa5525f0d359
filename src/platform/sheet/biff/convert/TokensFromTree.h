#pragma once

#include "platform/sheet/biff/convert/FormulaContext.h"
#include "platform/sheet/biff/ptg/Ptg.h"
#include "platform/sheet/formula/Ast.h"

namespace sheet::biff {

// What a formula is for: its tokens' classes follow from it.
enum class FormulaUse { Cell, Name };

// The token list of a formula tree, with the operand classes Excel expects
// (values for operators and value parameters, references for reference
// parameters), the jump attributes of IF and the volatile mark of volatile
// functions. New 3-D references add EXTERNSHEET entries to the context's
// table. Throws BiffError (Unsupported) for a tree the file cannot hold: an
// unknown function or name, a text constant over 255 characters.
PtgList tokensFromTree(const formula::Node& tree, FormulaContext& context, FormulaUse use = FormulaUse::Cell);

} // namespace sheet::biff
