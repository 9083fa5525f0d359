#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

class QWidget;

namespace testing_support {

// A walk through a window with the keyboard alone.
struct KeyboardWalk {
    // The controls Tab reaches, by object name, in order from the first. A
    // control is the focused widget or its nearest ancestor named here.
    QStringList controls;
    // The whole window: Tab after the last control comes round to the first.
    // Otherwise a stretch of a larger window, which Tab after the last
    // control and Shift+Tab before the first leave.
    bool wholeWindow = true;
    // Controls that take Tab as text: the walk leaves them with Ctrl+Tab and
    // Ctrl+Shift+Tab.
    QStringList typingTabs = {};
};

// Makes the window active, focuses the walk's first control and presses Tab
// through the controls (round to the first, or out of the stretch), then
// Shift+Tab back the same way. What went otherwise, or an empty text. A walk
// without controls only makes the window active.
QString walkThrough(QWidget* window, const KeyboardWalk& walk);

// Presses the key (with the modifiers) in the focused control; true when the
// window is hidden then.
bool leavesBy(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The walk's name of the focused control: its own or its nearest ancestor's
// object name among names, else its class and name in angle brackets.
QString focusedControl(const QStringList& names);

} // namespace testing_support
