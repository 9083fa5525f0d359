/*
 * Turns a watched widget's focus, mouse-release and key events into signals. Focus changes caused
 * by a popup are skipped. A Tab or Shift+Tab press is left to focus navigation. Every other key
 * event is signalled first. If key no longer equals the event's own key after the signals run, the
 * original event is swallowed and replayed with the new key, with any typed character sent
 * separately. replaying_ keeps the filter from handling its own replays.
 */
#include "platform/widgets/ControlEvents.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace widgets {

namespace {

// The keys that move the focus through a window: Tab and Shift+Tab, without
// Ctrl or Alt.
bool movesFocus(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)
        && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

ControlEvents::ControlEvents(QObject* parent)
    : QObject(parent)
{
}

void ControlEvents::watch(QObject* widget)
{
    widget->installEventFilter(this);
}

bool ControlEvents::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // A popup of the control itself (its list, its calculator) is no
        // entering or leaving.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            emit entered();
        break;
    case QEvent::FocusOut:
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            emit exited();
        break;
    case QEvent::MouseButtonRelease:
        emit mouseUp(static_cast<QMouseEvent*>(event)->button());
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (replaying_)
            break;
        auto* original = static_cast<QKeyEvent*>(event);
        const bool press = event->type() == QEvent::KeyPress;
        // Only the press is let through untouched, so focus navigation works; its release is still
        // signalled.
        if (press && movesFocus(*original))
            break;
        int key = original->key();
        if (press)
            emit keyDown(key, original->modifiers());
        else
            emit keyUp(key, original->modifiers());
        // An unchanged key lets the original event reach the widget as usual.
        if (key == original->key())
            break;
        // sendEvent re-enters this filter at once; the guard keeps those replays from being
        // signalled, and resets the flag even if a handler throws.
        const QScopedValueRollback<bool> guard(replaying_, true);
        if (key != 0) {
            // The text is left out so the widget sees only the new key; the typed character, if
            // any, follows in its own event.
            QKeyEvent replacement(event->type(), key, original->modifiers(), QString(), original->isAutoRepeat());
            QCoreApplication::sendEvent(watched, &replacement);
        }
        // A key changed to 0 drops the key itself but keeps a printable character: with text "a",
        // only the character event is sent.
        if (press && !original->text().isEmpty() && original->text().front().isPrint()) {
            QKeyEvent character(QEvent::KeyPress, 0, original->modifiers(), original->text());
            QCoreApplication::sendEvent(watched, &character);
        }
        // Returning true stops the original event from reaching the widget.
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace widgets
