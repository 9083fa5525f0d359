#pragma once

#include "platform/sheet/biff/ptg/Ptg.h"
#include "platform/sheet/biff/record/FormulaBytes.h"

namespace sheet::biff {

// Token bytes to token list and back; encode(decode(b)) == b.
// decode throws BiffError (Damaged) for bytes that are no valid token stream.
PtgList decodeFormula(const FormulaBytes& bytes);
// The same into `out`, reusing its storage (for readers of many formulas).
void decodeFormula(const FormulaBytes& bytes, PtgList& out);
FormulaBytes encodeFormula(const PtgList& tokens);

// The stored size of one token (without its extra data).
qsizetype ptgSize(const Ptg& p);

} // namespace sheet::biff

namespace sheet::biff {

// The tokens of a shared formula as used by the cell at (row, col): its
// relative tokens (RefN, AreaN) become plain references to cells.
PtgList sharedToCell(const PtgList& shared, int row, int col);

} // namespace sheet::biff
