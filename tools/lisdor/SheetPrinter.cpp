#include "SheetPrinter.h"

#include "Document.h"
#include "SheetPainter.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace lisdor {

int printSheet(const Document& document, int sheet, QPagedPaintDevice& device)
{
    if (!document.isLoaded() || sheet < 0 || sheet >= document.sheetCount())
        return 0;
    const SheetLayout& layout = document.layout(sheet);
    const auto used = layout.usedArea();
    if (!used)
        return 0;
    const sheet::CellRange area = layout.expandToMerges({{0, 0}, used->last});
    const double dpi = device.logicalDpiX();
    const QRectF page = device.pageLayout().paintRectPixels(int(dpi));
    const double unit = dpi / 96.0;
    const double width = layout.columnX(area.last.col + 1) - layout.columnX(area.first.col);
    const double scale = unit * std::min(1.0, page.width() / std::max(1.0, width * unit));

    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    const SheetPainter sheetPainter(document, sheet);
    int pages = 0;
    for (int first = area.first.row; first <= area.last.row;) {
        int last = first;
        double height = layout.rowHeight(first) * scale;
        while (last < area.last.row && height + layout.rowHeight(last + 1) * scale <= page.height())
            height += layout.rowHeight(++last) * scale;
        if (pages > 0)
            device.newPage();
        sheetPainter.paint(painter, {{area.first.col, first}, {area.last.col, last}}, QPointF(0, 0), scale, false);
        ++pages;
        first = last + 1;
        // Skip the hidden rows that would start the next page.
        while (first <= area.last.row && layout.isRowHidden(first))
            ++first;
    }
    painter.end();
    return pages;
}

} // namespace lisdor
