/*
 * Scrolling, zoomable view of one sheet of a Document, with row and column headers, frozen panes,
 * a cell cursor, a rectangular selection and copying. Each sheet has its own State in states_:
 * zoom, cursor, anchor, and scroll offsets in unzoomed sheet pixels. A sheet's State is filled
 * once from its saved view settings the first time that sheet is shown. span() works out, for one
 * axis, the frozen pane or the scrolling pane: which indices it shows, where the first one starts
 * and where the pane is clipped. Painting, hit testing, scroll bar ranges and ensureVisible all
 * build on it. The scroll bars hold zoomed values; syncing_ keeps the bars' own changes from
 * writing back into State while code is setting them.
 */
#include "SheetView.h"

#include "Document.h"
#include "SheetPainter.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace lisdor {
namespace {

const QColor kHeaderBack(0xF3, 0xF3, 0xF3);
const QColor kHeaderSelected(0xD3, 0xE3, 0xFD);
const QColor kHeaderLine(0xC4, 0xC7, 0xC5);
const QColor kSelectionFill(0x1A, 0x73, 0xE8, 38);
const QColor kSelectionEdge(0x1A, 0x73, 0xE8);
const QColor kOutside(0xF8, 0xF9, 0xFA);
const QColor kFreezeLine(0x80, 0x86, 0x8B);
// Each zoom step multiplies or divides by this factor, and the result is then rounded to the
// nearest 0.05.
constexpr double kZoomFactor = 1.25;

const sheet::ViewSettings& viewOf(const Document& d, int sheet)
{
    return d.workbook().sheet(sheet).view();
}

// Quotes a field for tab-separated copying only when it holds a tab, a newline or a quote, and
// doubles any inner quote: a"b becomes "a""b".
QString copiedField(const QString& text)
{
    if (!text.contains(u'\t') && !text.contains(u'\n') && !text.contains(u'"'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

SheetView::SheetView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // paintEvent fills the whole viewport first, so Qt need not clear it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends mouse moves only while a button is held, which is all
    // mouseMoveEvent uses.
    viewport()->setMouseTracking(false);
}

void SheetView::setDocument(const Document* document)
{
    // A document that is not loaded counts as none; every public method checks document_ first.
    document_ = document && document->isLoaded() ? document : nullptr;
    // A new document drops all per-sheet state and makes one fresh State per sheet.
    states_.assign(document_ ? size_t(document_->sheetCount()) : 0, State{});
    sheet_ = document_ ? document_->activeSheet() : 0;
    if (document_)
        initState();
    showSheetAfresh();
}

void SheetView::setSheet(int sheet)
{
    // Switching sheets keeps each sheet's State, because initState returns early once a sheet is
    // ready. Going back to a sheet restores its zoom, cursor and scroll.
    if (!document_ || sheet < 0 || sheet >= document_->sheetCount() || sheet == sheet_)
        return;
    sheet_ = sheet;
    initState();
    showSheetAfresh();
}

void SheetView::showSheetAfresh()
{
    // Ranges are set before the values, so the values are not clamped against the previous sheet's
    // range.
    updateScrollBars();
    syncScrollBars();
    viewport()->update();
    emit zoomChanged(zoom());
    emit currentCellChanged();
    emit selectionChanged();
}

const SheetLayout& SheetView::layout() const
{
    return document_->layout(sheet_);
}

int SheetView::frozenRows() const
{
    if (!document_ || !viewOf(*document_, sheet_).frozen)
        return 0;
    return viewOf(*document_, sheet_).splitRow;
}

int SheetView::frozenColumns() const
{
    if (!document_ || !viewOf(*document_, sheet_).frozen)
        return 0;
    return viewOf(*document_, sheet_).splitCol;
}

// Runs at most once per sheet, because of the ready flag.
void SheetView::initState()
{
    State& s = state();
    if (s.ready)
        return;
    s.ready = true;
    const sheet::ViewSettings& view = viewOf(*document_, sheet_);
    const SheetLayout& l = layout();
    // The layout's zoom is a percentage, for example 150 gives 1.5.
    s.zoom = l.zoomPercent() / 100.0;
    s.cursor = view.activeCell;
    s.anchor = view.activeCell;
    // The selected range that holds the active cell, anchored at its far corner.
    for (const sheet::CellRange& range : view.selection) {
        const sheet::CellRange r = range.normalized();
        if (r.contains(view.activeCell)) {
            // Anchors the selection at the corner opposite the active cell. With range B2:D5,
            // active B2 gives anchor D5, and active D5 gives anchor B2.
            s.anchor.col = view.activeCell.col == r.first.col ? r.last.col : r.first.col;
            s.anchor.row = view.activeCell.row == r.first.row ? r.last.row : r.first.row;
            break;
        }
    }
    // With frozen panes, the scroll offset counts from the end of the frozen rows and columns, and
    // the pane's first visible row is never taken before that end. For example, frozen rows ending
    // at row 3 with pane row 10 give rowY(10) - rowY(3).
    if (view.frozen) {
        const int rowEnd = view.firstVisibleRow + view.splitRow;
        const int colEnd = view.firstVisibleCol + view.splitCol;
        s.scrollY = std::max(0.0, l.rowY(std::max(view.paneFirstVisibleRow, rowEnd)) - l.rowY(rowEnd));
        s.scrollX = std::max(0.0, l.columnX(std::max(view.paneFirstVisibleCol, colEnd)) - l.columnX(colEnd));
    } else {
        s.scrollY = l.rowY(view.firstVisibleRow);
        s.scrollX = l.columnX(view.firstVisibleCol);
    }
}

double SheetView::zoom() const
{
    return document_ ? state().zoom : 1.0;
}

void SheetView::setZoom(double zoom)
{
    if (!document_)
        return;
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // A change below rounding noise emits nothing. Scroll offsets stay in sheet pixels, so
    // syncScrollBars rescales the bars to the new zoom.
    if (std::abs(zoom - state().zoom) < 1e-9)
        return;
    state().zoom = zoom;
    updateScrollBars();
    syncScrollBars();
    viewport()->update();
    emit zoomChanged(zoom);
}

void SheetView::zoomIn()
{
    // For example, 1.25 * 1.25 = 1.5625 rounds to 1.55; 1.0 goes to 1.25.
    setZoom(std::round(zoom() * kZoomFactor * 20) / 20);
}

void SheetView::zoomOut()
{
    // For example, 1.0 / 1.25 gives 0.8.
    setZoom(std::round(zoom() / kZoomFactor * 20) / 20);
}

void SheetView::resetZoom()
{
    setZoom(1.0);
}

QFont SheetView::headerFont() const
{
    QFont f = font();
    // 12 pixels at zoom 1, scaled with the zoom but never below 7.
    f.setPixelSize(std::max(7, int(std::lround(12 * zoom()))));
    return f;
}

double SheetView::headerWidth() const
{
    const QFontMetricsF fm(headerFont());
    // Room for five digits plus padding, rounded up to whole pixels.
    return std::ceil(fm.horizontalAdvance(QStringLiteral("00000")) + 8 * zoom());
}

double SheetView::headerHeight() const
{
    return std::ceil(QFontMetricsF(headerFont()).height() + 6 * zoom());
}

// Without frozen panes, start and end are both 0, so the fixed pane is empty (last is -1). The
// scrolling pane starts after the fixed pane, at the sheet position pos(end) + scroll. origin can
// lie before clipStart when the first index is partly scrolled off. For example, at zoom 2 with
// pos(end) = 500 and scroll 30, and a first column spanning 500..600, origin is clipStart - 60.
SheetView::Span SheetView::span(bool horizontal, bool fixedPane) const
{
    Span out;
    if (!document_)
        return out;
    const SheetLayout& l = layout();
    const sheet::ViewSettings& view = viewOf(*document_, sheet_);
    const auto pos = [&](int i) { return horizontal ? l.columnX(i) : l.rowY(i); };
    const int count = horizontal ? l.columnCount() : l.rowCount();
    const int start = view.frozen ? std::min(horizontal ? view.firstVisibleCol : view.firstVisibleRow, count) : 0;
    const int end = view.frozen ? std::min(start + (horizontal ? view.splitCol : view.splitRow), count) : 0;
    const double z = zoom();
    const double header = horizontal ? headerWidth() : headerHeight();
    const double fixedSize = (pos(end) - pos(start)) * z;
    const double extent = horizontal ? viewport()->width() : viewport()->height();
    if (fixedPane) {
        out.first = start;
        out.last = end - 1;
        out.origin = header;
        out.clipStart = header;
        out.clipEnd = header + fixedSize;
        return out;
    }
    out.clipStart = header + fixedSize;
    // Never a negative page, even when the headers and frozen part fill the viewport.
    out.clipEnd = std::max(out.clipStart, extent);
    const double scroll = horizontal ? state().scrollX : state().scrollY;
    const double from = pos(end) + scroll;
    const auto at = [&](double p) { return horizontal ? l.columnAt(p) : l.rowAt(p); };
    out.first = std::max(end, at(from));
    out.last = at(from + (out.clipEnd - out.clipStart) / z);
    out.origin = out.clipStart + (pos(out.first) - from) * z;
    // Scrolled past the last index: last < first marks an empty pane, which callers skip.
    if (out.first >= count)
        out.last = out.first - 1;
    return out;
}

void SheetView::updateScrollBars()
{
    if (!document_) {
        horizontalScrollBar()->setRange(0, 0);
        verticalScrollBar()->setRange(0, 0);
        return;
    }
    const SheetLayout& l = layout();
    const double z = zoom();
    const Span x = span(true, false);
    const Span y = span(false, false);
    const auto fixedEndX = l.columnX(frozenColumns() > 0 ? viewOf(*document_, sheet_).firstVisibleCol + frozenColumns() : 0);
    const auto fixedEndY = l.rowY(frozenRows() > 0 ? viewOf(*document_, sheet_).firstVisibleRow + frozenRows() : 0);
    const double pageX = x.clipEnd - x.clipStart;
    const double pageY = y.clipEnd - y.clipStart;
    // setRange can clamp a bar's value and call scrollContentsBy; the flag keeps that from
    // overwriting State.
    syncing_ = true;
    // Scrollable length is the sheet extent past the frozen part, zoomed, less one page. For
    // example, width 5000, nothing frozen, zoom 1 and an 800-pixel page give 0..4200.
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil((l.width() - fixedEndX) * z - pageX))));
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil((l.height() - fixedEndY) * z - pageY))));
    horizontalScrollBar()->setPageStep(std::max(1, int(pageX)));
    verticalScrollBar()->setPageStep(std::max(1, int(pageY)));
    horizontalScrollBar()->setSingleStep(std::max(1, int(64 * z)));
    verticalScrollBar()->setSingleStep(std::max(1, int(20 * z)));
    syncing_ = false;
}

