// The title bars of the program's small windows: the buttons each asks the
// window manager for, a fixed frame where the window has one, and no way to
// lose a window by a button it should not have, which some window managers
// draw anyway.

#include "TestProgram.h"

#include "chapters/THintForm.h"
#include "documents/TKeyForm.h"
#include "mainwindow/TAboutBox.h"
#include "mainwindow/TKoeffCalcFrm.h"
#include "platform/widgets/DBNumberEdit.h"
#include "support/ProgramTestMain.h"
#include "support/WindowStateLog.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

// These are the four windows checked here; addWindows and cleanup each list them, and both must
// stay in step with this enum.
enum class Window { CoefficientPicker, HintsWindow, KeysBrowser, AboutBox };

// Returns the program's global form pointer for each window; nullptr comes back only for a value
// outside the four enumerators.
QWidget* windowOf(Window window)
{
    switch (window) {
    case Window::CoefficientPicker:
        return KoeffCalcFrm;
    case Window::HintsWindow:
        return HintForm;
    case Window::KeysBrowser:
        return KeyForm;
    case Window::AboutBox:
        return AboutBox;
    }
    return nullptr;
}

// Gives both data-driven tests the same rows; closeButton and fixedSize say what each window's
// frame should offer. For example, the hints window gets neither a close button nor a fixed size.
void addWindows()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<bool>("closeButton");
    QTest::addColumn<bool>("fixedSize");
    QTest::newRow("coefficient picker") << Window::CoefficientPicker << false << true;
    QTest::newRow("hints window") << Window::HintsWindow << false << false;
    QTest::newRow("keys browser") << Window::KeysBrowser << true << true;
    QTest::newRow("about box") << Window::AboutBox << true << true;
}

} // namespace

class TitleBarsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestProgram> program;

private slots:
    // One started program serves every function and row, and cleanupTestCase releases it before
    // the test ends.
    void initTestCase() { program = std::make_unique<TestProgram>(); }
    void cleanupTestCase() { program.reset(); }

    void cleanup()
    {
        // Every window is hidden after each function, so the next row shows its window fresh and
        // no earlier window is left covering it.
        for (Window w : {Window::CoefficientPicker, Window::HintsWindow, Window::KeysBrowser, Window::AboutBox})
            windowOf(w)->hide();
    }

    void onlyTheButtonsOfTheWindowsFrame_data() { addWindows(); }
    void onlyTheButtonsOfTheWindowsFrame()
    {
        QFETCH(Window, window);
        QFETCH(bool, closeButton);
        QFETCH(bool, fixedSize);
        QWidget* w = windowOf(window);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const Qt::WindowFlags flags = w->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(flags.testFlag(Qt::WindowCloseButtonHint), closeButton);
        // A window counts as fixed-size when its minimum and maximum sizes are equal, and then it
        // must also be shown at that size.
        QCOMPARE(w->minimumSize() == w->maximumSize(), fixedSize);
        if (fixedSize)
            QCOMPARE(w->size(), w->minimumSize());
    }

    // Minimised behind a modal window, the program would wait on a window
    // nobody sees.
    void minimisedOrMaximisedItComesBack_data() { addWindows(); }
    void minimisedOrMaximisedItComesBack()
    {
        QFETCH(Window, window);
        QWidget* w = windowOf(window);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QSize size = w->size();
        for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
            // A fresh log for each state means took() sees only the change asked for in this pass.
            testing_support::WindowStateLog log(w);
            // The state is requested on the QWindow, as a window-manager button would request it;
            // the window must then go back to no state, stay visible and keep the size it was
            // shown with.
            w->windowHandle()->setWindowState(state);
            QTRY_VERIFY(log.took(state));
            QTRY_COMPARE(w->windowState(), Qt::WindowNoState);
            QVERIFY(w->isVisible());
            QCOMPARE(w->size(), size);
        }
    }

    // Without a close button the window still closes from the keyboard.
    void escapeClosesAWindowWithoutACloseButton()
    {
        KoeffCalcFrm->show();
        QVERIFY(QTest::qWaitForWindowExposed(KoeffCalcFrm));
        // The two windows without a close button are sent Escape in an input field inside them,
        // where focus sits while typing.
        QTest::keyClick(KoeffCalcFrm->UserCost->lineEdit(), Qt::Key_Escape);
        // This is checked right after the key with no wait, so the window must hide while the key
        // is being handled.
        QVERIFY(!KoeffCalcFrm->isVisible());

        HintForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(HintForm));
        QTest::keyClick(HintForm->HintMemo, Qt::Key_Escape);
        QVERIFY(!HintForm->isVisible());
    }
};

KERBO_PROGRAM_TEST_MAIN(TitleBarsTest)

#include "TitleBars_test.moc"
