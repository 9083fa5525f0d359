#pragma once

#include "platform/sheet/biff/Diagnostics.h"
#include "platform/sheet/biff/book/BiffBook.h"
#include "platform/sheet/model/Workbook.h"

#include <vector>

namespace sheet::biff {

// Fills a workbook from a book read from a file: sheets, cells and their
// formulas, styles' number formats, rows, columns, views, names and options.
// Worksheets only: chart and macro sheets stay in the book.
//
// A formula the engine cannot hold (an array formula, a reference into
// another workbook) becomes its saved value; the writer puts the formula
// back as long as the cell keeps that value.
class ModelReader {
public:
    // Returns the book's sheet index of each workbook sheet.
    static std::vector<int> read(const BiffBook& book, Workbook& workbook, Diagnostics& diagnostics);
};

} // namespace sheet::biff
