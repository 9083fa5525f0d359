// The row heights written for other spreadsheet programs, measured on a
// workbook that LibreOffice made (tests/data/xls/wrapped.fods).

#include "platform/sheet/biff/XlsFile.h"
#include "platform/sheet/look/CellStyles.h"
#include "platform/sheet/look/FittedRowHeights.h"
#include "platform/sheet/look/SheetLayout.h"
#include "platform/sheet/model/Sheet.h"
#include "platform/sheet/model/Workbook.h"

#include <QTest>

namespace {

// The rows of the workbook (0-based).
enum Row { Column, Merged, Short, SetByHand, HiddenColumn, MergedDown, MergedDownToo, Unwrapped };

// Twips of a standard row of the workbook: one line of its 10 pt font.
constexpr int kLine = 255;
constexpr std::uint16_t kByHand = 400;

} // namespace

class FittedRowHeightsTest : public QObject {
    Q_OBJECT

private:
    sheet::Workbook book;
    sheet::biff::XlsFile file;

    sheet::Sheet& s() { return book.sheet(0); }
    std::optional<sheet::RowInfo> rowInfo(int row)
    {
        const auto it = s().rowInfos().find(row);
        return it == s().rowInfos().end() ? std::nullopt : std::optional(it->second);
    }

private slots:
    void init()
    {
        file.load(QStringLiteral(KERBO_XLS_FIXTURES "/wrapped.xls"), {}, book);
        // The heights LibreOffice saved go: rows of the standard height, as a
        // new workbook has them, and one row whose height was set by hand.
        for (int row = Column; row <= Unwrapped; ++row)
            s().setRowInfo(row, sheet::RowInfo{});
        sheet::RowInfo byHand;
        byHand.height = kByHand;
        byHand.customHeight = true;
        s().setRowInfo(SetByHand, byHand);
        sheet::look::WriteFittedRowHeights(s(), file, 0);
    }

    void aWrappedTextGetsAHeightSetByHand()
    {
        for (int row : {Column, Merged}) {
            const auto info = rowInfo(row);
            QVERIFY(info && info->customHeight);
        }
        // The text needs several lines in its column, fewer across the merged area.
        QVERIFY(rowInfo(Column)->height >= 3 * kLine);
        QVERIFY(rowInfo(Merged)->height >= 2 * kLine);
        QVERIFY(rowInfo(Merged)->height < rowInfo(Column)->height);
    }

    void rowsThatNeedNoMoreThanAStandardRowAreLeftAsTheyAre_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("short text") << int(Short);
        QTest::newRow("in a hidden column") << int(HiddenColumn);
        QTest::newRow("merged down two rows") << int(MergedDown);
        QTest::newRow("under the area merged down") << int(MergedDownToo);
        QTest::newRow("not wrapped") << int(Unwrapped);
    }

    void rowsThatNeedNoMoreThanAStandardRowAreLeftAsTheyAre()
    {
        QFETCH(int, row);
        QVERIFY(!rowInfo(row));
    }

    void aHeightSetByHandIsKept()
    {
        QCOMPARE(rowInfo(SetByHand)->height, kByHand);
    }

    // The viewer shows the rows as written: the same measure.
    void theViewerShowsTheHeightsWritten()
    {
        sheet::look::CellStyles styles;
        styles.read(file);
        sheet::look::SheetLayout layout;
        layout.build(s(), file, 0, styles);
        for (int row : {Column, Merged, SetByHand})
            QCOMPARE(layout.rowHeight(row) * 15, double(rowInfo(row)->height));
        QCOMPARE(layout.rowHeight(Short), layout.standardRowHeight());
    }
};

QTEST_MAIN(FittedRowHeightsTest)
#include "FittedRowHeights_test.moc"
