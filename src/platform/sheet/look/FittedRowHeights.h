#pragma once

namespace sheet {
class Sheet;
namespace biff {
class XlsFile;
}
} // namespace sheet

namespace sheet::look {

// Gives every row whose texts need more room than the sheet's standard height
// that room as a height set by hand (the custom height of its ROW record):
// spreadsheet programs keep the row heights a file gives when they load it
// and do not fit them to wrapped texts, so without it they show and print
// such texts cut to one line. Measured as the viewer fits rows (SheetLayout),
// with the fonts, cell formats, column widths and merged areas of the file
// the sheet was read from (`file`, the sheet's index `sheetIndex`). Rows with
// a height set by hand keep theirs. Needs a GUI application: fonts are measured.
void WriteFittedRowHeights(Sheet& sheet, const biff::XlsFile& file, int sheetIndex);

} // namespace sheet::look
