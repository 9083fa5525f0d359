#pragma once

#include "platform/sheet/model/CellAddress.h"

#include <QHash>

#include <optional>
#include <vector>

namespace sheet {
class Sheet;
namespace biff {
class XlsFile;
}
} // namespace sheet

namespace sheet::look {

class CellStyles;

// The geometry of one sheet at scale 1 (pixels of a 96 dpi screen): column
// widths and row heights (0 when hidden), their offsets, merged areas, and
// the window settings the file gives. Covers the used area and a margin of
// empty cells around it. A row without a height set by hand is as tall as
// its texts need, measured with the file's fonts: needs a GUI application.
class SheetLayout {
public:
    void build(const sheet::Sheet& sheet, const sheet::biff::XlsFile& file, int sheetIndex, const CellStyles& styles);

    int columnCount() const { return int(colX_.size()) - 1; }
    int rowCount() const { return int(rowY_.size()) - 1; }
    double columnX(int col) const { return colX_[size_t(std::clamp(col, 0, columnCount()))]; }
    double rowY(int row) const { return rowY_[size_t(std::clamp(row, 0, rowCount()))]; }
    double columnWidth(int col) const { return columnX(col + 1) - columnX(col); }
    double rowHeight(int row) const { return rowY(row + 1) - rowY(row); }
    double width() const { return colX_.back(); }
    double height() const { return rowY_.back(); }
    bool isColumnHidden(int col) const { return columnWidth(col) <= 0; }
    bool isRowHidden(int row) const { return rowHeight(row) <= 0; }
    // The height a row has shown or not: its height set by hand, or else the
    // most its cells' texts take, at least the sheet's standard height.
    double neededRowHeight(int row) const { return row >= 0 && row < rowCount() ? needed_[size_t(row)] : standardRow_; }
    double standardRowHeight() const { return standardRow_; }
    // The column or row at an offset (the last one past the end).
    int columnAt(double x) const;
    int rowAt(double y) const;

    // The merged area a cell lies in, if any.
    std::optional<sheet::CellRange> mergeAt(int col, int row) const;
    const std::vector<sheet::CellRange>& merges() const { return merges_; }
    // The range extended to whole merged areas.
    sheet::CellRange expandToMerges(sheet::CellRange range) const;

    // The used area (cells with a value or a format), if any.
    std::optional<sheet::CellRange> usedArea() const { return used_; }
    bool showGrid() const { return showGrid_; }
    // The sheet's own zoom in percent (100 when it has none).
    int zoomPercent() const { return zoom_; }

private:
    void readColumns(const sheet::Sheet& sheet, const sheet::biff::XlsFile& file, int sheetIndex, double digit);
    void readRows(const sheet::Sheet& sheet, const sheet::biff::XlsFile& file, int sheetIndex, const CellStyles& styles);
    void readMerges(const sheet::biff::XlsFile& file, int sheetIndex);
    void readWindow(const sheet::biff::XlsFile& file, int sheetIndex);

    std::vector<double> colX_{0.0};
    std::vector<double> rowY_{0.0};
    std::vector<double> needed_;
    double standardRow_ = 17;
    std::vector<sheet::CellRange> merges_;
    QHash<quint32, int> mergeOf_; // row * 256 + col -> index into merges_
    std::optional<sheet::CellRange> used_;
    bool showGrid_ = true;
    int zoom_ = 100;
};

} // namespace sheet::look
