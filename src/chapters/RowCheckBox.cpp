/*
 * A check box that draws its own indicator and a word-wrapped caption. Its height follows its
 * width through heightForWidth. textRect is shared by the size hints and by paintEvent, so the
 * space the layout grants and the text drawn agree. hitButton widens the click area to the whole
 * widget.
 */
#include "chapters/RowCheckBox.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <climits>

namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
constexpr int kPadding = 2;

} // namespace

RowCheckBox::RowCheckBox(QWidget* parent)
    : widgets::DBCheckBox(parent)
{
    // A fixed vertical policy with height-for-width makes layouts give the box exactly
    // heightForWidth of the width they assign.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int RowCheckBox::textLeft() const
{
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this)
        + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
}

QRect RowCheckBox::textRect(int width) const
{
    // The floor of 1 keeps the text rectangle valid when the widget is narrower than the box and
    // its spacing.
    const int available = std::max(1, width - textLeft());
    // An unbounded height lets boundingRect return the full wrapped height of the caption.
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, available, INT_MAX), kTextFlags, text());
    return QRect(textLeft(), kPadding, available, bounds.height());
}

int RowCheckBox::heightForWidth(int width) const
{
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    // For example, an indicator of 13 and two 16-pixel lines of caption give max(13, 32) + 4 = 36.
    return std::max(indicator, textRect(width).height()) + 2 * kPadding;
}

QSize RowCheckBox::sizeHint() const
{
    // The preferred width is the caption on one line, so the preferred height is that of a single
    // line.
    const int width = textLeft() + fontMetrics().horizontalAdvance(text()) + kPadding;
    return QSize(width, heightForWidth(width));
}

QSize RowCheckBox::minimumSizeHint() const
{
    // The box, and one line of the caption.
    return QSize(textLeft(), heightForWidth(QWIDGETSIZE_MAX));
}

void RowCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const int indicatorHeight = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    const int lineHeight = fontMetrics().height();
    // The box stands beside the first line of the caption.
    option.rect = QRect(0, kPadding + std::max(0, (lineHeight - indicatorHeight) / 2),
                        style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this), indicatorHeight);
    // Focus is cleared from the box's option; the focus frame is drawn around the caption below
    // instead.
    option.state &= ~QStyle::State_HasFocus;
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);

    const QRect caption = textRect(width());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption, kTextFlags, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = caption.adjusted(-1, 0, 1, 0);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

bool RowCheckBox::hitButton(const QPoint& pos) const
{
    // Any point inside the widget, caption or margin, counts as a click on the box.
    return rect().contains(pos);
}
