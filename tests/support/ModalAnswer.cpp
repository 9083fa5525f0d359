#include "ModalAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace testing_support {

ModalAnswer::ModalAnswer(QMessageBox::StandardButton button)
    : ModalAnswer(button, false)
{
}

ModalAnswer::ModalAnswer(QMessageBox::StandardButton button, bool useEscape)
    : button_(button)
    , escape_(useEscape)
{
    arm();
}

ModalAnswer::~ModalAnswer()
{
    delete timer_;
}

ModalAnswer ModalAnswer::escape()
{
    return ModalAnswer(QMessageBox::NoButton, true);
}

void ModalAnswer::arm()
{
    // Polls until the box is up: it opens inside the call under test.
    auto* timer = new QTimer(qApp);
    timer_ = timer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        seen_ = true;
        caption_ = box->windowTitle();
        text_ = box->text();
        icon_ = box->icon();
        for (QAbstractButton* b : box->buttons())
            if (!b->isHidden())
                buttons_ << box->standardButton(b);
        if (escape_) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
        } else if (QAbstractButton* b = box->button(button_)) {
            b->click();
        } else {
            box->reject();
        }
    });
    timer->start();
}

} // namespace testing_support
