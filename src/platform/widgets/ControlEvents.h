#pragma once

#include <QObject>

namespace widgets {

// The input events of a control that handlers bind to, gathered from the
// control's inner widgets: entering and leaving, keys down and up, mouse
// buttons released.
//
// Key handlers receive the key code by reference and may change it before
// the control sees the key: the control then handles the new key instead
// (0 drops the key), sent by the program rather than by the user. A typed
// character still reaches the control after a replaced key press, as a
// character without a key code, so replacing every key by Enter keeps a
// list's search by typing.
//
// Tab and Shift+Tab are the window's, not the control's: they move the focus
// (or type a tab into a text that takes tabs) before any key handler could
// replace them, so no handler sees them pressed.
class ControlEvents : public QObject {
    Q_OBJECT
public:
    explicit ControlEvents(QObject* parent);

    // Listens to a widget of the control (the control's editor, its list).
    void watch(QObject* widget);

signals:
    void entered();
    void exited();
    void keyDown(int& key, Qt::KeyboardModifiers modifiers);
    void keyUp(int& key, Qt::KeyboardModifiers modifiers);
    void mouseUp(Qt::MouseButton button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool replaying_ = false;
};

} // namespace widgets
