// The estimate the report writes on a started program, as the viewer shows
// it at 1366×768: every column caption readable, figures in their formats,
// and a screenshot for the eye.

#include "ProgramFixture.h"
#include "ReportSupport.h"
#include "core/EstimateCalculation.h"
#include "core/Paths.h"
#include "documents/EstimateReport.h"
#include "mainwindow/TMainForm.h"
#include "support/ProgramTestMain.h"

#include "Document.h"
#include "SheetPrinter.h"
#include "SheetView.h"
#include "ViewerWindow.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QTest>

namespace {

// The row of the column captions and the columns a printed estimate shows.
constexpr int kCaptionRow = 11;
// Zero-based indices: the caption loop runs from kFirstColumn to kLastColumn inclusive, which
// covers seven columns, A to G, on row index 11 (the twelfth row). document.text and s.cell use
// the same zero-based convention.
constexpr int kFirstColumn = 0; // A
constexpr int kLastColumn = 6;  // G

} // namespace

// The Qt Test case runs once over one written estimate. initTestCase writes the report and stores
// its path in written. The later slots except the data-driven one reopen that same file, so they
// rely on initTestCase having passed.
class FilledEstimateViewTest : public QObject {
    Q_OBJECT

private:
    // Both fixtures live for the whole run and are released in cleanupTestCase in reverse order of
    // creation.
    std::unique_ptr<ProgramFixture> program;
    std::unique_ptr<FakeDesktop> desktop;
    // Path returned by MakeEstimateReport in initTestCase, read back by the caption, coefficient
    // and screenshot slots.
    QString written;

private slots:
    // The project fields are set before the report is written because the report reads them. The
    // 20 given for VAT is what E303 must later show as "20%".
    void initTestCase()
    {
        program = std::make_unique<ProgramFixture>(ProgramFixture::Project::AsStarted);
        desktop = std::make_unique<FakeDesktop>();
        setProjectField(QStringLiteral("З_Объект"), QStringLiteral("Торговый центр «Северный»"));
        setProjectField(QStringLiteral("З_Адрес"), QStringLiteral("г. Тверь, ул. Лесная, 5"));
        setProjectField(QStringLiteral("Основание"), QStringLiteral("Рабочая документация"));
        setProjectField(QStringLiteral("Пользователь"), QStringLiteral("Иванов И.И."));
        setProjectField(QStringLiteral("НДС"), 20);
        setProjectField(QStringLiteral("Номер"), QStringLiteral("7"));
        setChapter(1, true, 1250.5);
        setChapter(2, true, 300);
        setChapter(5, true, 850);
        setChapter(9, true, 420);
        // QDir::mkpath also returns true when the folder already exists, so a run after an earlier
        // one still passes here.
        QDir().mkpath(paths().TEMPPath);
        written = MakeEstimateReport(MainForm);
        // A failed check in initTestCase stops the whole case, so no later slot opens a missing
        // file.
        QVERIFY(QFile::exists(written));
    }
    void cleanupTestCase()
    {
        desktop.reset();
        program.reset();
    }

    // For each caption cell, the font is resolved from the cell's xf style through the document's
    // styles. Each space-separated word's advance plus 4 must not exceed the layout's column
    // width. Example: a word 60.5 wide needs a column of at least 64.5.
    void everyColumnCaptionFitsItsColumn()
    {
        lisdor::Document document;
        document.load(written);
        const sheet::Sheet& s = document.workbook().sheet(0);
        const lisdor::SheetLayout& layout = document.layout(0);
        for (int col = kFirstColumn; col <= kLastColumn; ++col) {
            const sheet::Cell* cell = s.cell(col, kCaptionRow);
            // Fails rather than dereferencing a null cell on the next line when the caption row
            // lacks a cell.
            QVERIFY(cell);
            const QFont font = document.styles().font(document.styles().style(cell->xf())).qfont(1);
            const QFontMetricsF metrics(font);
            // A caption may wrap between words, never inside one.
            for (const QString& word : document.text(0, col, kCaptionRow).split(u' ', Qt::SkipEmptyParts))
                QVERIFY2(metrics.horizontalAdvance(word) + 4 <= layout.columnWidth(col),
                         qPrintable(QStringLiteral("«%1» in column %2").arg(word).arg(QChar(u'A' + col))));
        }
    }

