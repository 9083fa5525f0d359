/*
 * Tests a scroll area that scrolls only sideways around a 300 by 100 strip. The bar appears only
 * when the window is narrower than 300 pixels. The area then grows by the bar's height, so the
 * strip's 100 pixels are never cut, and the vertical wheel scrolls it sideways. The area also
 * hides and shows with the strip. init builds a fresh window for each test, and cleanup destroys
 * it together with its children.
 */
#include "platform/widgets/OneWayScrollArea.h"

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QVBoxLayout>

#include <memory>

using widgets::OneWayScrollArea;

// A strip that needs 300 x 100 pixels, scrolling sideways in a window whose
// layout gives it the height it asks for.
class OneWayScrollAreaTest : public QObject {
    Q_OBJECT

private:
    // The window owns the layout, the area and the strip; the raw pointers are valid only between
    // init and cleanup.
    std::unique_ptr<QWidget> window;
    QWidget* strip = nullptr;
    OneWayScrollArea* area = nullptr;

    void resizeWindow(int width)
    {
        // The height of 400 is more than enough; the stretch below the area takes what is left.
        // Events are processed twice so that layout requests posted while the first resize is
        // handled are also carried out.
        window->resize(width, 400);
        QApplication::processEvents();
        QApplication::processEvents();
    }

private slots:
    void init()
    {
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        strip = new QWidget;
        strip->setMinimumSize(300, 100);
        // The strip is handed to the area, which scrolls it horizontally only.
        area = new OneWayScrollArea(strip, Qt::Horizontal, window.get());
        column->addWidget(area);
        // Without the stretch the area would fill all 400 pixels instead of keeping the height it
        // asks for.
        column->addStretch(1);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup() { window.reset(); }

    void theBarComesOnlyWhenNeededAndCutsNothing()
    {
        resizeWindow(400);
        // At 400 wide the 300-pixel strip fits, so there is no bar and the area is exactly 100
        // high.
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QCOMPARE(area->height(), 100);

        resizeWindow(200);
        // At 200 wide the strip does not fit; the area grows to 100 plus the bar's height (117
        // with a 17-pixel bar), waited for with QTRY because the relayout may come later.
        QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
        QTRY_COMPARE(area->height(), 100 + area->horizontalScrollBar()->height());
        QCOMPARE(area->viewport()->height(), 100); // the strip whole, the bar below it
        QVERIFY(!area->verticalScrollBar()->isVisible());
        // The minimum width is below 200, which is what lets the layout shrink the area under the
        // strip's width.
        QVERIFY(area->minimumSizeHint().width() < 200);
        // The common wheel scrolls sideways.
        const QPoint over = area->viewport()->rect().center();
        // One wheel notch downwards (angle delta -120 on the y axis) over the viewport's centre; a
        // horizontal value above 0 proves it scrolled sideways.
        QWheelEvent wheel(over, area->viewport()->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &wheel);
        QVERIFY(area->horizontalScrollBar()->value() > 0);

        // Widening back to 400 removes the bar and returns the height to 100.
        resizeWindow(400);
        QTRY_COMPARE(area->height(), 100);
        QVERIFY(!area->horizontalScrollBar()->isVisible());
    }

    void goesWithItsWidget()
    {
        // Hiding the strip hides the area too, and showing it brings both back.
        strip->hide();
        QVERIFY(!area->isVisible());
        strip->show();
        QVERIFY(area->isVisible());
        QVERIFY(strip->isVisible());
    }
};

QTEST_MAIN(OneWayScrollAreaTest)

#include "OneWayScrollArea_test.moc"
