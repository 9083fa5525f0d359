#pragma once

#include "platform/sheet/model/CellAddress.h"

#include <QPointF>

class QPainter;

namespace lisdor {

class Document;

// Paints the cells of a sheet as a spreadsheet shows them: fills, grid
// lines, borders, and each value through its number format with its font,
// alignment and wrapping; merged areas as one cell; text running over empty
// neighbours; numbers too wide for their column as "###". One painter for
// the screen, the printer and PDF.
class SheetPainter {
public:
    SheetPainter(const Document& document, int sheet);

    // Paints `cells` with the top left corner of its first cell at `origin`,
    // `scale` device units per pixel of the sheet. Hidden rows and columns
    // take no room.
    void paint(QPainter& painter, sheet::CellRange cells, QPointF origin, double scale, bool grid) const;

private:
    const Document& document_;
    int sheet_;
};

} // namespace lisdor
