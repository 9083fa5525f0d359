/*
 * Wraps one widget in a scroll area that scrolls in one direction only. The size hints come from
 * the widget's own sizes plus the frame, and across the scrolling direction also the bar's
 * thickness while barShown_ is set. follow() updates barShown_ after each resize and on the
 * widget's layout requests, then calls updateGeometry so the parent layout asks for the hints
 * again. An event filter on the widget mirrors its hiding and showing onto the area.
 */
#include "platform/widgets/OneWayScrollArea.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace widgets {

OneWayScrollArea::OneWayScrollArea(QWidget* widget, Qt::Orientation scrolling, QWidget* parent)
    : QScrollArea(parent)
    , scrolling_(scrolling)
{
    setFrameShape(QFrame::NoFrame);
    // The widget is stretched to the viewport; the bar across is always off, so it never takes
    // room that framed() does not count.
    setWidgetResizable(true);
    if (scrolling_ == Qt::Horizontal)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    else
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(widget);
    widget->installEventFilter(this);
    // Fixed across, so a layout gives the area exactly its hint in that direction.
    setSizePolicy(scrolling_ == Qt::Horizontal ? QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed)
                                               : QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding));
}

QSize OneWayScrollArea::widgetMinimum() const
{
    return widget() ? widget()->minimumSizeHint().expandedTo(widget()->minimumSize()) : QSize(0, 0);
}

QSize OneWayScrollArea::widgetPreferred() const
{
    // The preferred size is at least the least size and at most the widget's maximum.
    return widget() ? widget()->sizeHint().expandedTo(widgetMinimum()).boundedTo(widget()->maximumSize())
                    : QSize(0, 0);
}

bool OneWayScrollArea::needsBar() const
{
    const int room = scrolling_ == Qt::Horizontal ? width() : height();
    const int wanted = scrolling_ == Qt::Horizontal ? widgetMinimum().width() : widgetMinimum().height();
    // The frame is taken off on both sides, hence twice its width.
    return wanted > room - 2 * frameWidth();
}

QSize OneWayScrollArea::framed(QSize size) const
{
    size += QSize(2 * frameWidth(), 2 * frameWidth());
    if (!barShown_)
        return size;
    if (scrolling_ == Qt::Horizontal)
        return size + QSize(0, horizontalScrollBar()->sizeHint().height());
    return size + QSize(verticalScrollBar()->sizeHint().width(), 0);
}

QSize OneWayScrollArea::sizeHint() const
{
    return framed(widgetPreferred());
}

QSize OneWayScrollArea::minimumSizeHint() const
{
    // Along the scrolling direction: room for the bar's own buttons and a
    // little of its track.
    QSize least = widgetMinimum();
    if (scrolling_ == Qt::Horizontal)
        least.setWidth(3 * horizontalScrollBar()->sizeHint().height());
    else
        least.setHeight(3 * verticalScrollBar()->sizeHint().width());
    return framed(least);
}

bool OneWayScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget()) {
        if (event->type() == QEvent::HideToParent)
            hide();
        else if (event->type() == QEvent::ShowToParent)
            show();
        else if (event->type() == QEvent::LayoutRequest)
            follow(true); // the widget's layout asks for other room
    }
    return QScrollArea::eventFilter(watched, event);
}

void OneWayScrollArea::wheelEvent(QWheelEvent* event)
{
    // Either wheel turns the one scroll bar there is.
    QCoreApplication::sendEvent(scrolling_ == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar(), event);
}

void OneWayScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // Checked after the base class has resized, so needsBar reads the new size.
    follow(false);
}

void OneWayScrollArea::follow(bool widgetChanged)
{
    // The bar comes or goes: the room across changes with it.
    const bool bar = needsBar();
    // A changed widget forces updateGeometry even when the bar stays, since its sizes may have
    // changed.
    if (bar == barShown_ && !widgetChanged)
        return;
    barShown_ = bar;
    updateGeometry();
}

} // namespace widgets
