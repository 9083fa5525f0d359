#pragma once

#include "platform/sheet/model/CellAddress.h"

#include <QAbstractScrollArea>

#include <vector>

namespace sheet::look {
class SheetLayout;
}

namespace lisdor {

class Document;
using sheet::look::SheetLayout;

// One sheet of a document on screen, read-only: column letters and row
// numbers, frozen panes, the selection with the keyboard and the mouse,
// copying the selection as tab-separated text, zoom. Each sheet keeps its own
// selection, scroll position and zoom; they start from the file's view
// settings (active cell, first visible row and column, the sheet's zoom).
class SheetView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit SheetView(QWidget* parent = nullptr);

    // Shows the document's active sheet; nullptr shows nothing.
    void setDocument(const Document* document);
    const Document* document() const { return document_; }
    void setSheet(int sheet);
    int sheet() const { return sheet_; }

    // 1.0 is 100 %.
    double zoom() const;
    void setZoom(double zoom);

    sheet::CellAddress currentCell() const;
    // The selected cells, normalised and grown to whole merged areas.
    sheet::CellRange selection() const;
    void select(sheet::CellRange range);
    // The selection as a spreadsheet copies it: rows on lines, cells apart by
    // tabs, the texts the cells show; hidden rows and columns left out.
    QString selectionText() const;

    // The top row and left column of the scrolled part of the sheet.
    int firstVisibleRow() const;
    int firstVisibleColumn() const;
    // The rows and columns held in place at the top and left (0 when none).
    int frozenRows() const;
    int frozenColumns() const;

    static constexpr double kMinZoom = 0.25;
    static constexpr double kMaxZoom = 4.0;

public slots:
    void copy() const;
    void selectAll();
    void zoomIn();
    void zoomOut();
    void resetZoom();

signals:
    void currentCellChanged();
    void selectionChanged();
    void zoomChanged(double zoom);
    // After each paint that showed a sheet.
    void painted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct State {
        sheet::CellAddress anchor;
        sheet::CellAddress cursor;
        double scrollX = 0; // in sheet pixels, past the frozen columns
        double scrollY = 0;
        double zoom = 1;
        bool ready = false;
    };
    // Where one axis of a pane lies: its first and last index, the device
    // position of the first index and the device span the pane covers.
    struct Span {
        int first = 0;
        int last = -1;
        double origin = 0;
        double clipStart = 0;
        double clipEnd = 0;
    };
    enum class Hit { Cell, ColumnHeader, RowHeader, Corner };

    const SheetLayout& layout() const;
    State& state() { return states_[size_t(sheet_)]; }
    const State& state() const { return states_[size_t(sheet_)]; }
    void initState();
    // Scroll bars, picture and listeners after the sheet shown has changed.
    void showSheetAfresh();
    double headerWidth() const;
    double headerHeight() const;
    QFont headerFont() const;
    Span span(bool horizontal, bool fixedPane) const;
    void updateScrollBars();
    void syncScrollBars();
    sheet::CellAddress cellAt(QPointF pos, Hit* hit) const;
    void moveCursor(int dCol, int dRow, bool extend);
    void setCursor(sheet::CellAddress cell, bool extend);
    void ensureVisible(sheet::CellAddress cell);
    int step(bool horizontal, int from, int delta) const;
    void paintHeaders(QPainter& p, const Span spansX[2], const Span spansY[2]) const;
    void paintSelection(QPainter& p, const Span& sx, const Span& sy) const;

    const Document* document_ = nullptr;
    int sheet_ = 0;
    std::vector<State> states_;
    bool syncing_ = false;
};

} // namespace lisdor
