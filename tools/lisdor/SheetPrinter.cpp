/*
 * Prints or paints one sheet as pages. paintPages finds the print area, or runs from the first
 * cell to the last used cell when there is none, and picks one scale for all pages so the area's
 * width fits the paper. paginate then cuts the rows into pages, and each page is painted through
 * SheetPainter, with the title rows above it when they repeat and the header and footer bands over
 * it. printSheet only opens a QPainter on a paged device and passes the device's newPage as the
 * callback that runs between pages.
 */
#include "SheetPrinter.h"

#include "Document.h"
#include "SheetPainter.h"

#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>

#include <vector>

namespace lisdor {
namespace {

// Size of the header and footer text in points. It becomes pixels at the device dpi, and each band
// is twice that pixel size tall.
constexpr double kHeaderPoints = 9;

// Rows first..last, both inclusive; titles says whether the repeated title rows are painted above
// them.
struct Page {
    int first;
    int last;
    bool titles;
};

// Rows split into pages of at most `height` device units.
std::vector<Page> paginate(const SheetLayout& layout, sheet::CellRange area, std::optional<std::pair<int, int>> titles,
                           double scale, double height)
{
    double titleHeight = 0;
    if (titles)
        titleHeight = (layout.rowY(titles->second + 1) - layout.rowY(titles->first)) * scale;
    std::vector<Page> pages;
    for (int first = area.first.row; first <= area.last.row;) {
        // Skips hidden rows at the top of a page, but never past the last row of the area, so
        // every pass still makes a page.
        while (first < area.last.row && layout.isRowHidden(first))
            ++first;
        // Titles repeat only on pages that begin below them, and only while they take less than
        // half the page. When a page begins at or above the last title row, the titles print there
        // as ordinary rows.
        const bool withTitles = titles && first > titles->second && titleHeight < height / 2;
        const double room = height - (withTitles ? titleHeight : 0);
        int last = first;
        // The first row is always placed, even when it is taller than the room, so every page
        // advances by at least one row and the loop ends.
        double used = layout.rowHeight(first) * scale;
        while (last < area.last.row && used + layout.rowHeight(last + 1) * scale <= room)
            used += layout.rowHeight(++last) * scale;
        pages.push_back({first, last, withTitles});
        first = last + 1;
    }
    return pages;
}

void paintBand(QPainter& painter, const QString& codes, const HeaderFields& fields, const QRectF& band)
{
    const HeaderText text = headerText(codes, fields);
    painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, text.left);
    painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, text.center);
    painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, text.right);
}

} // namespace

int printSheet(const Document& document, int sheet, QPagedPaintDevice& device)
{
    // Checked before begin() so that no painter is opened on the device for a document that can't
    // be printed.
    if (!document.isLoaded() || sheet < 0 || sheet >= document.sheetCount())
        return 0;
    const double dpi = device.logicalDpiX();
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    // The printable rectangle, measured in device pixels at the device's dpi, matches the units
    // paintPages works in.
    const int pages = paintPages(document, sheet, painter, device.pageLayout().paintRectPixels(int(dpi)), dpi,
                                 [&device] { device.newPage(); });
    painter.end();
    return pages;
}

int paintPages(const Document& document, int sheet, QPainter& painter, QRectF paper, double dpi,
               const std::function<void()>& nextPage)
{
    if (!document.isLoaded() || sheet < 0 || sheet >= document.sheetCount())
        return 0;
    const SheetLayout& layout = document.layout(sheet);
    const PageSetup setup = document.pageSetup(sheet);
    std::optional<sheet::CellRange> area = setup.area;
    if (!area && layout.usedArea())
        area = sheet::CellRange{{0, 0}, layout.usedArea()->last};
    // No print area and an empty sheet: nothing is printed.
    if (!area)
        return 0;
    *area = layout.expandToMerges(*area);

    QFont bandFont(QStringLiteral("Arial"));
    // For example, at 300 dpi: 9 * 300 / 72 = 37 pixels, so each band is 74 device units.
    bandFont.setPixelSize(std::max(1, int(kHeaderPoints * dpi / 72)));
    const double band = bandFont.pixelSize() * 2.0;
    const double top = setup.header.isEmpty() ? 0 : band;
    const double bottom = setup.footer.isEmpty() ? 0 : band;
    // Sheet pixels count 96 to the inch, so unit turns them into device units. The min with 1.0
    // only ever shrinks, and the max with 1.0 guards against a zero width. For example, a
    // 1000-pixel area at 300 dpi is 3125 units; on 2400-unit paper the scale is 3.125 * 0.768 =
    // 2.4.
    const double unit = dpi / 96.0;
    const double width = layout.columnX(area->last.col + 1) - layout.columnX(area->first.col);
    const double scale = unit * std::min(1.0, paper.width() / std::max(1.0, width * unit));
    const std::vector<Page> pages = paginate(layout, *area, setup.titleRows, scale, paper.height() - top - bottom);

    const SheetPainter sheetPainter(document, sheet);
    // Page number starting at 1, page count, sheet name and file name. These feed the header and
    // footer codes, and page goes up by one after each page.
    HeaderFields fields{1, int(pages.size()), document.workbook().sheet(sheet).name(),
                        QFileInfo(document.path()).fileName()};
    for (const Page& page : pages) {
        // Called before every page but the first, so the device never ends with a blank page.
        if (fields.page > 1)
            nextPage();
        double y = top;
        if (page.titles) {
            const sheet::CellRange titles{{area->first.col, setup.titleRows->first},
                                          {area->last.col, setup.titleRows->second}};
            sheetPainter.paint(painter, titles, QPointF(0, y), scale, false);
            // The page's own rows start just below the title rows, at their full scaled height.
            y += (layout.rowY(titles.last.row + 1) - layout.rowY(titles.first.row)) * scale;
        }
        sheetPainter.paint(painter, {{area->first.col, page.first}, {area->last.col, page.last}}, QPointF(0, y), scale,
                           false);
        // Font and pen are set again on each page, because sheet cells are painted in between. The
        // bands are drawn last, over the top and bottom of the paper.
        painter.setFont(bandFont);
        painter.setPen(Qt::black);
        if (top > 0)
            paintBand(painter, setup.header, fields, QRectF(0, 0, paper.width(), band));
        if (bottom > 0)
            paintBand(painter, setup.footer, fields, QRectF(0, paper.height() - band, paper.width(), band));
        ++fields.page;
    }
    return int(pages.size());
}

} // namespace lisdor
