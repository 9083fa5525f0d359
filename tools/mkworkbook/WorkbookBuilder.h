#pragma once

#include "WorkbookSource.h"

namespace sheet {
class Workbook;
}

namespace mkworkbook {

// Puts a described workbook into the engine's model: its sheets with their
// column widths, every cell with its number format, and the results of its
// formulas (one recalculation), so that the written file shows the figures
// before any program recalculates it. Whatever the workbook held before is
// cleared. Throws DescriptionError, naming the description's file and line,
// for a cell the engine refuses (a formula it cannot read, a cell outside the
// sheet).
void buildWorkbook(const WorkbookSource& source, sheet::Workbook& workbook);

} // namespace mkworkbook
