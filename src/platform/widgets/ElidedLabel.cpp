/*
 * Paints a QLabel's text cut to the contents width with a trailing ellipsis, and lets layouts
 * shrink it to a few letters; the tooltip is the text given to the constructor.
 */
#include "platform/widgets/ElidedLabel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace widgets {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setToolTip(text);
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for a few letters and the ellipsis.
    return {fontMetrics().horizontalAdvance(QStringLiteral("Кол…")), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    // Eliding is redone on every paint, so a resize alone changes how much shows.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

} // namespace widgets
