#pragma once

#include "platform/sheet/formula/Ast.h"
#include "platform/sheet/formula/Notation.h"

#include <QString>

namespace sheet::formula {

// Reads a formula text into a tree. A leading "=" is optional. Blanks between
// tokens are allowed; a blank between two references is the intersection
// operator. Operator precedence is Excel's, from the tightest:
//   ":"  " "  ","  (reference operators)
//   unary - and +,  %,  ^,  * /,  + -,  &,  = <> < <= > >=
// with all binary operators left-associative (2^3^2 is 64, -2^2 is 4).
//
// Cell references follow Excel 97 syntax (columns A..IV, rows 1..65536);
// texts that look like references beyond those limits (up to column XFD and
// row 1048576) are read as references and evaluate to #REF!. Sheet names may
// be quoted ('Мой лист'!A1, with '' for a quote). Identifiers that are not
// references, TRUE/FALSE or functions are defined names.
//
// Nesting deeper than maxDepth() and texts longer than maxLength() are
// refused. Throws FormulaError, with the position, for any text that does not
// parse.
Node parseFormula(const QString& text, Notation notation = Notation::Invariant);

int maxDepth();    // 200 levels of parentheses, calls and operators
int maxLength();   // 8192 characters

} // namespace sheet::formula
