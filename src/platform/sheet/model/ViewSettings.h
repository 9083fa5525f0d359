#pragma once

#include "platform/sheet/model/CellAddress.h"

#include <vector>

namespace sheet {

// How a sheet is shown when the file is opened (BIFF8 WINDOW2, PANE and
// SELECTION). The engine stores these values and never interprets them.
struct ViewSettings {
    CellAddress activeCell;             // the cell with the cursor
    std::vector<CellRange> selection;   // the selected areas; empty: just the active cell
    CellRange currentRange;             // the range the active cell belongs to
    int firstVisibleRow = 0;            // top row of the sheet window
    int firstVisibleCol = 0;            // left column of the sheet window
    int paneFirstVisibleRow = 0;        // top row of the (lower right) pane
    int paneFirstVisibleCol = 0;        // left column of the (lower right) pane
    int splitRow = 0;                   // rows above a split or freeze; 0: none
    int splitCol = 0;                   // columns left of a split or freeze; 0: none
    bool frozen = false;                // the split is a freeze

    bool operator==(const ViewSettings&) const = default;
};

} // namespace sheet
