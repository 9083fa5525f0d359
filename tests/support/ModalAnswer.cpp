/*
 * Answers one modal message box that appears during a later blocking call. The constructor starts
 * a 10 ms polling timer parented to the application, which keeps firing inside the box's nested
 * event loop. Once the active modal widget is a QMessageBox and has become the active window, or
 * after kActivationPolls polls, the timer records the box's caption, text, icon, visible buttons
 * and the reasons it is not in front. It then answers the box and deletes itself.
 */
#include "ModalAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace testing_support {

namespace {

// How many polls a box that is up may take to become the active window.
constexpr int kActivationPolls = 50;

} // namespace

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
    // In Escape mode the button is ignored, so NoButton is passed.
    return ModalAnswer(QMessageBox::NoButton, true);
}

void ModalAnswer::arm()
{
    // Polls until the box is up: it opens inside the call under test.
    auto* timer = new QTimer(qApp);
    timer_ = timer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, waited = 0]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The window system activates a window shortly after it is shown.
        if (QApplication::activeWindow() != box && ++waited < kActivationPolls)
            return;
        timer->stop();
        // deleteLater rather than delete, because this runs inside the timer's own signal; the
        // QPointer in timer_ then lets the destructor skip a timer already gone.
        timer->deleteLater();
        seen_ = true;
        caption_ = box->windowTitle();
        text_ = box->text();
        icon_ = box->icon();
        for (QAbstractButton* b : box->buttons())
            if (!b->isHidden())
                buttons_ << box->standardButton(b);
        if (!box->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            notInFront_ << QStringLiteral("not kept on top");
        if (box->windowModality() != Qt::ApplicationModal)
            notInFront_ << QStringLiteral("not modal to the program");
        if (QApplication::activeWindow() != box)
            notInFront_ << QStringLiteral("not the active window");
        if (!box->isAncestorOf(QApplication::focusWidget()))
            notInFront_ << QStringLiteral("the focus elsewhere");
        if (escape_) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
        } else if (QAbstractButton* b = box->button(button_)) {
            b->click();
        } else {
            // A box without the requested button is rejected rather than left open, so the call
            // under test returns.
            box->reject();
        }
    });
    timer->start();
}

} // namespace testing_support
