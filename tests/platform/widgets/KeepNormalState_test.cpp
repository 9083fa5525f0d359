/*
 * Checks that keepNormalState brings a window back to no state after its native window is
 * minimised or maximised, and that without it the state stays. WindowStateLog first confirms the
 * window really took the requested state, so a later no-state result shows an undo rather than a
 * request that was never applied.
 */
#include "platform/widgets/KeepNormalState.h"
#include "support/WindowStateLog.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

class KeepNormalStateTest : public QObject {
    Q_OBJECT

private slots:
    // As a window manager does it: through the native window.
    void aWindowMinimisedOrMaximisedComesBack_data()
    {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::addColumn<bool>("kept");
        QTest::newRow("minimised") << Qt::WindowMinimized << true;
        QTest::newRow("maximised") << Qt::WindowMaximized << true;
        QTest::newRow("minimised, not kept") << Qt::WindowMinimized << false;
    }

    void aWindowMinimisedOrMaximisedComesBack()
    {
        QFETCH(Qt::WindowState, state);
        QFETCH(bool, kept);
        QWidget window;
        if (kept)
            widgets::keepNormalState(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        testing_support::WindowStateLog log(&window);
        window.windowHandle()->setWindowState(state);
        // Waits until the widget has seen the state change before checking what follows it.
        QTRY_VERIFY(log.took(state));
        if (kept)
            QTRY_COMPARE(window.windowState(), Qt::WindowNoState);
        else
            QCOMPARE(window.windowState(), state);
        // The window stays visible whether or not the state was undone.
        QVERIFY(window.isVisible());
    }
};

QTEST_MAIN(KeepNormalStateTest)

#include "KeepNormalState_test.moc"
