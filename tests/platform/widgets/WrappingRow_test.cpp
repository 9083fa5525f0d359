/*
 * Tests a layout that places widgets left to right and wraps them onto further lines when the row
 * is too narrow. A stretch splits the widgets into a left group and a right group, and the right
 * group is aligned to the right edge. As the width shrinks, the right group moves below, then the
 * left group wraps too, then each widget takes its own line. A widget wider than the row is
 * narrowed to the row's width. heightForWidth gives the same height that setGeometry then uses.
 */
#include "platform/widgets/WrappingRow.h"

#include <QTest>
#include <QWidget>

#include <array>
#include <memory>

using widgets::WrappingRow;

// Lets QList<QRect> serve as a QTest data column.
Q_DECLARE_METATYPE(QList<QRect>)

namespace {

// A widget that prefers a size and can be made narrower.
class Block : public QWidget {
public:
    // Prefers width × 20 but can be narrowed down to 40 × 20, which is what lets the 200-pixel
    // block shrink to 150.
    Block(int width, QWidget* parent)
        : QWidget(parent)
        , width_(width)
    {
        setMinimumSize(40, 20);
    }
    QSize sizeHint() const override { return {width_, 20}; }

private:
    int width_;
};

} // namespace

// Four widgets of 100, 200 | 80, 120 by 20 pixels (the bar marks the
// stretch), 6 pixels apart, no margins.
class WrappingRowTest : public QObject {
    Q_OBJECT

private:
    // The host owns the layout and the blocks, so cleanup removes them all.
    std::unique_ptr<QWidget> host;
    WrappingRow* row = nullptr;
    std::array<QWidget*, 4> items{};

private slots:
    void init()
    {
        host = std::make_unique<QWidget>();
        row = new WrappingRow(host.get());
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        const std::array<int, 4> widths = {100, 200, 80, 120};
        for (std::size_t i = 0; i < items.size(); ++i) {
            // The stretch goes in before the third block, so 100 and 200 form the left group and
            // 80 and 120 the right.
            if (i == 2)
                row->addStretch();
            items[i] = new Block(widths[i], host.get());
            row->addWidget(items[i]);
        }
    }

    void cleanup() { host.reset(); }

    void givesWayLineByLine_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QRect>>("placed");
        QTest::addColumn<int>("height");
        // At 600 everything fits on one line: the left group takes 0 to 306, and the right group
        // of 80 + 6 + 120 = 206 sits at 600 - 206 = 394, so its blocks start at 394 and 480.
        QTest::newRow("all on one line") << 600
            << QList<QRect>{{0, 0, 100, 20}, {106, 0, 200, 20}, {394, 0, 80, 20}, {480, 0, 120, 20}} << 20;
        // All on one line would need 306 + 6 + 206 = 518, more than 400, so the right group moves
        // to y = 20 + 6 = 26 and starts at 400 - 206 = 194.
        QTest::newRow("the right group on a line below") << 400
            << QList<QRect>{{0, 0, 100, 20}, {106, 0, 200, 20}, {194, 26, 80, 20}, {280, 26, 120, 20}} << 46;
        // The left group's 306 exceeds 250, so the 200 block wraps to y 26; the 206 right group
        // does not fit after it and goes to y 52 at 250 - 206 = 44.
        QTest::newRow("the left group runs on") << 250
            << QList<QRect>{{0, 0, 100, 20}, {0, 26, 200, 20}, {44, 52, 80, 20}, {130, 52, 120, 20}} << 72;
        // Even the right group's 206 exceeds 150, so every block takes a line: 200 is narrowed to
        // 150, 80 sits at 150 - 80 = 70, 120 at 30, and the height is 4 × 20 + 3 × 6 = 98.
        QTest::newRow("one a line, none wider than the row") << 150
            << QList<QRect>{{0, 0, 100, 20}, {0, 26, 150, 20}, {70, 52, 80, 20}, {30, 78, 120, 20}} << 98;
    }
    void givesWayLineByLine()
    {
        QFETCH(int, width);
        QFETCH(QList<QRect>, placed);
        QFETCH(int, height);
        // The height promised for a width must match the placement that setGeometry makes at that
        // width.
        QCOMPARE(row->heightForWidth(width), height);
        row->setGeometry(QRect(0, 0, width, height));
        for (std::size_t i = 0; i < items.size(); ++i)
            QCOMPARE(items[i]->geometry(), placed[qsizetype(i)]);
    }

    void asksForOneLineAndMakesDoWithTheWidestWidget()
    {
        // The preferred size is one line with one spacing between the groups: 100 + 6 + 200 + 6 +
        // 80 + 6 + 120 = 518. The minimum width is the widest block's hint of 200, not its minimum
        // of 40.
        QCOMPARE(row->sizeHint(), QSize(518, 20));
        QCOMPARE(row->minimumSize(), QSize(200, 20));
        QVERIFY(row->hasHeightForWidth());
    }

    void aHiddenWidgetTakesNoRoom()
    {
        // invalidate drops the layout's cached sizes so the hidden block is left out; 100 + 6 +
        // 206 = 312 then fits in 400 on one line, with the right group at 194.
        items[1]->hide();
        row->invalidate();
        QCOMPARE(row->heightForWidth(400), 20);
        row->setGeometry(QRect(0, 0, 400, 20));
        QCOMPARE(items[2]->geometry(), QRect(194, 0, 80, 20));
    }
};

QTEST_MAIN(WrappingRowTest)

#include "WrappingRow_test.moc"
