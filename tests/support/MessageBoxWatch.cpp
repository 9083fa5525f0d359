/*
 * Counts, records and answers message boxes through an event filter on the whole application, so a
 * box opened by any code under test is seen. A Show event records the text, marks stacking when
 * another box is still open, and queues the answer; the matching Hide lowers the count again.
 */
#include "MessageBoxWatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace testing_support {

MessageBoxWatch::MessageBoxWatch(QList<QMessageBox::StandardButton> answers)
    : answers_(std::move(answers))
{
    qApp->installEventFilter(this);
}

MessageBoxWatch::~MessageBoxWatch()
{
    qApp->removeEventFilter(this);
}

bool MessageBoxWatch::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box && event->type() == QEvent::Show) {
        if (open_ > 0)
            stacked_ = true;
        ++open_;
        texts_ << box->text();
        // Answered from the box's own event loop.
        QTimer::singleShot(0, box, [this, guarded = QPointer<QMessageBox>(box)] {
            if (guarded)
                answer(guarded);
        });
    } else if (box && event->type() == QEvent::Hide) {
        --open_;
    }
    return QObject::eventFilter(watched, event);
}

void MessageBoxWatch::answer(QMessageBox* box)
{
    if (!answers_.isEmpty()) {
        // The answer is used up even when the box lacks that button, and the box then gets Escape
        // instead.
        if (QAbstractButton* button = box->button(answers_.takeFirst())) {
            button->click();
            return;
        }
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
}

} // namespace testing_support
