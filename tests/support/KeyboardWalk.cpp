/*
 * Drives a window's keyboard focus with real Tab and Shift+Tab key clicks and compares the
 * controls reached with the order a KeyboardWalk expects. walkThrough focuses the first control,
 * then visit presses the key repeatedly through press and names each stop with focusedControl;
 * differs turns each mismatch into a readable report. focusedControl reads the application's focus
 * widget afresh on every call, so the walk needs an active window, and walkThrough waits for one
 * before anything else.
 */
#include "support/KeyboardWalk.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace testing_support {

namespace {

// The name recorded for a stop outside a stretch; the expected lists use the same text, so the two
// compare equal.
const QString kOutside = QStringLiteral("<outside>");

// Tab or Shift+Tab in the focused control, as a keyboard gives them.
void press(bool forward, const KeyboardWalk& walk)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    Qt::KeyboardModifiers modifiers = forward ? Qt::NoModifier : Qt::ShiftModifier;
    // Ctrl is added only while the focus is in one of the walk's typingTabs controls, because a
    // plain Tab there would be typed as text instead of moving the focus.
    if (walk.typingTabs.contains(focusedControl(walk.controls)))
        modifiers |= Qt::ControlModifier;
    QTest::keyClick(focus, forward ? Qt::Key_Tab : Qt::Key_Backtab, modifiers);
}

// The controls visited pressing the key `presses` times, the start included;
// a control outside a stretch reads as kOutside.
QStringList visit(bool forward, int presses, const KeyboardWalk& walk)
{
    const auto here = [&walk] {
        const QString name = focusedControl(walk.controls);
        // In a stretch, every stop not named in controls becomes kOutside, including the "<class
        // name>" form focusedControl gives, so any widget beyond the stretch matches.
        return walk.wholeWindow || walk.controls.contains(name) ? name : kOutside;
    };
    QStringList visited{here()};
    for (int i = 0; i < presses; ++i) {
        press(forward, walk);
        visited << here();
    }
    return visited;
}

QString differs(const char* keys, const QStringList& visited, const QStringList& expected)
{
    // An empty result means a match, so walkThrough can join both directions and still get an
    // empty text only when both agree.
    if (visited == expected)
        return QString();
    return QStringLiteral("%1 visited\n  %2\nexpected\n  %3\n")
        .arg(QString::fromLatin1(keys), visited.join(QStringLiteral(", ")), expected.join(QStringLiteral(", ")));
}

} // namespace

QString focusedControl(const QStringList& names)
{
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* w = focus; w; w = w->parentWidget())
        if (names.contains(w->objectName()))
            return w->objectName();
    if (!focus)
        return QStringLiteral("<no focus>");
    return QStringLiteral("<%1 %2>").arg(QString::fromLatin1(focus->metaObject()->className()), focus->objectName());
}

QString walkThrough(QWidget* window, const KeyboardWalk& walk)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return QStringLiteral("the window did not become active");
    if (walk.controls.isEmpty())
        return QString(); // nothing to reach
    QWidget* first = window->findChild<QWidget*>(walk.controls.first());
    if (!first)
        return QStringLiteral("no control ") + walk.controls.first();
    first->setFocus(Qt::TabFocusReason);

    const int count = int(walk.controls.size());
    QStringList forward = walk.controls;
    // Forward with controls a, b, c and three presses gives a, b, c and then a again for a whole
    // window, or kOutside for a stretch.
    forward << (walk.wholeWindow ? walk.controls.first() : kOutside);
    QStringList backward = walk.controls;
    // Backward starts where the forward walk ended. For a whole window, three presses give a, c,
    // b, a. For a stretch, four presses give kOutside, c, b, a, kOutside, because Shift+Tab must
    // first re-enter at the last control and finally leave before the first.
    std::reverse(backward.begin(), backward.end());
    if (walk.wholeWindow)
        backward.prepend(walk.controls.first());
    else
        backward = QStringList{kOutside} + backward + QStringList{kOutside};
    // The Shift+Tab walk starts from the focus the Tab walk left, so the two calls must stay in
    // this order.
    const QString there = differs("Tab", visit(true, count, walk), forward);
    return there + differs("Shift+Tab", visit(false, int(backward.size()) - 1, walk), backward);
}

bool leavesBy(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // A window with no control to focus takes its keys itself.
    QWidget* focus = QApplication::focusWidget();
    // With no focused widget, the key goes to the window itself; a hidden window afterwards counts
    // as left, whatever hid it.
    QTest::keyClick(focus ? focus : window, key, modifiers);
    return !window->isVisible();
}

} // namespace testing_support
