#pragma once

#include "platform/sheet/formula/Ast.h"

#include <QString>

namespace sheet {

// A name for a formula, usable in any formula of the workbook ("Prices" for
// Лист1!$A$1:$B$20). Names match without regard to case.
struct DefinedName {
    QString name;
    formula::Node formula;
    int scopeSheet = -1;   // -1: the whole workbook; otherwise the sheet index it is local to
    bool hidden = false;   // kept for the file
    bool builtIn = false;  // an Excel built-in name such as Print_Area (kept for the file)
};

} // namespace sheet
