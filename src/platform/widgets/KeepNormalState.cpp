/*
 * Keeps a window out of the minimized and maximized states. keepNormalState attaches a keeper
 * owned by the window; the keeper watches its state changes and clears just those two flags,
 * keeping any others.
 */
#include "platform/widgets/KeepNormalState.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace widgets {

namespace {

constexpr Qt::WindowStates kRefused = Qt::WindowMinimized | Qt::WindowMaximized;

class NormalStateKeeper : public QObject {
public:
    explicit NormalStateKeeper(QWidget* window)
        : QObject(window)
        , window_(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::WindowStateChange && (window_->windowState() & kRefused))
            // Put back after the change is through, not inside its event.
            QTimer::singleShot(0, this, [this] { window_->setWindowState(window_->windowState() & ~kRefused); });
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};

} // namespace

void keepNormalState(QWidget* window)
{
    // The window is the keeper's parent and deletes it along with itself.
    new NormalStateKeeper(window);
}

} // namespace widgets
