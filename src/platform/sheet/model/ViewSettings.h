#pragma once

#include "platform/sheet/model/CellAddress.h"

#include <vector>

namespace sheet {

// How a sheet is shown when the file is opened (BIFF8 WINDOW2, PANE and
// SELECTION). The engine stores these values and never interprets them; a
// workbook read from a file writes them back into the records they came
// from, unchanged records byte for byte.
struct ViewSettings {
    CellAddress activeCell;             // the cell with the cursor
    std::vector<CellRange> selection;   // the selected areas; empty: just the active cell
    CellRange currentRange;             // the range the active cell belongs to
    int firstVisibleRow = 0;            // top row of the sheet window
    int firstVisibleCol = 0;            // left column of the sheet window
    // Top row and left column of the (lower right) pane. Without a split
    // the window is the only pane: the file keeps firstVisibleRow/Col, and
    // a sheet read back shows them here too.
    int paneFirstVisibleRow = 0;
    int paneFirstVisibleCol = 0;
    int splitRow = 0;                   // rows above a split or freeze; 0: none
    int splitCol = 0;                   // columns left of a split or freeze; 0: none
    bool frozen = false;                // the split is a freeze

    bool operator==(const ViewSettings&) const = default;
};

} // namespace sheet