    // Arguments are sheet, column, row, all zero-based: (0, 6, 39) is G40 and (0, 4, 302) is E303.
    void coefficientsAndTheVatRateShowAsAnEstimateWritesThem()
    {
        lisdor::Document document;
        document.load(written);
        // A factor's coefficient as its written value shows it, the VAT rate in percent.
        QCOMPARE(document.text(0, 6, 39), document.text(0, 4, 39)); // G40, E40
        QCOMPARE(document.text(0, 4, 302), QStringLiteral("20%"));   // E303
    }

    void screenshotAt1366x768()
    {
        lisdor::ViewerWindow window;
        window.resize(1366, 768);
        // Replacing showError turns a load error into an immediate failure instead of a dialog.
        window.showError = [](const lisdor::LoadError&) { QFAIL("the written estimate does not open"); };
        QVERIFY(window.openFile(written));
        window.show();
        // Waiting for exposure lets grab capture painted content rather than an empty window.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QDir().mkpath(QStringLiteral(KERBO_ARTEFACT_DIR)));
        QVERIFY(window.grab().save(QStringLiteral(KERBO_ARTEFACT_DIR "/lisdor-filled-estimate.png")));
        QVERIFY(window.exportPdfTo(QStringLiteral(KERBO_ARTEFACT_DIR "/lisdor-filled-estimate.pdf")));

        // The first printed page at 96 dpi, as the PDF has it.
        const QPageLayout page = window.document().pageSetup(0).page;
        // The image takes the full page size at 96 dpi on white. The painter is moved to the
        // printable area's corner so the margins stay blank, as in the PDF.
        QImage paper(page.fullRectPixels(96).size(), QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter painter(&paper);
        painter.translate(page.paintRectPixels(96).topLeft());
        const QString file = QStringLiteral(KERBO_ARTEFACT_DIR "/lisdor-filled-estimate-page-1.png");
        // first makes the callback save the image only on its first call, so the file holds what
        // was painted before that call. Each call also turns clipping off.
        bool first = true;
        const int pages = lisdor::paintPages(window.document(), 0, painter, page.paintRectPixels(96), 96, [&] {
            if (first)
                QVERIFY(paper.save(file));
            first = false;
            painter.setClipping(false);
        });
        QVERIFY(pages >= 1);
        // When paintPages never called the callback, the image is saved here instead, so the file
        // is written on either path.
        if (first)
            QVERIFY(paper.save(file));
    }

    // The index and its basis show together; the contract coefficient replaces both.
    void theIndexBasisGoesWithTheIndex_data()
    {
        // Two rows: the index shown (contract off) and the contract coefficient shown (contract
        // on).
        QTest::addColumn<bool>("contract");
        QTest::newRow("index") << false;
        QTest::newRow("contract coefficient") << true;
    }
    void theIndexBasisGoesWithTheIndex()
    {
        QFETCH(bool, contract);
        // Each row writes its own report after setting the letter, the coefficient 1.25 and the
        // on/off flag. Only the flag is set back afterwards; the letter and coefficient stay set.
        setProjectField(QStringLiteral("Письмо"), QStringLiteral("Письмо Минстроя"));
        setProjectField(QStringLiteral("Договорный коэфф"), 1.25);
        setProjectField(QStringLiteral("Договорный коэфф вкл"), contract);
        const QString path = MakeEstimateReport(MainForm);
        lisdor::Document document;
        document.load(path);
        const sheet::Sheet& s = document.workbook().sheet(0);
        // Zero-based rows 298 to 300 are sheet rows 299 to 301. With contract on, only 298 shows;
        // with it off, 298 is hidden and 299 and 300 show.
        QCOMPARE(s.isRowHidden(298), !contract); // 299, the contract coefficient
        QCOMPARE(s.isRowHidden(299), contract);  // 300, the index
        QCOMPARE(s.isRowHidden(300), contract);  // 301, its basis
        // The basis text is checked only in the row where it is shown.
        if (!contract)
            QCOMPARE(document.text(0, 1, 300), QStringLiteral("Основание индекса: Письмо Минстроя"));
        setProjectField(QStringLiteral("Договорный коэфф вкл"), false);
    }
};

// The moc output included next supplies the meta-object code for this Q_OBJECT class, which is
// declared in a .cpp file.
KERBO_PROGRAM_TEST_MAIN(FilledEstimateViewTest)
#include "FilledEstimateView_test.moc"