void SheetView::syncScrollBars()
{
    if (!document_)
        return;
    syncing_ = true;
    State& s = state();
    // Pushes State into the bars, then reads the possibly clamped values back, so State never
    // scrolls past what the bars allow, for example after zooming out shortens the range.
    horizontalScrollBar()->setValue(int(std::lround(s.scrollX * s.zoom)));
    verticalScrollBar()->setValue(int(std::lround(s.scrollY * s.zoom)));
    s.scrollX = horizontalScrollBar()->value() / s.zoom;
    s.scrollY = verticalScrollBar()->value() / s.zoom;
    syncing_ = false;
}

// The deltas are ignored: State is rebuilt from the bars' values, divided by zoom, and the whole
// viewport is repainted.
void SheetView::scrollContentsBy(int, int)
{
    if (!document_ || syncing_)
        return;
    State& s = state();
    s.scrollX = horizontalScrollBar()->value() / s.zoom;
    s.scrollY = verticalScrollBar()->value() / s.zoom;
    viewport()->update();
}

void SheetView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new viewport size changes page sizes and ranges, and the scroll value may need clamping.
    updateScrollBars();
    syncScrollBars();
}

int SheetView::firstVisibleRow() const
{
    return span(false, false).first;
}

int SheetView::firstVisibleColumn() const
{
    return span(true, false).first;
}

