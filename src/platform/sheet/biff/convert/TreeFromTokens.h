#pragma once

#include "platform/sheet/biff/convert/FormulaContext.h"
#include "platform/sheet/biff/ptg/Ptg.h"
#include "platform/sheet/formula/Ast.h"

namespace sheet::biff {

// The formula tree of a token list of the cell at (row, col). Throws
// BiffError (Unsupported) for what the tree cannot hold: shared and table
// formula pointers, references into other workbooks, unknown functions;
// (Damaged) for tokens that do not form one expression.
formula::Node treeFromTokens(const PtgList& tokens, const FormulaContext& context, int row, int col);

} // namespace sheet::biff
