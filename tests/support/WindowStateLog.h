#pragma once

#include <QList>
#include <QObject>

class QWidget;

namespace testing_support {

// Every state a window was told it took (minimised, maximised ...), in
// order, while the log lives. A window manager's change reaches the window
// after the call that asked for it.
class WindowStateLog : public QObject {
public:
    explicit WindowStateLog(QWidget* window);

    bool took(Qt::WindowState state) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QList<Qt::WindowStates> states_;
};

} // namespace testing_support
