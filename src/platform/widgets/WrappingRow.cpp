/*
 * Lays out items in a row split at trailingFrom_ into a left group and a right group. breakLines
 * decides the lines for a width, and arrange walks them both to measure (heightForWidth) and to
 * place (setGeometry), so the height reported and the placement agree. Empty items, such as hidden
 * widgets, are skipped in every measure. The layout deletes the items it still holds when
 * destroyed; takeAt hands an item back to the caller.
 */
#include "platform/widgets/WrappingRow.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace widgets {

WrappingRow::WrappingRow(QWidget* parent)
    : QLayout(parent)
{
}

WrappingRow::~WrappingRow()
{
    for (QLayoutItem* item : items_)
        delete item;
}

void WrappingRow::addStretch()
{
    // Marks the current count; calling again moves the mark, so only the last call counts.
    trailingFrom_ = int(items_.size());
    invalidate();
}

void WrappingRow::addItem(QLayoutItem* item)
{
    items_.push_back(item);
    invalidate();
}

int WrappingRow::count() const
{
    return int(items_.size());
}

QLayoutItem* WrappingRow::itemAt(int index) const
{
    return index >= 0 && index < count() ? items_[std::size_t(index)] : nullptr;
}

QLayoutItem* WrappingRow::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = items_[std::size_t(index)];
    items_.erase(items_.begin() + index);
    // Keeps the mark on the same item when an earlier item is removed.
    if (trailingFrom_ > index)
        --trailingFrom_;
    invalidate();
    return item;
}

Qt::Orientations WrappingRow::expandingDirections() const
{
    return {};
}

bool WrappingRow::hasHeightForWidth() const
{
    return true;
}

int WrappingRow::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // The margins come off the width before breaking lines and are added back to the height.
    return arrange(QRect(0, 0, std::max(0, width - m.left() - m.right()), 0), false) + m.top() + m.bottom();
}

QSize WrappingRow::sizeHint() const
{
    int width = 0;
    int height = 0;
    int shown = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
        ++shown;
    }
    // n shown items have n - 1 gaps between them.
    width += gap() * std::max(0, shown - 1);
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize WrappingRow::minimumSize() const
{
    // One widget a line.
    QSize widest;
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty())
            widest = widest.expandedTo(item->sizeHint());
    }
    const QMargins m = contentsMargins();
    return {widest.width() + m.left() + m.right(), widest.height() + m.top() + m.bottom()};
}

void WrappingRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

int WrappingRow::gap() const
{
    int gap = spacing();
    // A negative spacing falls back to the style's spacing between push buttons, when there is a
    // parent widget.
    if (gap < 0 && parentWidget())
        gap = parentWidget()->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
    return std::max(0, gap);
}

int WrappingRow::itemWidth(int index, int room) const
{
    // An item wider than the room is narrowed to it, and a negative room gives 0.
    return std::max(0, std::min(items_[std::size_t(index)]->sizeHint().width(), room));
}

std::vector<WrappingRow::Line> WrappingRow::breakLines(int width) const
{
    const int trailing = trailingFrom_ < 0 ? count() : trailingFrom_;
    // Everything on one line when it fits there.
    int total = -gap();
    for (int i = 0; i < count(); ++i) {
        if (!items_[std::size_t(i)]->isEmpty())
            total += gap() + itemWidth(i, width);
    }
    if (total <= width)
        return {{0, count()}};
    // Otherwise each group starts a line, and runs on where it must.
    std::vector<Line> lines;
    for (const Line group : {Line{0, trailing}, Line{trailing, count()}}) {
        int start = group.first;
        int used = 0; // 0: the line holds nothing yet
        for (int i = group.first; i < group.end; ++i) {
            if (items_[std::size_t(i)]->isEmpty())
                continue;
            const int w = itemWidth(i, width);
            // A line breaks only once it holds something, so an item wider than the row still gets
            // its own line.
            if (used > 0 && used + gap() + w > width) {
                lines.push_back({start, i});
                start = i;
                used = 0;
            }
            // At least 1, so a zero-width item still marks the line as holding something.
            used += (used > 0 ? gap() : 0) + std::max(1, w);
        }
        if (used > 0)
            lines.push_back({start, group.end});
    }
    return lines;
}

int WrappingRow::arrange(const QRect& rect, bool place) const
{
    const int trailing = trailingFrom_ < 0 ? count() : trailingFrom_;
    int y = rect.y();
    bool first = true;
    for (const Line& line : breakLines(rect.width())) {
        int height = 0;
        for (int i = line.first; i < line.end; ++i) {
            if (!items_[std::size_t(i)]->isEmpty())
                height = std::max(height, items_[std::size_t(i)]->sizeHint().height());
        }
        if (!first)
            y += gap();
        first = false;
        if (place) {
            auto put = [&](int i, int x) {
                QLayoutItem* item = items_[std::size_t(i)];
                const int h = item->sizeHint().height();
                // Centred vertically in its line: a 20-pixel item in a 30-pixel line starts 5
                // pixels down.
                item->setGeometry(QRect(x, y + (height - h) / 2, itemWidth(i, rect.width()), h));
            };
            int left = rect.x();
            for (int i = line.first; i < std::min(line.end, trailing); ++i) {
                if (items_[std::size_t(i)]->isEmpty())
                    continue;
                put(i, left);
                left += itemWidth(i, rect.width()) + gap();
            }
            int right = rect.x() + rect.width();
            // Trailing items are placed from the right edge leftwards, last item first.
            for (int i = line.end - 1; i >= std::max(line.first, trailing); --i) {
                if (items_[std::size_t(i)]->isEmpty())
                    continue;
                right -= itemWidth(i, rect.width());
                put(i, right);
                right -= gap();
            }
        }
        y += height;
    }
    // The height used is the lines' heights plus the gaps between them.
    return y - rect.y();
}

} // namespace widgets
