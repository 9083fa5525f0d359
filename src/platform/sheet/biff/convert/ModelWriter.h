#pragma once

#include "platform/sheet/biff/book/BiffBook.h"
#include "platform/sheet/biff/convert/ModelReader.h"
#include "platform/sheet/model/Workbook.h"

#include <vector>

namespace sheet::biff {

// Makes the book to write from a workbook and the book it was read from
// (empty for a new workbook). What the workbook holds replaces the source's
// cells, rows, columns, views, options and sheet names; everything else of
// the source (fonts, cell formats, merged cells, page setup, drawings, other
// sheets, other streams) stays as it was. Formulas the workbook did not
// change keep their stored tokens. Throws BiffError (Unsupported) for a
// formula the file cannot hold.
class ModelWriter {
public:
    // `bookOf`: the source sheet index of each workbook sheet, as read.
    // `formulas`: what the reader made of the source's formulas, if known.
    static BiffBook write(const Workbook& workbook, const BiffBook& source, const std::vector<int>& bookOf,
                          const ReadFormulas* formulas = nullptr);
};

} // namespace sheet::biff
