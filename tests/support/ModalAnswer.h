#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QString>
#include <QStringList>

#include <functional>

namespace testing_support {

// Answers the next modal message box that opens: presses the given button
// once the box is up, and remembers its caption, text and icon.
class ModalAnswer {
public:
    explicit ModalAnswer(QMessageBox::StandardButton button);
    // A box that never came is no longer waited for.
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;
    // Presses Escape instead of a button.
    static ModalAnswer escape();

    bool seen() const { return seen_; }
    QString caption() const { return caption_; }
    QString text() const { return text_; }
    QMessageBox::Icon icon() const { return icon_; }
    QList<QMessageBox::StandardButton> buttons() const { return buttons_; }
    // What kept the box, as it was answered, from standing in front of every
    // window of the program with the keyboard focus; empty when nothing did.
    // (The stacking itself is the window manager's: what is asked of it.)
    QStringList notInFront() const { return notInFront_; }

private:
    ModalAnswer(QMessageBox::StandardButton button, bool useEscape);
    void arm();

    QMessageBox::StandardButton button_;
    bool escape_ = false;
    bool seen_ = false;
    QString caption_;
    QString text_;
    QMessageBox::Icon icon_ = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons_;
    QStringList notInFront_;
    QPointer<QTimer> timer_;
};

} // namespace testing_support
