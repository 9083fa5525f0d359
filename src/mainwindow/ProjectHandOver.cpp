#include "mainwindow/ProjectHandOver.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

ProjectHandOver::ProjectHandOver(QWidget* mainWindow, std::function<void(const QString&)> open, QObject* parent)
    : QObject(parent)
    , mainWindow_(mainWindow)
    , open_(std::move(open))
{
}

void ProjectHandOver::take(const QString& file)
{
    const bool alreadyWaiting = waiting();
    pending_ = file;
    if (!alreadyWaiting)
        check(false);
}

void ProjectHandOver::check(bool settled)
{
    checking_ = false;
    if (pending_.isEmpty())
        return;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        watch(modal);
        return;
    }
    if (!settled) {
        // A modal window that has just closed may still be returning to the
        // code that opened it, which may open the next question at once:
        // one more turn of the event loop lets it.
        checking_ = true;
        QTimer::singleShot(0, this, [this] { check(true); });
        return;
    }
    const QString file = std::exchange(pending_, QString());
    // Dropped when the program is closing.
    if (mainWindow_ && mainWindow_->isVisible())
        open_(file);
}

void ProjectHandOver::watch(QWidget* modal)
{
    if (watched_ == modal)
        return;
    unwatch();
    watched_ = modal;
    modal->installEventFilter(this);
    watchedGone_ = connect(modal, &QObject::destroyed, this, [this] { closed(); });
}

void ProjectHandOver::unwatch()
{
    if (watched_)
        watched_->removeEventFilter(this);
    disconnect(watchedGone_);
    watched_ = nullptr;
}

void ProjectHandOver::closed()
{
    unwatch();
    if (!checking_) {
        checking_ = true;
        QTimer::singleShot(0, this, [this] { check(false); });
    }
}

bool ProjectHandOver::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watched_ && event->type() == QEvent::Hide)
        closed();
    return QObject::eventFilter(watched, event);
}
