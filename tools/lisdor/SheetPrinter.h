#pragma once

#include <QRectF>

#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace lisdor {

class Document;

// Prints a sheet on paper or into a PDF: its print area (the used area when
// it has none), scaled down to the width of the page when it is wider (never
// enlarged), on as many pages as its rows need; a page breaks between rows,
// never through one. The rows the sheet repeats as titles head every page,
// and its header and footer are printed with their page numbers. Hidden
// rows and columns are left out, as on screen; grid lines are not printed.
// The device's page layout is the caller's (see Document::pageSetup).
// Returns the number of pages; 0 when nothing could be printed.
int printSheet(const Document& document, int sheet, QPagedPaintDevice& device);

// The same onto any painter: `paper` is the printable rectangle in device
// units at `dpi`; `nextPage` is called between pages (and may repaint the
// painter's device, e.g. a new image per page).
int paintPages(const Document& document, int sheet, QPainter& painter, QRectF paper, double dpi,
               const std::function<void()>& nextPage);

} // namespace lisdor
