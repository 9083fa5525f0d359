#pragma once

#include "platform/sheet/model/Workbook.h"

#include <QString>

#include <vector>

namespace bench {

// A workbook of the calculation workbook's size and shape: nine chapter
// blocks of 33 rows on the first sheet, each with a quantity, a base price
// looked up by the quantity in a 20-row price table on the second sheet and
// interpolated, 15 factor cells (five read through formulas), the factors'
// product and the rounded cost; 126 formulas. Precision as displayed is on.
void buildEstimateWorkbook(sheet::Workbook& book);

// The A1 references of the 20 factor cells a click cycle writes.
std::vector<QString> clickedCells();

// The 0-based row of chapter ch's cost, in column F (index 5).
int costRow(int ch);

inline constexpr int kChapters = 9;

} // namespace bench