sheet::CellAddress SheetView::currentCell() const
{
    return document_ ? state().cursor : sheet::CellAddress{};
}

sheet::CellRange SheetView::selection() const
{
    if (!document_)
        return {};
    // The rectangle from anchor to cursor, passed through expandToMerges as the print area is.
    return layout().expandToMerges(sheet::CellRange{state().anchor, state().cursor});
}

void SheetView::select(sheet::CellRange range)
{
    if (!document_)
        return;
    // Sets the selection without ensureVisible, so selecting from a header or selecting all does
    // not scroll.
    state().anchor = range.first;
    state().cursor = range.last;
    viewport()->update();
    emit currentCellChanged();
    emit selectionChanged();
}

void SheetView::selectAll()
{
    if (!document_)
        return;
    const SheetLayout& l = layout();
    const auto used = l.usedArea();
    // An empty sheet selects a default CellRange.
    select(used ? sheet::CellRange{{0, 0}, used->last} : sheet::CellRange{});
}

QString SheetView::selectionText() const
{
    if (!document_)
        return {};
    const SheetLayout& l = layout();
    const sheet::CellRange r = selection();
    QString out;
    // Hidden rows and columns are left out; every row, the last one too, ends in a newline.
    for (int row = r.first.row; row <= r.last.row; ++row) {
        if (l.isRowHidden(row))
            continue;
        QStringList fields;
        for (int col = r.first.col; col <= r.last.col; ++col)
            if (!l.isColumnHidden(col))
                fields << copiedField(document_->text(sheet_, col, row));
        out += fields.join(u'\t') + u'\n';
    }
    return out;
}

