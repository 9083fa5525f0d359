#pragma once

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class QTimer;
class QWidget;

// Answers the modal windows that open during a call under test, one step
// per window in the order they open: message boxes by a button, file
// dialogs by a file or by cancelling. A step may wait for something; a window
// that opens meanwhile gets the next step. Remembers the texts of the message
// boxes it answered.
class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    ModalScript& press(QMessageBox::StandardButton button);
    // A file dialog: chooses the file (its full name) and accepts.
    ModalScript& choose(const QString& file);
    // A file dialog: cancels; the folder and proposed name it showed are kept.
    ModalScript& cancel();
    // Any other window: the step does what it needs with it.
    ModalScript& handle(std::function<void(QWidget*)> step);
    // A window that stays after its step (a progress window): the step does
    // what it needs with it, and the window gets no other.
    ModalScript& handleStaying(std::function<void(QWidget*)> step);

    bool done() const { return steps_.empty(); }
    const QStringList& texts() const { return texts_; }
    // The folder and the file names selected when the last file dialog
    // opened.
    const QString& dialogFolder() const { return dialogFolder_; }
    const QStringList& dialogSelection() const { return dialogSelection_; }
    const QStringList& dialogFilters() const { return dialogFilters_; }

private:
    void tick();

    QTimer* timer_;
    bool stepping_ = false;
    QPointer<QWidget> handling_; // the window of the step running
    QList<QPointer<QWidget>> staying_; // windows that get no more steps
    std::deque<std::function<void(QWidget*)>> steps_;
    QStringList texts_;
    QString dialogFolder_;
    QStringList dialogSelection_;
    QStringList dialogFilters_;
};
