#pragma once

#include "platform/sheet/biff/convert/FormulaContext.h"
#include "platform/sheet/biff/ptg/Ptg.h"
#include "platform/sheet/biff/record/FormulaBytes.h"
#include "platform/sheet/formula/Ast.h"

namespace sheet::biff {

// The formula tree of a stored formula of the cell at (row, col), read
// straight from its bytes. Throws BiffError: first the error decodeFormula
// throws for bytes that are no valid token stream; then (Unsupported) for
// what the tree cannot hold: shared and table formula pointers, references
// into other workbooks, unknown functions; (Damaged) for tokens that do not
// form one expression.
formula::Node treeFromFormula(const FormulaBytes& bytes, const FormulaContext& context, int row, int col);

// The same for a token list.
formula::Node treeFromTokens(const PtgList& tokens, const FormulaContext& context, int row, int col);

} // namespace sheet::biff
