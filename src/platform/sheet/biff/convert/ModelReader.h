#pragma once

#include "platform/sheet/biff/Diagnostics.h"
#include "platform/sheet/biff/book/BiffBook.h"
#include "platform/sheet/model/Workbook.h"

#include <unordered_map>
#include <vector>

namespace sheet::biff {

// Fills a workbook from a book read from a file: sheets, cells and their
// formulas, styles' number formats, rows, columns, views, names and options.
// Worksheets only: chart and macro sheets stay in the book.
//
// A formula the engine cannot hold (an array formula, a reference into
// another workbook) becomes its saved value; the writer puts the formula
// back as long as the cell keeps that value.
// The formulas a book's cells were read into, per book sheet: cell key ->
// Cell::formulaSerial(). The writer keeps the stored tokens of a formula
// still there without decoding them again.
using ReadFormulas = std::vector<std::unordered_map<uint32_t, std::uint64_t>>;

class ModelReader {
public:
    // Returns the book's sheet index of each workbook sheet; fills `formulas` when given.
    static std::vector<int> read(const BiffBook& book, Workbook& workbook, Diagnostics& diagnostics,
                                 ReadFormulas* formulas = nullptr);
};

} // namespace sheet::biff
