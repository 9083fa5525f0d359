/*
 * Makes a bold, white-on-colour, fixed-height caption that moves its top-level window when dragged
 * with the left button. A press first asks the window system to run the move itself. Only when it
 * refuses does the strip keep a grab offset and move the window on each mouse move until release.
 */
#include "refbooks/TitleStrip.h"

#include <QMouseEvent>
#include <QWindow>

TitleStrip::TitleStrip(const QString& text, const QColor& colour, QWidget* parent)
    : QLabel(text, parent)
{
    setObjectName(QStringLiteral("Label1"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(15);
    setFont(font);
    setFixedHeight(24);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::SizeAllCursor);
}

void TitleStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    QWidget* top = window();
    // startSystemMove returns false where the platform offers no system move, and then the manual
    // drag below takes over.
    if (top->windowHandle() && top->windowHandle()->startSystemMove())
        return;
    dragging_ = true;
    // For example, a press at (300,210) on a window whose frame starts at (250,200) keeps (50,10),
    // so the window trails the cursor by that offset.
    grab_ = event->globalPosition().toPoint() - top->frameGeometry().topLeft();
}

void TitleStrip::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        window()->move(event->globalPosition().toPoint() - grab_);
    QLabel::mouseMoveEvent(event);
}

void TitleStrip::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    QLabel::mouseReleaseEvent(event);
}
