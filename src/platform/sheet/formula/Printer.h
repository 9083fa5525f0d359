#pragma once

#include "platform/sheet/formula/Ast.h"
#include "platform/sheet/formula/Notation.h"

#include <QString>

namespace sheet::formula {

// Writes a tree as formula text, without the leading "=". Parentheses appear
// only where the tree has Paren nodes, so a parsed text prints back the same
// up to blanks, letter case and the spelling of numbers. Numbers are written
// with the fewest digits that read back to the same double ("0.1", "1E+20").
// Sheet names are quoted when they need it.
QString printFormula(const Node& node, Notation notation = Notation::Invariant);

} // namespace sheet::formula
