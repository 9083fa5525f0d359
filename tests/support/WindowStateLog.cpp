/*
 * Records the window's state after each WindowStateChange event, through an event filter on that
 * one window; took asks whether any recorded state included the given flag.
 */
#include "WindowStateLog.h"

#include <QEvent>
#include <QWidget>

namespace testing_support {

WindowStateLog::WindowStateLog(QWidget* window)
    : window_(window)
{
    window->installEventFilter(this);
}

bool WindowStateLog::took(Qt::WindowState state) const
{
    for (Qt::WindowStates s : states_)
        if (s.testFlag(state))
            return true;
    return false;
}

bool WindowStateLog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::WindowStateChange)
        states_ << window_->windowState();
    return QObject::eventFilter(watched, event);
}

} // namespace testing_support
