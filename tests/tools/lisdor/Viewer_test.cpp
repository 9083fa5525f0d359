/*
 * Tests the lisdor viewer in process: opening files with and without passwords, reporting bad
 * files, and showing, copying and printing cells as the workbook's layout, formats and view
 * settings say. Harness wraps a ViewerWindow whose password prompt and error display are replaced
 * by callbacks, so no dialog opens and each test can count prompts and collect messages.
 * editedTemplate builds variants of the estimate template with the sheet engine. Several tests
 * paint or grab the window into images or a PDF, saving some into the artefact folder.
 */
#include "Document.h"
#include "FormatColor.h"
#include "SheetPainter.h"
#include "SheetPrinter.h"
#include "SheetView.h"
#include "ViewerWindow.h"

#include "support/TempDir.h"

#include "platform/format/FormatSettings.h"
#include "platform/sheet/biff/XlsFile.h"

#include <QApplication>
#include <cmath>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QTabBar>
#include <QTest>

using lisdor::LoadError;
using lisdor::ViewerWindow;

namespace {

const QString kTemplate = QStringLiteral(KERBO_PROGRAM_DIR "/DB/new.xls");
const QString kCalc = QStringLiteral(KERBO_PROGRAM_DIR "/DB/calc.xls");
const QString kPassword = QStringLiteral("908172");

// A window whose password prompts and messages are answered by the test.
struct Harness {
    ViewerWindow window;
    QStringList answers;     // passwords to give, in order; then cancel
    // Counts every call of askPassword, answered or not.
    int asked = 0;
    QList<LoadError> shown;  // the messages the window showed

    Harness()
    {
        window.resize(1366, 768);
        window.askPassword = [this](const QString&, bool) -> std::optional<QString> {
            ++asked;
            // An empty answers list turns every later prompt into a cancellation, which is how
            // cancellingThePasswordOpensNothing gets its single prompt.
            if (answers.isEmpty())
                return std::nullopt;
            return answers.takeFirst();
        };
        window.showError = [this](const LoadError& e) { shown << e; };
    }
    lisdor::SheetView& view() { return *window.sheetView(); }
};

// The estimate template loaded with the engine, changed by `edit` and saved
// without a password into `dir`.
template <class Edit>
QString editedTemplate(const testing_support::TempDir& dir, const QString& name, Edit edit)
{
    sheet::Workbook workbook;
    sheet::biff::XlsFile file;
    // Loaded with the password and saved without one, so the viewer opens the result without
    // asking.
    file.load(kTemplate, kPassword, workbook);
    edit(workbook.sheet(0));
    // Recalculated before saving, so the stored formula results match the edit.
    workbook.recalculate();
    const QString path = dir.file(name);
    file.save(workbook, path);
    return path;
}

// The first cell of the sheet whose number format contains `part`.
std::optional<sheet::CellAddress> cellWithFormat(const sheet::Sheet& sheet, const QString& part)
{
    std::optional<sheet::CellAddress> found;
    sheet.forEachCell([&](sheet::CellAddress at, const sheet::Cell& cell) {
        // Formula cells are skipped, so a number written into the found cell is not overwritten by
        // a formula; forEachCell visits every cell, but only the first match is kept.
        if (!found && !cell.hasFormula() && sheet.numberFormat(at).contains(part))
            found = at;
    });
    return found;
}

} // namespace

class ViewerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every test formats with these settings unless it changes them, as
        // theLooksOfTheCellsAreRead does for a moment.
        format::settings() = format::russianSettings();
        QVERIFY2(QFile::exists(kTemplate), qPrintable(kTemplate));
    }

    void opensTheTemplateWithItsPassword()
    {
        Harness h;
        // The first answer is wrong, so the window must ask again and take the second.
        h.answers = {QStringLiteral("1"), kPassword};
        QVERIFY(h.window.openFile(kTemplate));
        QCOMPARE(h.asked, 2); // a wrong password is asked again
        QVERIFY(h.shown.isEmpty());
        QCOMPARE(h.window.sheetTabs()->count(), 2);
        QCOMPARE(h.window.sheetTabs()->tabText(0), QStringLiteral("Смета"));
        // Sheet 0, column 1, row 11 is B12, the header cell the dump test also checks.
        QCOMPARE(h.window.document().text(0, 1, 11), QStringLiteral("Наименование"));
        QVERIFY(h.window.windowTitle().startsWith(QStringLiteral("new.xls")));
    }

    void theWindowShowsTheProgramsIcon()
    {
        Harness h;
        const QPixmap shown = h.window.windowIcon().pixmap(48);
        QVERIFY(!shown.isNull());
        QCOMPARE(shown.size(), QSize(48, 48));
    }

    void aGivenPasswordIsNotAskedFor()
    {
        Harness h;
        QVERIFY(h.window.openFile(kTemplate, kPassword));
        QCOMPARE(h.asked, 0);
    }

    void cancellingThePasswordOpensNothing()
    {
        Harness h;
        // answers is empty, so the first prompt cancels; the cancellation is kept as lastError but
        // is not shown as a message.
        QVERIFY(!h.window.openFile(kTemplate));
        QCOMPARE(h.asked, 1);
        QVERIFY(h.shown.isEmpty());
        QVERIFY(h.window.lastError());
        QCOMPARE(h.window.lastError()->kind, LoadError::Kind::Password);
        QVERIFY(!h.window.document().isLoaded());
    }

    void opensTheCalculationWorkbook()
    {
        Harness h;
        QVERIFY(h.window.openFile(kCalc));
        QCOMPARE(h.asked, 0);
        QVERIFY(h.window.document().sheetCount() >= 1);
    }

    void badFilesGiveAMessageAndKeepTheWorkbookShown_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        QFile f(kTemplate);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray xls = f.readAll();
        QTest::newRow("text") << QByteArray("Смета;1;2\n") << int(LoadError::Kind::NotWorkbook);
        QTest::newRow("empty") << QByteArray() << int(LoadError::Kind::NotWorkbook);
        QTest::newRow("truncated") << xls.left(xls.size() / 3) << int(LoadError::Kind::Damaged);
        QByteArray scrambled = xls;
        // Flips bits in every seventh byte from offset 2048 on, leaving the start of the file
        // intact.
        for (qsizetype i = 2048; i < scrambled.size(); i += 7)
            scrambled[i] = char(scrambled[i] ^ 0x5A);
        QTest::newRow("scrambled") << scrambled << int(LoadError::Kind::Damaged);
    }

    void badFilesGiveAMessageAndKeepTheWorkbookShown()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        testing_support::TempDir dir;
        Harness h;
        // A password is ready in case a damaged file still asks for one.
        h.answers = {kPassword};
        QVERIFY(h.window.openFile(kCalc));
        const QString bad = dir.write(QStringLiteral("Смета №7.xls"), bytes);
        QVERIFY(!h.window.openFile(bad));
        QCOMPARE(h.shown.size(), 1);
        QVERIFY(!h.shown[0].message.isEmpty());
        QVERIFY(h.shown[0].message.contains(QStringLiteral("Смета №7.xls")));
        // A scrambled file may still be taken for an encrypted one and then fail with a password
        // error, so for the damaged rows a Password kind is accepted too.
        if (kind != int(LoadError::Kind::Damaged) || h.shown[0].kind != LoadError::Kind::Password)
            QCOMPARE(int(h.shown[0].kind), kind);
        // The failed open leaves the earlier workbook loaded, and the window must still show it.
        QCOMPARE(h.window.document().path(), kCalc);
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
    }

    // Files damaged at random places either open and paint or give a
    // message; none brings the viewer down.
    void damagedFilesNeverCrash()
    {
        QFile f(QStringLiteral(LISDOR_STYLED));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray good = f.readAll();
        testing_support::TempDir dir;
        Harness h;
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        // A fixed seed and a linear congruential step make the same 60 damaged files on every run.
        std::uint32_t seed = 20261212;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        int opened = 0;
        for (int i = 0; i < 60; ++i) {
            QByteArray bytes = good;
            // File i gets 1 + i % 8 bytes changed, from one to eight (file 9 gets two), at
            // positions from 512 on, so the first 512 bytes stay intact.
            for (int k = 0; k < 1 + i % 8; ++k)
                bytes[qsizetype(512 + next() % std::uint32_t(bytes.size() - 512))] = char(next());
            const QString path = dir.write(QStringLiteral("damaged%1.xls").arg(i), bytes);
            if (h.window.openFile(path)) {
                ++opened;
                // Every sheet of a file that opens is selected, copied and painted, so faults in
                // those later stages show up too.
                for (int sheet = 0; sheet < h.window.document().sheetCount(); ++sheet) {
                    h.view().setSheet(sheet);
                    h.view().selectAll();
                    h.view().copy();
                    QImage image(800, 600, QImage::Format_RGB32);
                    h.view().viewport()->render(&image);
                }
            }
        }
        // Each file either opened or produced exactly one message.
        QCOMPARE(opened + h.shown.size(), 60);
        QVERIFY(opened > 0);
    }

    void aMissingFileIsReported()
    {
        Harness h;
        QVERIFY(!h.window.openFile(QStringLiteral("/nonexistent/Смета №1.xls")));
        QCOMPARE(h.shown.size(), 1);
        QCOMPARE(h.shown[0].kind, LoadError::Kind::Unreadable);
    }

    void hiddenRowsAndColumnsTakeNoRoom()
    {
        testing_support::TempDir dir;
        const QString path = editedTemplate(dir, QStringLiteral("hidden.xls"), [](sheet::Sheet& s) {
            s.setRowHidden(13);
            s.setRowHidden(14);
            s.columns().push_back(sheet::ColumnInfo{2, 2, 2048, 15, true});
        });
        Harness h;
        QVERIFY(h.window.openFile(path));
        const lisdor::SheetLayout& layout = h.window.document().layout(0);
        QVERIFY(layout.isRowHidden(13));
        QVERIFY(layout.isRowHidden(14));
        QVERIFY(!layout.isRowHidden(12));
        QVERIFY(!layout.isRowHidden(15));
        QVERIFY(layout.isColumnHidden(2));
        // Hidden rows take no height, so row 15 starts where row 13 would.
        QCOMPARE(layout.rowY(15), layout.rowY(13));

        // The cursor steps over them and copying leaves them out.
        h.view().select({{1, 12}, {1, 12}});
        QTest::keyClick(&h.view(), Qt::Key_Down);
        // Down from row 12 skips the hidden rows 13 and 14.
        QCOMPARE(h.view().currentCell(), (sheet::CellAddress{1, 15}));
        h.view().select({{1, 11}, {3, 13}});
        const QString copied = h.view().selectionText();
        QVERIFY(!copied.contains(QStringLiteral("Ед. изм.")));
        // Rows 11 to 13 with row 13 hidden copy as two lines, each ending in a newline.
        QCOMPARE(copied.count(u'\n'), 2);
    }

    void numbersShowInTheirFormats()
    {
        testing_support::TempDir dir;
        std::optional<sheet::CellAddress> money, percent;
        const QString path = editedTemplate(dir, QStringLiteral("formats.xls"), [&](sheet::Sheet& s) {
            money = cellWithFormat(s, QStringLiteral("#,##0.00"));
            percent = cellWithFormat(s, QStringLiteral("%"));
            // QVERIFY inside the lambda returns only from the lambda, so the optionals are checked
            // again after it.
            QVERIFY(money && percent);
            s.setNumber(money->col, money->row, 1234567.5);
            s.setNumber(percent->col, percent->row, 0.15);
        });
        QVERIFY(money && percent);
        Harness h;
        QVERIFY(h.window.openFile(path));
        const QString nbsp(QChar(0x00A0));
        // With the Russian settings, 1234567.5 in a #,##0.00 format shows as 1 234 567,50, with
        // no-break spaces between the digit groups.
        QCOMPARE(h.window.document().text(0, money->col, money->row),
                 QStringLiteral("1") + nbsp + QStringLiteral("234") + nbsp + QStringLiteral("567,50"));
        // 0.15 in a percent format shows as 15%.
        QCOMPARE(h.window.document().text(0, percent->col, percent->row), QStringLiteral("15%"));

        // What is copied is what the cells show.
        h.view().select({*money, *money});
        h.view().copy();
        // A copied cell is its shown text followed by a line end.
        QCOMPARE(QApplication::clipboard()->text(), h.window.document().text(0, money->col, money->row) + u'\n');
    }

    void theFileViewSettingsAreShown()
    {
        testing_support::TempDir dir;
        const QString path = editedTemplate(dir, QStringLiteral("view.xls"), [](sheet::Sheet& s) {
            sheet::ViewSettings& v = s.view();
            // The active cell is column 3, row 40, which the address label shows as D41; with 12
            // frozen rows, the scrolling pane starts at row 35.
            v.activeCell = {3, 40};
            v.selection = {sheet::CellRange{{3, 40}, {5, 42}}};
            v.firstVisibleRow = 0;
            v.splitRow = 12;
            v.frozen = true;
            v.paneFirstVisibleRow = 35;
        });
        Harness h;
        QVERIFY(h.window.openFile(path));
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        QCOMPARE(h.view().currentCell(), (sheet::CellAddress{3, 40}));
        QCOMPARE(h.view().selection(), (sheet::CellRange{{3, 40}, {5, 42}}));
        QCOMPARE(h.view().frozenRows(), 12);
        QCOMPARE(h.view().firstVisibleRow(), 35);
        QCOMPARE(h.window.findChild<QLabel*>(QStringLiteral("CellAddress"))->text(), QStringLiteral("D41"));
        QVERIFY(QDir().mkpath(QStringLiteral(KERBO_ARTEFACT_DIR)));
        QVERIFY(h.window.grab().save(QStringLiteral(KERBO_ARTEFACT_DIR "/lisdor-frozen.png")));

        // The frozen rows stay while the rest scrolls.
        QTest::keyClick(&h.view(), Qt::Key_PageDown);
        QVERIFY(h.view().firstVisibleRow() > 35);
        QCOMPARE(h.view().frozenRows(), 12);
        QTest::keyClick(&h.view(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(h.view().currentCell(), (sheet::CellAddress{0, 0}));
    }

    void theLooksOfTheCellsAreRead()
    {
        Harness h;
        QVERIFY(h.window.openFile(QStringLiteral(LISDOR_STYLED)));
        const lisdor::Document& d = h.window.document();
        const sheet::Sheet& s = d.workbook().sheet(0);
        const auto style = [&](int col, int row) -> const lisdor::CellStyle& {
            return d.styles().style(s.cell(col, row) ? s.cell(col, row)->xf() : 15);
        };
        const lisdor::SheetLayout& layout = d.layout(0);

        const lisdor::CellStyle& title = style(0, 0);
        QVERIFY(d.styles().font(title).bold);
        QCOMPARE(d.styles().font(title).points, 14.0);
        // LibreOffice writes the metric twin under its Windows name.
        QCOMPARE(d.styles().font(title).name, QStringLiteral("Times New Roman"));
        QCOMPARE(title.horizontal, lisdor::HAlign::Center);
        QVERIFY(title.hasFill());
        QCOMPARE(title.fill, QColor(Qt::yellow));
        // The title is merged over columns 0 to 2 of row 0; a cell inside the merge reports the
        // whole range, and column 3 lies outside it.
        QCOMPARE(layout.mergeAt(1, 0), (sheet::CellRange{{0, 0}, {2, 0}}));
        QVERIFY(!layout.mergeAt(3, 0));

        const lisdor::CellStyle& head = style(0, 1);
        QVERIFY(head.wrap);
        QVERIFY(d.styles().font(head).bold);
        // All four borders of the header cell use line style 1.
        for (const lisdor::BorderLine* b : {&head.left, &head.right, &head.top, &head.bottom})
            QCOMPARE(b->style, std::uint8_t(1));
        QCOMPARE(head.fill, QColor(0xC0, 0xC0, 0xC0));
        // The wrapped header row grows to show its text.
        QVERIFY(layout.rowHeight(1) > 2 * layout.rowHeight(2) - 4);

        QVERIFY(style(1, 2).bottom.style >= 2); // a thick line under the figure
        QVERIFY(d.styles().font(style(0, 2)).italic);
        QCOMPARE(d.styles().font(style(0, 2)).color, QColor(Qt::red));
        QCOMPARE(style(4, 1).horizontal, lisdor::HAlign::Right);
        QVERIFY(style(1, 5).shrink);
        QVERIFY(!style(1, 2).shrink);
        QVERIFY(layout.isColumnHidden(3));
        QVERIFY(layout.isRowHidden(3));
        QVERIFY(layout.columnWidth(0) > 2 * layout.columnWidth(1));

        // The settings are global: the default ones give 1,234,567.89 and 17.5%, and the Russian
        // ones are put back for the rest of the run.
        format::settings() = format::Settings{};
        QCOMPARE(d.text(0, 1, 2), QStringLiteral("1,234,567.89"));
        QCOMPARE(d.text(0, 2, 2), QStringLiteral("17.5%"));
        QCOMPARE(d.text(0, 4, 2), QStringLiteral("05.03.2024"));
        format::settings() = format::russianSettings();

        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        QVERIFY(QDir().mkpath(QStringLiteral(KERBO_ARTEFACT_DIR)));
        QVERIFY(h.window.grab().save(QStringLiteral(KERBO_ARTEFACT_DIR "/lisdor-styled.png")));
    }

    void hiddenSheetsHaveNoTab()
    {
        Harness h;
        QVERIFY(h.window.openFile(QStringLiteral(LISDOR_STYLED)));
        // The third sheet keeps a tab in the bar, but that tab is invisible and the document marks
        // the sheet hidden.
        QCOMPARE(h.window.sheetTabs()->count(), 3);
        QVERIFY(h.window.sheetTabs()->isTabVisible(0));
        QVERIFY(h.window.sheetTabs()->isTabVisible(1));
        QVERIFY(!h.window.sheetTabs()->isTabVisible(2));
        QVERIFY(h.window.document().isSheetHidden(2));
        QCOMPARE(h.view().sheet(), 0);

        // Ctrl+PageDown goes to the next sheet that has a tab, and no further.
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        h.view().setFocus();
        QTest::keyClick(&h.view(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(h.view().sheet(), 1);
        // A second Ctrl+PageDown stays on sheet 1, because the only later sheet is hidden.
        QTest::keyClick(&h.view(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(h.view().sheet(), 1);
        QTest::keyClick(&h.view(), Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(h.view().sheet(), 0);
    }

    void formatsColourTheirValues_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("number");
        QTest::addColumn<QColor>("color"); // invalid: none
        const QString money = QStringLiteral("#,##0.00;[Red]-#,##0.00");
        QTest::newRow("negative red") << money << -5.0 << QColor(Qt::red);
        QTest::newRow("positive plain") << money << 5.0 << QColor();
        // Three sections take positive, negative and zero values in turn, so 0 picks the third,
        // green one.
        QTest::newRow("zero section") << QStringLiteral("[Blue]0;[Red]0;[Green]0") << 0.0 << QColor(0x00FF00);
        // A semicolon inside quotes does not split sections, so -1 takes the second, red section.
        QTest::newRow("quoted semicolon") << QStringLiteral("\"a;b\"0;[Red]0") << -1.0 << QColor(Qt::red);
        QTest::newRow("locale tag") << QStringLiteral("[$-419]0") << 1.0 << QColor();
        QTest::newRow("palette") << QStringLiteral("[Color10]0") << 1.0 << QColor(0x008000);
        QTest::newRow("general") << QStringLiteral("General") << -1.0 << QColor();
    }

    void formatsColourTheirValues()
    {
        QFETCH(QString, code);
        QFETCH(double, number);
        QFETCH(QColor, color);
        // An invalid QColor on both sides means no colour.
        QCOMPARE(lisdor::formatColor(code, sheet::Value::fromNumber(number)).value_or(QColor()), color);
    }

    void printingFollowsThePageSetup()
    {
        Harness h;
        QVERIFY(h.window.openFile(QStringLiteral(LISDOR_STYLED)));
        const lisdor::Document& d = h.window.document();
        const lisdor::PageSetup setup = d.pageSetup(1);
        // Sheet 1 prints columns 0 to 1 of rows 0 to 149, with row 0 repeated as the title; sheet
        // 0 has no print area.
        QCOMPARE(setup.area, (sheet::CellRange{{0, 0}, {1, 149}}));
        QCOMPARE(setup.titleRows, (std::pair{0, 0}));
        QVERIFY(!setup.footer.isEmpty());
        QCOMPARE(setup.page.orientation(), QPageLayout::Portrait);
        QVERIFY(!d.pageSetup(0).area);

        // 150 rows of 17 pixels on A4 pages of about 930: three pages, the
        // title row heading each.
        testing_support::TempDir dir;
        QPdfWriter pdf(dir.file(QStringLiteral("long.pdf")));
        pdf.setPageLayout(setup.page);
        QCOMPARE(lisdor::printSheet(d, 1, pdf), 3);
    }

    void headersAndFootersFillTheirFields_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QStringList>("parts");
        // &L, &C and &R open the left, centre and right parts; &P is the page, &N the page count,
        // &A the sheet name, &F the file name and && one ampersand. Text before any section code
        // goes to the centre.
        QTest::newRow("page of pages") << QStringLiteral("&CСтраница &P из &N") << QStringList{"", "Страница 2 из 5", ""};
        QTest::newRow("three parts") << QStringLiteral("&L&A&C&F&R&&") << QStringList{"Смета", "Смета №7.xls", "&"};
        QTest::newRow("fonts dropped") << QStringLiteral("&\"Arial,Bold\"&12Итого") << QStringList{"", "Итого", ""};
        QTest::newRow("no codes") << QStringLiteral("Смета") << QStringList{"", "Смета", ""};
    }

    void headersAndFootersFillTheirFields()
    {
        QFETCH(QString, codes);
        QFETCH(QStringList, parts);
        // Page 2 of 5, on the sheet and file named here.
        const lisdor::HeaderText t = lisdor::headerText(codes, {2, 5, QStringLiteral("Смета"), QStringLiteral("Смета №7.xls")});
        QCOMPARE((QStringList{t.left, t.center, t.right}), parts);
    }

    void zoomChangesTheScale()
    {
        Harness h;
        QVERIFY(h.window.openFile(kCalc));
        QCOMPARE(h.view().zoom(), 1.0);
        h.view().zoomIn();
        QVERIFY(h.view().zoom() > 1.0);
        h.view().setZoom(100);
        // setZoom clamps a factor that is too large to kMaxZoom.
        QCOMPARE(h.view().zoom(), lisdor::SheetView::kMaxZoom);
        h.view().resetZoom();
        QCOMPARE(h.view().zoom(), 1.0);
    }

    void exportsAPdf()
    {
        testing_support::TempDir dir;
        Harness h;
        QVERIFY(h.window.openFile(kTemplate, kPassword));
        const QString pdf = dir.file(QStringLiteral("Смета.pdf"));
        QVERIFY(h.window.exportPdfTo(pdf));
        const QByteArray bytes = dir.read(QStringLiteral("Смета.pdf"));
        QVERIFY(bytes.startsWith("%PDF"));
        // A page object may be written with a space, a newline or nothing after /Type, so all
        // three spellings are counted.
        QVERIFY(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type/Page") >= 1);
        // Exporting into a folder that does not exist returns false.
        QVERIFY(!h.window.exportPdfTo(QStringLiteral("/nonexistent/folder/a.pdf")));
        QVERIFY(QDir().mkpath(QStringLiteral(KERBO_ARTEFACT_DIR)));
        QVERIFY(h.window.exportPdfTo(QStringLiteral(KERBO_ARTEFACT_DIR "/lisdor-estimate.pdf")));

        // The first page as paper shows it, at 96 dpi, for the eye.
        const QPageLayout page = h.window.document().pageSetup(0).page;
        QImage paper(page.fullRectPixels(96).size(), QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter painter(&paper);
        // The painter's origin moves to the corner of the printable area at 96 dpi.
        painter.translate(page.paintRectPixels(96).topLeft());
        bool first = true;
        // The callback saves the image only on its first call and turns clipping off on every
        // call.
        const int pages = lisdor::paintPages(h.window.document(), 0, painter, page.paintRectPixels(96), 96, [&] {
            if (first)
                QVERIFY(paper.save(QStringLiteral(KERBO_ARTEFACT_DIR "/lisdor-print-1.png")));
            first = false;
            painter.setClipping(false);
        });
        QVERIFY(pages > 1);
    }

    // Paper and zoom scale the sheet down; a wrapped text keeps the lines of
    // the row height measured for it, the last one as whole as the first. A
    // word too long for the cell breaks where the row was measured to break it.
    void wrappedTextKeepsItsLinesAtEveryScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("text");
        // Twenty five-letter capital words separated by spaces, and a single 150-letter word with
        // no place to break.
        const QString words = QString(QStringLiteral("ШНШНШ ")).repeated(20).trimmed();
        const QString word = QString(QStringLiteral("ШН")).repeated(75);
        // Scales below 1 cover paper and zoomed-out views, and 1.25 covers zooming in.
        for (double scale : {1.0, 0.75, 0.7, 0.6, 0.5, 1.25}) {
            QTest::newRow(qPrintable(QStringLiteral("words %1").arg(scale))) << scale << words;
            QTest::newRow(qPrintable(QStringLiteral("one word %1").arg(scale))) << scale << word;
        }
    }
    void wrappedTextKeepsItsLinesAtEveryScale()
    {
        QFETCH(double, scale);
        QFETCH(QString, text);
        testing_support::TempDir dir;
        const QString path = editedTemplate(dir, QStringLiteral("wrapped.xls"), [&](sheet::Sheet& s) {
            s.setText(QStringLiteral("B5"), text);
        });
        lisdor::Document document;
        document.load(path);
        // B5 is column 1, row 4.
        const sheet::CellRange cell{{1, 4}, {1, 4}};
        const lisdor::SheetLayout& layout = document.layout(0);
        // The image is the scaled cell plus 4 pixels each way, so nothing painted inside the cell
        // is cut off by the image edge.
        QImage image(int(std::ceil(layout.columnWidth(1) * scale)) + 4, int(std::ceil(layout.rowHeight(4) * scale)) + 4,
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            lisdor::SheetPainter(document, 0).paint(painter, cell, QPointF(0, 0), scale, false);
        }
        // The bands of dark rows, one a line of capitals.
        std::vector<int> bands;
        bool inBand = false;
        // A pixel row is dark if any of its pixels has a grey value under 128; each run of dark
        // rows is one band, taken as one line of text, and the run's length is its height.
        for (int y = 0; y < image.height(); ++y) {
            bool dark = false;
            for (int x = 0; x < image.width() && !dark; ++x)
                dark = qGray(image.pixel(x, y)) < 128;
            if (dark && !inBand)
                bands.push_back(0);
            if (dark)
                ++bands.back();
            inBand = dark;
        }
        // At least three bands show that the text wrapped, and a last band at least as tall as the
        // first shows that the last line was not clipped.
        QVERIFY2(bands.size() >= 3, qPrintable(QString::number(bands.size())));
        QVERIFY2(bands.back() >= bands.front(), qPrintable(QStringLiteral("%1 lines, the last %2 px high, the first %3")
                                                               .arg(bands.size()).arg(bands.back()).arg(bands.front())));
    }

    void screenshotOfAFilledEstimate()
    {
        testing_support::TempDir dir;
        const QString path = editedTemplate(dir, QStringLiteral("Смета №7.xls"), [](sheet::Sheet& s) {
            s.setText(QStringLiteral("B1"), QStringLiteral("СМЕТА № 7"));
            s.setText(QStringLiteral("B3"), QStringLiteral("Объект: Торговый центр «Северный»"));
            s.setNumber(QStringLiteral("D14"), 12500);
            s.setNumber(QStringLiteral("D50"), 3400);
            // As the report leaves it: the absent items hidden.
            for (int row = 0; row < s.rowSlots(); ++row)
                if (s.text(1, row) == QStringLiteral("Отсутствует"))
                    s.setRowHidden(row);
        });
        Harness h;
        QVERIFY(h.window.openFile(path));
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        const QString folder = QStringLiteral(KERBO_ARTEFACT_DIR);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(h.window.grab().save(folder + QStringLiteral("/lisdor-estimate.png")));
        // The second grab is taken at 75 percent zoom.
        h.view().setZoom(0.75);
        QVERIFY(h.window.grab().save(folder + QStringLiteral("/lisdor-estimate-75.png")));
    }
};

QTEST_MAIN(ViewerTest)
#include "Viewer_test.moc"
