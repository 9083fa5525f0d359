/*
 * Paints the keys browser's description panel in three layers on each paint event: a filled
 * rectangle with an outline, an inset two-pixel frame, and the text. Colours are kept as Windows
 * colour integers and converted at paint time. setText schedules a repaint only when the text
 * actually changes.
 */
#include "documents/KeyDescription.h"

#include <QPainter>

namespace documents {

namespace {

constexpr int kAreaColour = 14481651;
constexpr int kInnerFrameColour = 11896985;
constexpr int kTextColour = 4079202;
constexpr int kInnerFrameWidth = 2;
constexpr int kTextMargin = 8;

} // namespace

QColor windowsColour(int bgr)
{
    // The low byte is red and the third byte is blue: 0x00112233 gives red 0x33, green 0x22 and
    // blue 0x11.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

KeyDescription::KeyDescription(QWidget* parent)
    : QWidget(parent)
{
    QFont bold = font();
    bold.setBold(true);
    // The bold font is set on the widget itself, so the painter picks it up for the text.
    setFont(bold);
}

void KeyDescription::setText(const QString& text)
{
    // An unchanged text skips the repaint.
    if (text == text_)
        return;
    text_ = text;
    update();
}

void KeyDescription::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The outline of drawRect reaches one pixel past the rectangle, so shrinking it by one keeps
    // the right and bottom edges inside the widget.
    const QRect area = rect().adjusted(0, 0, -1, -1);
    painter.setPen(windowsColour(kKeyPanelColour));
    painter.setBrush(windowsColour(kAreaColour));
    painter.drawRect(area);

    QPen inner(windowsColour(kInnerFrameColour));
    inner.setWidth(kInnerFrameWidth);
    inner.setJoinStyle(Qt::MiterJoin);
    painter.setPen(inner);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(3, 3, -3, -3));

    QString shown = text_;
    // CR LF must be replaced before lone CRs, or each CR LF would become two line breaks.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(u'\r', u'\n');
    painter.setPen(windowsColour(kTextColour));
    painter.drawText(rect().adjusted(kTextMargin, kTextMargin, -kTextMargin, -kTextMargin),
                     Qt::AlignCenter | Qt::TextWordWrap, shown);
}

} // namespace documents
