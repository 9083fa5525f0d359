/*
 * A 10 ms timer polls for the application's active modal widget and hands each new visible one to
 * the front step of a queue filled by press, choose, cancel, handle and handleStaying. The step
 * runs from a zero-delay single shot rather than inside the timeout, with stepping_ blocking
 * further dispatch until it starts and handling_ marking the window it works on. Message box texts
 * and the last file dialog's folder, selection and filters are recorded for the test to read.
 */
#include "ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <utility>

ModalScript::ModalScript()
    : timer_(new QTimer)
{
    timer_->setInterval(10);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { tick(); });
    timer_->start();
}

ModalScript::~ModalScript()
{
    delete timer_;
}

void ModalScript::tick()
{
    QWidget* modal = QApplication::activeModalWidget();
    // A window whose step is still running (waiting for something) is that
    // step's to answer.
    if (stepping_ || !modal || !modal->isVisible() || steps_.empty() || modal == handling_ || staying_.contains(modal))
        return;
    // The step runs outside the timer: a step may open a window of its own
    // (the overwrite question of a file dialog), which a later tick answers.
    stepping_ = true;
    // The QPointer covers a window that closes before the single shot fires; the step then stays
    // queued for the next window. With timer_ as context, the call is dropped if the script is
    // destroyed first.
    QTimer::singleShot(0, timer_, [this, modal = QPointer<QWidget>(modal)] {
        stepping_ = false;
        if (!modal || steps_.empty())
            return;
        const auto step = steps_.front();
        steps_.pop_front();
        // Saved and restored so that a step running a nested event loop keeps its window skipped,
        // and the outer window is skipped again once the inner step returns.
        const QPointer<QWidget> outer = std::exchange(handling_, modal);
        step(modal);
        handling_ = outer;
    });
}

ModalScript& ModalScript::press(QMessageBox::StandardButton button)
{
    steps_.push_back([this, button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // Any other window is noted and closed, so the script does not stall on it; the step is
        // still used up.
        if (!box) {
            texts_ << QStringLiteral("<not a message box: %1>").arg(modal->objectName());
            modal->close();
            return;
        }
        texts_ << box->text();
        // A box lacking the requested button is rejected instead.
        if (QAbstractButton* b = box->button(button))
            b->click();
        else
            box->reject();
    });
    return *this;
}

ModalScript& ModalScript::choose(const QString& file)
{
    steps_.push_back([this, file](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            texts_ << QStringLiteral("<not a file dialog>");
            modal->close();
            return;
        }
        // These are read before the name is set, so they hold what the dialog proposed when it
        // opened.
        dialogFolder_ = dialog->directory().absolutePath();
        dialogSelection_ = dialog->selectedFiles();
        dialogFilters_ = dialog->nameFilters();
        // Typed into the name line: selectFile() leaves a focused line alone.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(file);
        else
            dialog->selectFile(file);
        static_cast<QDialog*>(dialog)->accept(); // public in QDialog
    });
    return *this;
}

ModalScript& ModalScript::cancel()
{
    steps_.push_back([this](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog) {
            dialogFolder_ = dialog->directory().absolutePath();
            dialogSelection_ = dialog->selectedFiles();
            dialogFilters_ = dialog->nameFilters();
        }
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        else
            modal->close();
    });
    return *this;
}

ModalScript& ModalScript::handle(std::function<void(QWidget*)> step)
{
    steps_.push_back(std::move(step));
    return *this;
}

ModalScript& ModalScript::handleStaying(std::function<void(QWidget*)> step)
{
    steps_.push_back([this, step = std::move(step)](QWidget* modal) {
        // Noted before the step runs, so once the step returns, the window, which is still open,
        // is never matched again.
        staying_ << modal;
        step(modal);
    });
    return *this;
}
