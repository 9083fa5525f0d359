#pragma once

#include "platform/sheet/biff/convert/SheetRefTable.h"

#include <QStringList>

#include <functional>

namespace sheet::biff {

// What formulas of one book refer to by number: sheets (in BOUNDSHEET
// order, through the EXTERNSHEET table), defined names (1-based, in NAME
// order) and the external names of each EXTERNSHEET entry's book.
struct FormulaContext {
    SheetRefTable& sheetRefs;
    QStringList sheetNames;
    QStringList definedNames;
    // NameX tokens: the names of a SUPBOOK, reached through an EXTERNSHEET entry.
    std::function<QString(uint16_t sheetRef, int index)> externalName;
    // Names of future functions ("_xlfn.IFERROR") that new formulas call and
    // that were appended to definedNames: the writer adds their NAME records.
    QStringList addedFunctionNames = {};
};

} // namespace sheet::biff
