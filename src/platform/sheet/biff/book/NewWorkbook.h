#pragma once

#include "platform/sheet/biff/book/BiffBook.h"

namespace sheet::biff {

// The records of a workbook made from scratch: what Excel and LibreOffice
// need to open it (one font, the standard cell formats and styles, a
// window), with the given sheets.
class NewWorkbook {
public:
    // A copy of `book` with minimal globals, and minimal records around the
    // cell table of each sheet that has none of its own.
    static BiffBook globalsFor(const BiffBook& book);
    // The records of a new worksheet around its (empty) cell table.
    static void initSheet(BiffSheet& sheet, bool first);
};

} // namespace sheet::biff
