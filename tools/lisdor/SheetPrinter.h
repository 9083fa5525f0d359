#pragma once

class QPagedPaintDevice;

namespace lisdor {

class Document;

// Prints the used area of a sheet on paper or into a PDF, scaled down to the
// width of the page when it is wider (never enlarged), on as many pages as
// its rows need; a page breaks between rows, never through one. Hidden rows
// and columns are left out, as on screen; grid lines are not printed.
// Returns the number of pages.
int printSheet(const Document& document, int sheet, QPagedPaintDevice& device);

} // namespace lisdor