void SheetView::copy() const
{
    if (document_)
        QApplication::clipboard()->setText(selectionText());
}

// On each axis, the fixed pane answers when the point lies before its clip end and the pane is not
// empty; otherwise the scrolling pane answers. The point is then mapped back through that pane's
// origin and the zoom. Points inside a header are moved to the header's edge, so a header click
// still yields a column or row.
sheet::CellAddress SheetView::cellAt(QPointF pos, Hit* hit) const
{
    const SheetLayout& l = layout();
    const double z = zoom();
    auto index = [&](bool horizontal, double p) {
        const Span fixed = span(horizontal, true);
        const Span& s = p < fixed.clipEnd && fixed.last >= fixed.first ? fixed : span(horizontal, false);
        const double base = horizontal ? l.columnX(s.first) : l.rowY(s.first);
        const double at = base + (p - s.origin) / z;
        return horizontal ? l.columnAt(at) : l.rowAt(at);
    };
    const bool inColumnHeader = pos.y() < headerHeight();
    const bool inRowHeader = pos.x() < headerWidth();
    *hit = inColumnHeader && inRowHeader ? Hit::Corner
           : inColumnHeader              ? Hit::ColumnHeader
           : inRowHeader                 ? Hit::RowHeader
                                         : Hit::Cell;
    return sheet::CellAddress{index(true, std::max(pos.x(), headerWidth())), index(false, std::max(pos.y(), headerHeight()))};
}

