/*
 * Paints a block of one sheet's cells onto a QPainter in spreadsheet style. SheetPainter::paint
 * checks the document and sheet index, then hands the work to a short-lived Pass. Pass holds the
 * sheet, its cached layout and the styles, and maps sheet coordinates to device units by shifting
 * the block's top-left cell to the origin and multiplying by the scale. It draws in layers, each
 * able to cover the last: white background, cell fills, an optional grid, merged areas with their
 * text, borders, then the text of unmerged cells. Text that is too wide may shrink, turn into "#"
 * signs or run over empty neighbours.
 */
#include "SheetPainter.h"

#include "Document.h"
#include "FormatColor.h"

#include "platform/sheet/look/WrappedText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <map>

namespace lisdor {
namespace {

const QColor kGridColor(0xD0, 0xD7, 0xE5);
// Room a cell's text keeps from the cell's left and right edges, and one
// level of indent, in pixels of the sheet.
constexpr double kTextPadding = 3;
// At scale 1.5, an indent of 2 levels moves text 27 device pixels.
constexpr double kIndentStep = 9;

// General alignment follows the value: numbers go right, booleans and errors are centred, and
// anything else goes left. Fill maps to left, and Distributed and CenterAcross map to centred.
Qt::Alignment horizontalOf(HAlign h, const sheet::Value& value)
{
    switch (h) {
    case HAlign::Left: case HAlign::Fill: return Qt::AlignLeft;
    case HAlign::Right: return Qt::AlignRight;
    case HAlign::Center: case HAlign::CenterAcross: case HAlign::Distributed: return Qt::AlignHCenter;
    case HAlign::Justify: return Qt::AlignJustify;
    case HAlign::General: break;
    }
    if (value.isNumber())
        return Qt::AlignRight;
    if (value.isBoolean() || value.isError())
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// Justify and Distributed paint from the top. Bottom is also the fallback for any value the switch
// does not list.
Qt::Alignment verticalOf(VAlign v)
{
    switch (v) {
    case VAlign::Top: case VAlign::Justify: case VAlign::Distributed: return Qt::AlignTop;
    case VAlign::Center: return Qt::AlignVCenter;
    case VAlign::Bottom: break;
    }
    return Qt::AlignBottom;
}

// One painting: the sheet, its geometry and the mapping to device units.
class Pass {
public:
    // Pass keeps only references into the document and painter, so it is made and used within one
    // paint call.
    Pass(const Document& document, int sheet, QPainter& painter, sheet::CellRange cells, QPointF origin, double scale)
        : sheet_(document.workbook().sheet(sheet))
        , layout_(document.layout(sheet))
        , styles_(document.styles())
        , p_(painter)
        , cells_(cells)
        , origin_(origin)
        , scale_(scale)
    {
    }

    void paint(bool grid)
    {
        // The whole block is painted white first, covering whatever was behind it.
        p_.fillRect(rectOf(cells_), Qt::white);
        forEachVisible([&](int col, int row) { fill(col, row); });
        if (grid)
            paintGrid();
        paintMerges();
        forEachVisible([&](int col, int row) { borders(col, row); });
        // Merged cells are skipped here because paintMerges already drew their text once across
        // the whole merged area.
        forEachVisible([&](int col, int row) {
            if (!layout_.mergeAt(col, row))
                text(col, row, sheet::CellRange{{col, row}, {col, row}});
        });
    }

private:
    // Example: with columnX of the first column 100, of col 160, scale 2 and origin x 10, x(col)
    // is 130.
    double x(int col) const { return origin_.x() + (layout_.columnX(col) - layout_.columnX(cells_.first.col)) * scale_; }
    double y(int row) const { return origin_.y() + (layout_.rowY(row) - layout_.rowY(cells_.first.row)) * scale_; }
    QRectF rectOf(const sheet::CellRange& r) const
    {
        // The right and bottom edges are the left and top of the cell after the last one, so the
        // rectangle covers the last cell fully.
        return QRectF(QPointF(x(r.first.col), y(r.first.row)), QPointF(x(r.last.col + 1), y(r.last.row + 1)));
    }

    template <class F>
    void forEachVisible(F&& f) const
    {
        for (int row = cells_.first.row; row <= cells_.last.row; ++row) {
            if (layout_.isRowHidden(row))
                continue;
            for (int col = cells_.first.col; col <= cells_.last.col; ++col)
                if (!layout_.isColumnHidden(col))
                    f(col, row);
        }
    }

    void fillRect(const QRectF& rect, const CellStyle& style)
    {
        if (!style.hasFill())
            return;
        // Pattern 1 paints the fill colour alone. Every other pattern lays a Dense4Pattern brush
        // of the fill colour over the pattern background.
        if (style.pattern == 1) {
            p_.fillRect(rect, style.fill);
            return;
        }
        p_.fillRect(rect, style.patternBack);
        p_.fillRect(rect, QBrush(style.fill, Qt::Dense4Pattern));
    }

    void fill(int col, int row)
    {
        const sheet::Cell* cell = sheet_.cell(col, row);
        // Cells with no cell object get no fill. Merged cells take their fill from paintMerges
        // instead.
        if (cell && !layout_.mergeAt(col, row))
            fillRect(rectOf({{col, row}, {col, row}}), styles_.style(cell->xf()));
    }

    void paintGrid()
    {
        p_.save();
        QPen pen(kGridColor);
        // A cosmetic pen stays one device pixel wide whatever the scale. Each line sits half a
        // pixel inside the right or bottom edge of its column or row.
        pen.setCosmetic(true);
        p_.setPen(pen);
        const QRectF all = rectOf(cells_);
        for (int col = cells_.first.col; col <= cells_.last.col; ++col)
            if (!layout_.isColumnHidden(col))
                p_.drawLine(QLineF(x(col + 1) - 0.5, all.top(), x(col + 1) - 0.5, all.bottom()));
        for (int row = cells_.first.row; row <= cells_.last.row; ++row)
            if (!layout_.isRowHidden(row))
                p_.drawLine(QLineF(all.left(), y(row + 1) - 0.5, all.right(), y(row + 1) - 0.5));
        p_.restore();
    }

    void paintMerges()
    {
        for (const sheet::CellRange& m : layout_.merges()) {
            // Merges that miss the block are skipped. Overlapping ones are drawn at full size,
            // which can reach outside the block.
            const bool overlaps = m.first.col <= cells_.last.col && m.last.col >= cells_.first.col
                                  && m.first.row <= cells_.last.row && m.last.row >= cells_.first.row;
            if (!overlaps)
                continue;
            const QRectF rect = rectOf(m);
            const sheet::Cell* cell = sheet_.cell(m.first.col, m.first.row);
            // The style comes from the top-left cell, or the default XF when that cell does not
            // exist.
            const CellStyle& style = styles_.style(cell ? cell->xf() : sheet::StyleTable::kDefaultXf);
            // The white cover stops one pixel short on the right and bottom. It hides the grid
            // lines inside the merge but keeps those on its outer edges.
            p_.fillRect(rect.adjusted(0, 0, -1, -1), Qt::white);
            fillRect(rect, style);
            text(m.first.col, m.first.row, m);
        }
    }

    void line(const BorderLine& b, QPointF from, QPointF to, QPointF across)
    {
        // The pen is at least one device pixel wide.
        QPen pen(b.color, std::max(1.0, b.width() * scale_), b.penStyle(), Qt::FlatCap);
        p_.setPen(pen);
        // A double line is two thin lines, each moved by `across`, one scale unit to either side
        // of the edge.
        if (b.style == 6) { // double
            pen.setWidthF(std::max(1.0, scale_));
            p_.setPen(pen);
            p_.drawLine(QLineF(from - across, to - across));
            p_.drawLine(QLineF(from + across, to + across));
            return;
        }
        p_.drawLine(QLineF(from, to));
    }

    void borders(int col, int row)
    {
        const sheet::Cell* cell = sheet_.cell(col, row);
        if (!cell)
            return;
        // Each cell draws only the sides in its own style, so an edge shared with a styled
        // neighbour can be drawn twice.
        const CellStyle& s = styles_.style(cell->xf());
        if (s.left.isNone() && s.right.isNone() && s.top.isNone() && s.bottom.isNone())
            return;
        const QRectF r = rectOf({{col, row}, {col, row}});
        // The half-pixel shift puts borders on the same pixels as the grid lines.
        const double l = r.left() - 0.5, t = r.top() - 0.5, rt = r.right() - 0.5, b = r.bottom() - 0.5;
        const QPointF h(0, scale_), v(scale_, 0);
        p_.save();
        if (!s.top.isNone())
            line(s.top, {l, t}, {rt, t}, h);
        if (!s.bottom.isNone())
            line(s.bottom, {l, b}, {rt, b}, h);
        if (!s.left.isNone())
            line(s.left, {l, t}, {l, b}, v);
        if (!s.right.isNone())
            line(s.right, {rt, t}, {rt, b}, v);
        p_.restore();
    }

    bool isEmptyCell(int col, int row) const
    {
        const sheet::Cell* c = sheet_.cell(col, row);
        // A merged cell never counts as empty, so overflowing text stops at a merge.
        return (!c || c->value().isEmpty()) && !layout_.mergeAt(col, row);
    }

    // Unwrapped text wider than its cell runs over empty neighbours; the grid
    // lines it crosses are hidden, as in a spreadsheet.
    QRectF overflowRect(QRectF rect, const sheet::CellRange& area, Qt::Alignment h, double needed)
    {
        // Left-aligned text grows to the right, right-aligned to the left, and centred text both
        // ways, one column per side per round, until it is wide enough or blocked. For example,
        // centred text needing 150 in a 64-wide cell with empty 64-wide neighbours stops after one
        // round at 192. Justified text matches neither flag and does not grow.
        const bool right = h & (Qt::AlignLeft | Qt::AlignHCenter);
        const bool left = h & (Qt::AlignRight | Qt::AlignHCenter);
        int lastCol = area.last.col, firstCol = area.first.col;
        const int row = area.first.row;
        while (rect.width() < needed) {
            bool grown = false;
            if (right && lastCol + 1 < layout_.columnCount() && isEmptyCell(lastCol + 1, row)) {
                hideGridLine(lastCol + 1, row);
                rect.setRight(x(++lastCol + 1));
                grown = true;
            }
            // Width is checked again because growing to the right may already have been enough.
            if (left && firstCol > 0 && isEmptyCell(firstCol - 1, row) && rect.width() < needed) {
                hideGridLine(firstCol, row);
                rect.setLeft(x(--firstCol));
                grown = true;
            }
            if (!grown)
                break;
        }
        return rect;
    }

    // Covers the grid line left of `col` in `row` unless a fill or border is there.
    void hideGridLine(int col, int row)
    {
        // The line stays if the cell on either side has a fill or a left or right border.
        // Otherwise a one-pixel white strip covers it, stopping one pixel short of the row's
        // bottom to keep the horizontal grid line.
        for (const int c : {col - 1, col}) {
            const sheet::Cell* cell = sheet_.cell(c, row);
            if (!cell)
                continue;
            const CellStyle& s = styles_.style(cell->xf());
            if (s.hasFill() || !s.left.isNone() || !s.right.isNone())
                return;
        }
        const double at = x(col);
        p_.fillRect(QRectF(at - 1, y(row), 1, y(row + 1) - y(row) - 1), Qt::white);
    }

    const QFont& fontOf(int index)
    {
        // Fonts are built already scaled, once per font index for this pass.
        auto it = fonts_.find(index);
        if (it == fonts_.end())
            it = fonts_.emplace(index, styles_.font(index).qfont(scale_)).first;
        return it->second;
    }

    void text(int col, int row, const sheet::CellRange& area)
    {
        const sheet::Cell* cell = sheet_.cell(col, row);
        if (!cell || cell->value().isEmpty())
            return;
        QString shown = sheet_.text(col, row);
        if (shown.isEmpty())
            return;
        const CellStyle& style = styles_.style(cell->xf());
        const FontStyle& fontStyle = styles_.font(style);
        const QFont& font = fontOf(style.font);
        const QFontMetricsF fm(font, p_.device());
        const Qt::Alignment h = horizontalOf(style.horizontal, cell->value());
        const Qt::Alignment v = verticalOf(style.vertical);
        // Justify in either direction forces wrapping.
        const bool wrap = style.wrap || style.horizontal == HAlign::Justify || style.vertical == VAlign::Justify;
        const double pad = kTextPadding * scale_;
        const double indent = style.indent * kIndentStep * scale_;

        QRectF rect = rectOf(area);
        // Centre across applies only to unmerged cells.
        if (style.horizontal == HAlign::CenterAcross && area.first == area.last)
            rect = acrossRect(rect, area);
        // The indent is added only on the side the text is aligned to; centred text gets none.
        QRectF inner = rect.adjusted(pad + (h & Qt::AlignLeft ? indent : 0), 0, -pad - (h & Qt::AlignRight ? indent : 0), 0);
        const Qt::Alignment alignment = h | v;
        QFont shownFont = font;
        if (!wrap) {
            const double needed = fm.horizontalAdvance(shown);
            if (needed > inner.width() && style.shrink) {
                // The pixel size shrinks by the ratio of room to width, with a floor of 1. For
                // example, text 200 wide in room 100 with a 20-pixel font gets 10 pixels.
                shownFont.setPixelSize(std::max(1, int(font.pixelSize() * inner.width() / needed)));
            } else if (needed > inner.width()) {
                // A number that does not fit becomes a row of "#" filling the room. Booleans and
                // errors are only clipped, and other text overflows into empty neighbours.
                if (cell->value().isNumber()) {
                    const double hash = std::max(1.0, fm.horizontalAdvance(u'#'));
                    shown = QString(std::max(1, int(inner.width() / hash)), u'#');
                } else if (!cell->value().isBoolean() && !cell->value().isError()) {
                    // The width needed includes padding on both sides and the indent; the inner
                    // rectangle is then rebuilt without the indent.
                    rect = overflowRect(rect, area, h, needed + 2 * pad + indent);
                    inner = rect.adjusted(pad, 0, -pad, 0);
                }
            }
        }
        p_.save();
        // The clip stops one pixel short so the text does not paint over the right and bottom grid
        // lines.
        p_.setClipRect(rect.adjusted(0, 0, -1, -1), Qt::IntersectClip);
        p_.setFont(shownFont);
        // A colour tag from the number format section wins over the font's colour.
        p_.setPen(formatColor(sheet_.workbook().styles().format(cell->xf()).code(), cell->value()).value_or(fontStyle.color));
        const QRectF room = inner.adjusted(0, scale_, 0, -scale_);
        if (wrap) {
            // Lines break where the row height was measured for them: by the
            // same rule, with the sheet's own font, then scaled. A font sized
            // for the scale would break and space the lines otherwise, and
            // lose the last.
            p_.setFont(styles_.font(style.font).qfont(1.0));
            p_.translate(room.topLeft());
            p_.scale(scale_, scale_);
            p_.drawText(QRectF(QPointF(0, 0), room.size() / scale_), shown, sheet::look::wrappedTextOption(alignment));
        } else {
            p_.drawText(room, int(alignment), shown);
        }
        p_.restore();
    }

    // "Centre across selection": the empty cells to the right with the same
    // alignment share the cell's room.
    QRectF acrossRect(QRectF rect, const sheet::CellRange& area)
    {
        // The area extends through following cells that exist, are empty and are themselves
        // CenterAcross. It stops at the first cell that is missing, has content or has another
        // alignment.
        const int row = area.first.row;
        for (int col = area.last.col + 1; col < layout_.columnCount() && isEmptyCell(col, row); ++col) {
            const sheet::Cell* next = sheet_.cell(col, row);
            if (!next || styles_.style(next->xf()).horizontal != HAlign::CenterAcross)
                break;
            hideGridLine(col, row);
            rect.setRight(x(col + 1));
        }
        return rect;
    }

    const sheet::Sheet& sheet_;
    const SheetLayout& layout_;
    const CellStyles& styles_;
    QPainter& p_;
    sheet::CellRange cells_;
    QPointF origin_;
    double scale_;
    // Scaled fonts by font index, filled by fontOf.
    std::map<int, QFont> fonts_;
};

} // namespace

SheetPainter::SheetPainter(const Document& document, int sheet)
    : document_(document)
    , sheet_(sheet)
{
}

// Does nothing when no workbook is loaded or the sheet index is out of range. The range is
// normalised, and the painter's state is saved and restored around the pass.
void SheetPainter::paint(QPainter& painter, sheet::CellRange cells, QPointF origin, double scale, bool grid) const
{
    if (!document_.isLoaded() || sheet_ < 0 || sheet_ >= document_.sheetCount())
        return;
    painter.save();
    Pass(document_, sheet_, painter, cells.normalized(), origin, scale).paint(grid);
    painter.restore();
}

} // namespace lisdor
