#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QStringList>

namespace testing_support {

// Watches every message box that opens while it lives, however many: answers
// each once it is up, with the next of the given buttons (Escape when they
// are used up), and remembers their texts and whether a box opened while
// another was still open.
class MessageBoxWatch : public QObject {
public:
    explicit MessageBoxWatch(QList<QMessageBox::StandardButton> answers = {});
    ~MessageBoxWatch() override;

    const QStringList& texts() const { return texts_; }
    // A box opened over another box.
    bool stacked() const { return stacked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answer(QMessageBox* box);

    QList<QMessageBox::StandardButton> answers_;
    QStringList texts_;
    int open_ = 0;
    bool stacked_ = false;
};

} // namespace testing_support
