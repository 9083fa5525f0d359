#pragma once

#include "platform/sheet/biff/ptg/Ptg.h"

#include <QString>

namespace sheet::biff {

// What the printer needs to know of the workbook: names of the sheets and
// defined names that tokens refer to by number.
class FormulaNames {
public:
    virtual ~FormulaNames() = default;
    // The sheet prefix ("Sheet2", "'My sheet'", "Sheet1:Sheet3", "[1]Ext") of an EXTERNSHEET entry.
    virtual QString sheetRef(uint16_t index) const = 0;
    // A defined name by its 1-based number.
    virtual QString definedName(int index) const = 0;
    // An external or add-in name of an EXTERNSHEET entry by its 1-based number.
    virtual QString externalName(uint16_t sheetRef, int index) const = 0;
};

// Prints a token list as formula text in A1 notation, without the leading
// "=". `row` and `col` are the cell the formula belongs to (for the relative
// tokens of shared formulas and names). Throws BiffError (Damaged) when the
// tokens do not form one expression.
QString formulaText(const PtgList& tokens, const FormulaNames& names, int row = 0, int col = 0);

// "A1", "$B$7" ...
QString cellText(int row, int col, bool rowRelative, bool colRelative);
QString columnLetters(int col);

} // namespace sheet::biff