void SheetView::mousePressEvent(QMouseEvent* event)
{
    if (!document_ || event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    Hit hit;
    const sheet::CellAddress cell = cellAt(event->position(), &hit);
    const SheetLayout& l = layout();
    // A clicked column or row is selected up to the last used row or column, or to the sheet's end
    // when nothing is used.
    const int lastRow = l.usedArea() ? l.usedArea()->last.row : l.rowCount() - 1;
    const int lastCol = l.usedArea() ? l.usedArea()->last.col : l.columnCount() - 1;
    switch (hit) {
    case Hit::Corner: selectAll(); return;
    case Hit::ColumnHeader: select({{cell.col, 0}, {cell.col, lastRow}}); return;
    case Hit::RowHeader: select({{0, cell.row}, {lastCol, cell.row}}); return;
    case Hit::Cell: setCursor(cell, event->modifiers() & Qt::ShiftModifier); return;
    }
}

void SheetView::mouseMoveEvent(QMouseEvent* event)
{
    if (!document_ || !(event->buttons() & Qt::LeftButton))
        return;
    Hit hit;
    const sheet::CellAddress cell = cellAt(event->position(), &hit);
    // A drag extends the selection only over cells; moving over the headers changes nothing.
    if (hit == Hit::Cell)
        setCursor(cell, true);
}

void SheetView::setCursor(sheet::CellAddress cell, bool extend)
{
    State& s = state();
    // An unchanged cursor emits nothing. When not extending, the anchor must also already be
    // there, so a click collapses a selection.
    if (s.cursor == cell && (extend || s.anchor == cell))
        return;
    s.cursor = cell;
    if (!extend)
        s.anchor = cell;
    ensureVisible(cell);
    viewport()->update();
    emit currentCellChanged();
    emit selectionChanged();
}

// Moves |delta| visible indices in delta's direction, stepping over hidden ones, and stops at the
// sheet's edge. A delta of 0 returns from. step(…, -1, 1) yields the first visible index, which
// Home uses.
int SheetView::step(bool horizontal, int from, int delta) const
{
    const SheetLayout& l = layout();
    const int count = horizontal ? l.columnCount() : l.rowCount();
    const int direction = delta > 0 ? 1 : -1;
    int at = from;
    for (int moved = 0; moved < std::abs(delta);) {
        const int next = at + direction;
        if (next < 0 || next >= count)
            break;
        at = next;
        if (!(horizontal ? l.isColumnHidden(at) : l.isRowHidden(at)))
            ++moved;
    }
    return at;
}

void SheetView::moveCursor(int dCol, int dRow, bool extend)
{
    const sheet::CellAddress from = state().cursor;
    setCursor({step(true, from.col, dCol), step(false, from.row, dRow)}, extend);
}

// Frozen rows and columns are always on screen, so only cells past them scroll. Their positions
// are measured from the end of the frozen part, as State's offsets are.
void SheetView::ensureVisible(sheet::CellAddress cell)
{
    const SheetLayout& l = layout();
    State& s = state();
    const double z = s.zoom;
    const sheet::ViewSettings& view = viewOf(*document_, sheet_);
    const int rowEnd = view.frozen ? view.firstVisibleRow + view.splitRow : 0;
    const int colEnd = view.frozen ? view.firstVisibleCol + view.splitCol : 0;
    const Span sx = span(true, false);
    const Span sy = span(false, false);
    // Scrolls one axis the least that shows [start, end) within a page,
    // the start first when the band is longer than the page.
    const auto bringIntoPage = [](double& scroll, double start, double end, double page) {
        if (start < scroll)
            scroll = start;
        else if (end > scroll + page)
            scroll = std::min(start, end - page);
    };
    if (cell.row >= rowEnd)
        bringIntoPage(s.scrollY, l.rowY(cell.row) - l.rowY(rowEnd), l.rowY(cell.row + 1) - l.rowY(rowEnd),
                      (sy.clipEnd - sy.clipStart) / z);
    if (cell.col >= colEnd)
        bringIntoPage(s.scrollX, l.columnX(cell.col) - l.columnX(colEnd), l.columnX(cell.col + 1) - l.columnX(colEnd),
                      (sx.clipEnd - sx.clipStart) / z);
    syncScrollBars();
}

void SheetView::keyPressEvent(QKeyEvent* event)
{
    if (!document_)
        return QAbstractScrollArea::keyPressEvent(event);
    if (event->matches(QKeySequence::Copy))
        return copy();
    if (event->matches(QKeySequence::SelectAll))
        return selectAll();
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // Rows of a nominal 20 pixels at the current zoom that fit the scrolling pane, less one, at
    // least 1. For example, 600 pixels at zoom 1 gives 29.
    const int page = std::max(1, int((span(false, false).clipEnd - span(false, false).clipStart) / (20 * zoom())) - 1);
    switch (event->key()) {
    case Qt::Key_Left: return moveCursor(-1, 0, extend);
    case Qt::Key_Right: case Qt::Key_Tab: return moveCursor(1, 0, extend);
    case Qt::Key_Up: return moveCursor(0, -1, extend);
    case Qt::Key_Down: case Qt::Key_Return: case Qt::Key_Enter: return moveCursor(0, 1, extend);
    case Qt::Key_PageUp: return moveCursor(0, -page, extend);
    case Qt::Key_PageDown: return moveCursor(0, page, extend);
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier)
            return setCursor({step(true, -1, 1), step(false, -1, 1)}, extend);
        return setCursor({step(true, -1, 1), state().cursor.row}, extend);
    default: break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void SheetView::wheelEvent(QWheelEvent* event)
{
    // Ctrl+wheel zooms and is consumed; any other wheel scrolls through the base class.
    if (document_ && (event->modifiers() & Qt::ControlModifier)) {
        if (event->angleDelta().y() > 0)
            zoomIn();
        else if (event->angleDelta().y() < 0)
            zoomOut();
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void SheetView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), kOutside);
    if (!document_)
        return;
    const SheetLayout& l = layout();
    const double z = zoom();
    // Index 0 is the frozen pane and index 1 the scrolling pane. The four combinations are each
    // clipped and painted on their own, so frozen cells stay put while the rest scrolls.
    const Span spansX[2] = {span(true, true), span(true, false)};
    const Span spansY[2] = {span(false, true), span(false, false)};
    const SheetPainter painter(*document_, sheet_);
    for (const Span& sy : spansY)
        for (const Span& sx : spansX) {
            if (sx.last < sx.first || sy.last < sy.first)
                continue;
            const QRectF clip(QPointF(sx.clipStart, sy.clipStart), QPointF(sx.clipEnd, sy.clipEnd));
            p.save();
            p.setClipRect(clip);
            // Each pane draws the selection with its own origin, so the part falling in another
            // pane is cut off by the clip.
            painter.paint(p, {{sx.first, sy.first}, {sx.last, sy.last}}, {sx.origin, sy.origin}, z, l.showGrid());
            paintSelection(p, sx, sy);
            p.restore();
        }
    // Headers come after the cells so they cover anything painted past the panes. Freeze lines
    // come last, only where a frozen pane is non-empty.
    paintHeaders(p, spansX, spansY);
    p.setPen(QPen(kFreezeLine, 1));
    if (spansX[0].clipEnd > spansX[0].clipStart)
        p.drawLine(QLineF(spansX[0].clipEnd - 0.5, 0, spansX[0].clipEnd - 0.5, viewport()->height()));
    if (spansY[0].clipEnd > spansY[0].clipStart)
        p.drawLine(QLineF(0, spansY[0].clipEnd - 0.5, viewport()->width(), spansY[0].clipEnd - 0.5));
    emit painted();
}

void SheetView::paintSelection(QPainter& p, const Span& sx, const Span& sy) const
{
    const SheetLayout& l = layout();
    const double z = zoom();
    const auto x = [&](int col) { return sx.origin + (l.columnX(col) - l.columnX(sx.first)) * z; };
    const auto y = [&](int row) { return sy.origin + (l.rowY(row) - l.rowY(sy.first)) * z; };
    const sheet::CellRange r = selection();
    const QRectF rect(QPointF(x(r.first.col), y(r.first.row)), QPointF(x(r.last.col + 1), y(r.last.row + 1)));
    // A single cell, or a selection that is exactly one merged area, gets only the edge and no
    // fill, like the cursor.
    if (r.first != r.last && !(layout().mergeAt(r.first.col, r.first.row) && l.expandToMerges({r.first, r.first}) == r))
        p.fillRect(rect, kSelectionFill);
    p.setPen(QPen(kSelectionEdge, 2));
    p.setBrush(Qt::NoBrush);
    // Pulled in by one pixel so the 2-pixel edge stays inside the cells.
    p.drawRect(rect.adjusted(0, 0, -1, -1));
}

void SheetView::paintHeaders(QPainter& p, const Span spansX[2], const Span spansY[2]) const
{
    const SheetLayout& l = layout();
    const double z = zoom();
    const double hw = headerWidth();
    const double hh = headerHeight();
    const sheet::CellRange sel = selection();
    p.setFont(headerFont());
    // Header backgrounds are filled across the whole viewport first. Each pane then draws its
    // labels clipped to its own strip, with hidden rows and columns skipped and selected ones
    // highlighted.
    p.fillRect(QRectF(0, 0, viewport()->width(), hh), kHeaderBack);
    p.fillRect(QRectF(0, 0, hw, viewport()->height()), kHeaderBack);
    for (int i = 0; i < 2; ++i) {
        const Span& s = spansX[i];
        p.save();
        p.setClipRect(QRectF(QPointF(s.clipStart, 0), QPointF(s.clipEnd, hh)));
        for (int col = s.first; col <= s.last; ++col) {
            if (l.isColumnHidden(col))
                continue;
            const QRectF r(QPointF(s.origin + (l.columnX(col) - l.columnX(s.first)) * z, 0),
                           QPointF(s.origin + (l.columnX(col + 1) - l.columnX(s.first)) * z, hh));
            if (col >= sel.first.col && col <= sel.last.col)
                p.fillRect(r, kHeaderSelected);
            p.setPen(kHeaderLine);
            p.drawLine(QLineF(r.right() - 0.5, 0, r.right() - 0.5, hh));
            p.setPen(Qt::black);
            p.drawText(r, Qt::AlignCenter, sheet::columnName(col));
        }
        p.restore();
    }
    for (int i = 0; i < 2; ++i) {
        const Span& s = spansY[i];
        p.save();
        p.setClipRect(QRectF(QPointF(0, s.clipStart), QPointF(hw, s.clipEnd)));
        for (int row = s.first; row <= s.last; ++row) {
            if (l.isRowHidden(row))
                continue;
            const QRectF r(QPointF(0, s.origin + (l.rowY(row) - l.rowY(s.first)) * z),
                           QPointF(hw, s.origin + (l.rowY(row + 1) - l.rowY(s.first)) * z));
            if (row >= sel.first.row && row <= sel.last.row)
                p.fillRect(r, kHeaderSelected);
            p.setPen(kHeaderLine);
            p.drawLine(QLineF(0, r.bottom() - 0.5, hw, r.bottom() - 0.5));
            p.setPen(Qt::black);
            // Rows are labelled from 1 while their indices start at 0.
            p.drawText(r, Qt::AlignCenter, QString::number(row + 1));
        }
        p.restore();
    }
    p.setPen(kHeaderLine);
    p.drawLine(QLineF(0, hh - 0.5, viewport()->width(), hh - 0.5));
    p.drawLine(QLineF(hw - 0.5, 0, hw - 0.5, viewport()->height()));
}

} // namespace lisdor
