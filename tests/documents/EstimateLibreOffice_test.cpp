// The written estimate workbook, as written, reloaded and recalculated by
// our engine, and recalculated by LibreOffice: its chapter costs and totals
// equal the main window's figures to the kopeck, and so do the sums the
// Word and Excel fillers put into documents, for a table of projects. One
// office for the whole program, ended by its id.

#include "ChapterFrameSupport.h"
#include "OfficeProcess.h"
#include "ProgramFixture.h"
#include "ReportSupport.h"
#include "chapters/ChapterFrame.h"
#include "chapters/ChapterFrames.h"
#include "core/ChapterTables.h"
#include "core/EstimateCalculation.h"
#include "core/Paths.h"
#include "core/TDM.h"
#include "documents/EstimateReport.h"
#include "documents/KeyValues.h"
#include "documents/TxlsReportII.h"
#include "mainwindow/TMainForm.h"
#include "platform/sheet/biff/XlsFile.h"
#include "platform/widgets/DBNumberEdit.h"
#include "support/ProgramTestMain.h"

#include "Document.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <functional>
#include <map>

namespace {

const QStringList kTotals = {QStringLiteral("F298"), QStringLiteral("F302"), QStringLiteral("F303"),
                             QStringLiteral("F304")};

struct Project {
    const char* name;
    std::array<double, 9> quantities; // 0: switched off
    double inflation;
    double contract;                  // 0: its switch off
    double vat;
    std::vector<QString> chapter9Factors = {}; // ticked
    double windowTotal = 0;                    // the total the window shows, when the case names it
};

// The factors that put chapter 9 at 776 m² on 37 862,2049376…: read upward
// 37 862,2050 and so 37 862,21 in the window, where a single ROUND gives 37 862,20.
const std::vector<QString> kOnTheHalfKopeck = {QStringLiteral("Ch2"), QStringLiteral("Ch3"), QStringLiteral("Ch4"),
                                               QStringLiteral("Ch6"), QStringLiteral("Ch8"), QStringLiteral("Ch11")};
// All nine chapters with a base sum of 137 983,43.
constexpr std::array<double, 9> kAllNine = {14250.23, 820, 10010, 6, 1200, 2, 4300, 1.5, 776};

const Project kProjects[] = {
    {"fire alarm and warning", {120, 450, 0, 0, 0, 0, 0, 0, 0}, 1.5, 0, 20},
    {"all nine under a contract coefficient", {350, 820, 140, 6, 1200, 2, 4300, 900, 2600}, 1.1, 1.25, 20},
    {"sprinklers without a coefficient or VAT", {0, 0, 0, 0, 850, 0, 0, 0, 0}, 0, 0, 0},
    {"pumps, smoke and deluge", {0, 0, 0, 0, 0, 4, 1000, 0, 2500}, 2.137, 0, 18},
    {"small and odd quantities", {12.5, 3.3, 77.7, 1, 0, 0, 15.25, 333.3, 0}, 1.0, 0.93, 10},
    // Where the template's single ROUND of the whole amount disagreed with
    // the window's rounding in steps.
    {"137 983,43 under the contract coefficient 1.086", kAllNine, 0, 1.086, 20, {}, 179820.01},
    {"137 983,43 under the inflation index 1.0172", kAllNine, 1.0172, 0, 20, {}, 168428.10},
    {"chapter 9 on the half kopeck", {0, 0, 0, 0, 0, 0, 0, 0, 776}, 0, 0, 20, kOnTheHalfKopeck, 45434.65},
    {"chapter 9 on the half kopeck under a coefficient", {0, 0, 0, 0, 0, 0, 0, 0, 776}, 1.0172, 0, 10, kOnTheHalfKopeck},
};

// Quantities whose base prices a + b·X end on a half kopeck that the nearest
// double misses from below (chapters 4, 6 and 8 cannot end on one).
constexpr std::array<double, 9> kHalfKopecks = {1000.15, 500.15, 3000.27, 6, 210.75, 2, 256.15, 1.5, 403.25};

// A project printed: the VAT rate and whether the index and the contract
// coefficient rows show.
struct Printed {
    const char* name;
    std::array<double, 9> quantities;
    double inflation;
    double contract; // 0: its switch off
    double vat;
    const char* rate;
};

const Printed kPrinted[] = {
    // 24 110 + 4,6 × 87 812,275 = 428 046,465.
    {"chapter 9 at 139 687,125, VAT 12,5%, no coefficient", {0, 0, 0, 0, 0, 0, 0, 0, 139687.125}, 0, 0, 12.5,
     "12,5%"},
    {"every chapter on a half kopeck, VAT 16,67%, an index", kHalfKopecks, 1.1, 0, 16.67, "16,67%"},
    {"VAT 20% under a contract coefficient", kHalfKopecks, 1.1, 1.25, 20, "20%"},
    {"no VAT, no coefficient", kHalfKopecks, 0, 0, 0, "0%"},
};

// The digits of a shown amount, whatever the separators of its locale.
QString digitsOf(const QString& shown)
{
    QString digits;
    for (QChar c : shown)
        if (c.isDigit())
            digits += c;
    return digits;
}

// An object and its address of about 300 characters each.
const QString kLongObject = QStringLiteral(
    "Многофункциональный торгово-развлекательный комплекс с подземной автостоянкой на 400 машино-мест, "
    "гостиницей на 250 номеров, конференц-залом, бассейном, фитнес-центром, зоной фуд-корта и кинотеатром "
    "на 12 залов, вторая очередь строительства, корпус 3, секции 1–4, включая встроенную трансформаторную подстанцию");
const QString kLongAddress = QStringLiteral(
    "Российская Федерация, Тверская область, городской округ город Тверь, Московский район, микрорайон Южный, "
    "улица Строителей, земельный участок с кадастровым номером 69:40:0100123:456, строение 15, корпус 2, "
    "литера А, помещения первого и второго этажей, северное крыло здания");
// How far a row may fall short of the office's own fitted height: the
// office's margins are wider than a spreadsheet's, a line is 4 mm.
constexpr int kOfficeMargin = 100; // 1/100 mm

// The workbook's figure cells and the window's figures they show.
std::map<QString, Money> expectedCells(const EstimateFigures& figures)
{
    std::map<QString, Money> cells = {{QStringLiteral("F298"), figures.EstimateSum},
                                      {QStringLiteral("F302"), figures.EstimateWithCoefficient},
                                      {QStringLiteral("F303"), figures.EstimateVat},
                                      {QStringLiteral("F304"), figures.EstimateTotal}};
    for (const chapters::Chapter& chapter : chapters::chapterTables())
        cells[chapter.costCell] = figures.ChapterCosts[size_t(chapter.number - 1)];
    return cells;
}

// Every figure cell as a reader of the workbook sees it.
void compareCells(const char* reader, const std::function<double(const QString&)>& value, const EstimateFigures& figures)
{
    for (const auto& [cell, figure] : expectedCells(figures))
        QVERIFY2(kopecks(value(cell)) == kopecks(figure),
                 qPrintable(QStringLiteral("%1: %2 is %3, the window %4")
                                .arg(QString::fromLatin1(reader), cell, QString::number(value(cell), 'f', 6),
                                     figure.format(QStringLiteral("0.00")))));
}

// The sums the Word and Excel fillers put in place of their keys, as numbers.
std::map<QString, double> documentSums(documents::Filler filler)
{
    std::map<QString, double> sums;
    for (const documents::FillStep& step : documents::BuildFillSteps(filler, documents::CurrentKeySources())) {
        if (!step.row || step.row->form != documents::Form::PlainSum)
            continue;
        sums[step.key] = step.number ? *step.number : QString(step.text).replace(u',', u'.').toDouble();
    }
    return sums;
}

// The keys of the documents' sums and the cells of the workbook that show the same figure.
const std::pair<const char*, const char*> kDocumentSums[] = {
    {"#ВСЕГО БЕЗ НДС", "F302"}, {"#СУММА НДС", "F303"}, {"#ВСЕГО ПО СМЕТЕ", "F304"},
    {"#ИТОГ.ПС", "F48"},        {"#ИТОГ.СО", "F81"},    {"#ИТОГ.ОС", "F112"},
};

// The chapters (a quantity of 0 switched off), the coefficients (a contract
// coefficient of 0 switched off) and the VAT rate of a project.
void setProject(const std::array<double, 9>& quantities, double inflation, double contract, double vat)
{
    for (int n = 1; n <= 9; ++n)
        setChapter(n, quantities[size_t(n - 1)] > 0, quantities[size_t(n - 1)]);
    setProjectField(QStringLiteral("Действ коэфф инфляции"), inflation);
    setProjectField(QStringLiteral("Договорный коэфф"), contract);
    setProjectField(QStringLiteral("Договорный коэфф вкл"), contract > 0);
    setProjectField(QStringLiteral("НДС"), vat);
}

void tickChapter9(const std::vector<QString>& factors)
{
    for (const chapters::ChapterEntry& e : chapters::chapterTable(9).entries)
        if (e.kind == chapters::EntryKind::Factor)
            setField(9, e.field, std::find(factors.begin(), factors.end(), e.field) != factors.end());
    if (DM->ChapterQuery(9).state() == db::State::Edit)
        DM->ChapterQuery(9).post();
    ChapterFrameOf(9)->ApplySettings(nullptr);
}

} // namespace

// Ended also when the test program leaves without its cleanup.
static OfficeProcess office;

class EstimateLibreOfficeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(office.start()); }
    void cleanupTestCase() { office.stop(); }

    void libreOfficeComputesTheProgramsFigures_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kProjects)); ++i)
            QTest::newRow(kProjects[i].name) << i;
    }

    void libreOfficeComputesTheProgramsFigures()
    {
        QFETCH(int, index);
        const Project& project = kProjects[index];
        ProgramFixture program(ProgramFixture::Project::AsStarted);
        FakeDesktop desktop;
        setProject(project.quantities, project.inflation, project.contract, project.vat);
        tickChapter9(project.chapter9Factors);
        setProjectField(QStringLiteral("Номер"), QString::number(index + 1));

        const QString written = MakeEstimateReport(MainForm);
        QVERIFY(!written.isEmpty());
        const EstimateFigures figures = StoredEstimate();
        QCOMPARE(kopecks(MainForm->AllCost->value().toDouble()), kopecks(figures.EstimateTotal));
        if (project.windowTotal > 0)
            QCOMPARE(kopecks(figures.EstimateTotal), kopecks(project.windowTotal));

        // As written, and after our engine reloads and recalculates it.
        sheet::Workbook back;
        sheet::biff::XlsFile().load(written, QString(), back);
        compareCells("as written", [&](const QString& cell) { return back.sheet(0).number(cell); }, figures);
        if (QTest::currentTestFailed())
            return;
        back.recalculate();
        compareCells("recalculated", [&](const QString& cell) { return back.sheet(0).number(cell); }, figures);
        if (QTest::currentTestFailed())
            return;

        QStringList cells = kTotals;
        for (const chapters::Chapter& chapter : chapters::chapterTables())
            cells << chapter.costCell;
        const QJsonObject lo = office.figures(written, QString(), cells);
        QVERIFY2(!lo.contains(QStringLiteral("error")), qPrintable(lo.value(QStringLiteral("error")).toString()));
        compareCells("LibreOffice", [&](const QString& cell) { return lo.value(cell).toDouble(); }, figures);
        if (QTest::currentTestFailed())
            return;

        // The documents filled from the user's templates say what the workbook says.
        for (const documents::Filler filler : {documents::Filler::Word, documents::Filler::Excel}) {
            const std::map<QString, double> sums = documentSums(filler);
            for (const auto& [key, cell] : kDocumentSums) {
                const auto sum = sums.find(QString::fromUtf8(key));
                QVERIFY2(sum != sums.end(), key);
                QVERIFY2(kopecks(sum->second) == kopecks(lo.value(QString::fromLatin1(cell)).toDouble()), key);
            }
        }
        // LibreOffice shows the rows the report hid.
        QVERIFY(!lo.value(QStringLiteral("hidden")).toArray().isEmpty());
        if (index == 0)
            checkPaper(lo.value(QStringLiteral("page")).toObject());
    }

    // The estimate as LibreOffice and lisdor print it: every figure line of a
    // chapter (its base price, its total) reads the window's figure, the VAT
    // rate as the window shows it, the index only when it applies, and the
    // estimate's own pages alone.
    void theEstimateAsPrinted_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kPrinted)); ++i)
            QTest::newRow(kPrinted[i].name) << i;
    }

    void theEstimateAsPrinted()
    {
        QFETCH(int, index);
        const Printed& project = kPrinted[index];
        ProgramFixture program(ProgramFixture::Project::AsStarted);
        FakeDesktop desktop;
        setProject(project.quantities, project.inflation, project.contract, project.vat);
        const QString written = MakeEstimateReport(MainForm);
        QVERIFY(!written.isEmpty());
        const EstimateFigures figures = StoredEstimate();

        // Column F of every chapter's block: its base price, its total and
        // any line that repeats them.
        QStringList cells = {QStringLiteral("E303")};
        for (const chapters::Chapter& chapter : chapters::chapterTables())
            for (int row = chapter.firstRow; row <= chapter.lastRow; ++row)
                cells << QStringLiteral("F%1").arg(row);
        const QJsonObject lo = office.figures(written, QString(), cells + QStringList{QStringLiteral("--pages")});
        QVERIFY2(!lo.contains(QStringLiteral("error")), qPrintable(lo.value(QStringLiteral("error")).toString()));
        const QJsonObject shown = lo.value(QStringLiteral("shown")).toObject();
        lisdor::Document viewer;
        viewer.load(written);
        const auto lisdorText = [&](const QString& cell) { return viewer.workbook().sheet(0).text(cell); };

        // Each printed line of an active chapter shows the window's figure:
        // the line of the base price its base price, every other its total.
        const QJsonArray hidden = lo.value(QStringLiteral("hidden")).toArray();
        int lines = 0, active = 0;
        for (const chapters::Chapter& chapter : chapters::chapterTables()) {
            const size_t i = size_t(chapter.number - 1);
            if (figures.ChapterCosts[i] == Money())
                continue;
            ++active;
            for (int row = chapter.firstRow; row <= chapter.lastRow; ++row) {
                const QString cell = QStringLiteral("F%1").arg(row);
                const QString office = shown.value(cell).toString();
                if (hidden.contains(row - 1) || office.isEmpty())
                    continue;
                QVERIFY(!viewer.workbook().sheet(0).isRowHidden(row - 1));
                const Money figure = cell == chapter.basePriceCell ? figures.ChapterBasePrices[i] : figures.ChapterCosts[i];
                const QString window = digitsOf(figure.format(QStringLiteral("0.00")));
                QVERIFY2(digitsOf(office) == window && digitsOf(lisdorText(cell)) == window,
                         qPrintable(QStringLiteral("%1: LibreOffice %2, lisdor %3, the window %4")
                                        .arg(cell, office, lisdorText(cell), figure.format(QStringLiteral("0.00")))));
                ++lines;
            }
        }
        QVERIFY2(lines >= 2 * active && active == int(std::count_if(project.quantities.begin(), project.quantities.end(),
                                                                     [](double q) { return q > 0; })),
                 qPrintable(QStringLiteral("%1 lines of %2 chapters").arg(lines).arg(active)));
        if (project.quantities[8] == 139687.125) {
            QCOMPARE(digitsOf(shown.value(QStringLiteral("F178")).toString()), QStringLiteral("42804647"));
            QCOMPARE(digitsOf(shown.value(QStringLiteral("F217")).toString()), QStringLiteral("42804647"));
        }

        // The rate as applied; the office may show it with its own separator.
        QCOMPARE(shown.value(QStringLiteral("E303")).toString().replace(u'.', u','), QString::fromUtf8(project.rate));
        QCOMPARE(lisdorText(QStringLiteral("E303")), QString::fromUtf8(project.rate));

        // Rows 299 (the contract coefficient), 300 and 301 (the index and its basis).
        const bool contractShown = project.contract > 0;
        const bool indexShown = !contractShown && project.inflation > 0;
        for (const auto& [row, shownThere] : {std::pair{298, contractShown}, {299, indexShown}, {300, indexShown}}) {
            QVERIFY2(hidden.contains(row) != shownThere, qPrintable(QStringLiteral("LibreOffice, row %1").arg(row + 1)));
            QVERIFY2(viewer.workbook().sheet(0).isRowHidden(row) != shownThere,
                     qPrintable(QStringLiteral("lisdor, row %1").arg(row + 1)));
        }

        // Printed, the workbook gives the estimate's pages alone; the price
        // sheet stays in it, without a tab.
        const QJsonObject pages = lo.value(QStringLiteral("pages")).toObject();
        QVERIFY(pages.value(QStringLiteral("firstSheet")).toInt() >= 1);
        QCOMPARE(pages.value(QStringLiteral("printed")).toInt(), pages.value(QStringLiteral("firstSheet")).toInt());
        QCOMPARE(viewer.sheetCount(), 2);
        QCOMPARE(viewer.activeSheet(), 0);
        QVERIFY(viewer.isSheetHidden(1));
    }

    // LibreOffice (as Excel) keeps the row heights a file gives: the rows of
    // wrapped texts (the object, its address, the chapters' long headings
    // and captions) carry the heights their lines need.
    void libreOfficeShowsLongTextsWhole()
    {
        ProgramFixture program(ProgramFixture::Project::AsStarted);
        FakeDesktop desktop;
        for (int n = 1; n <= 9; ++n)
            setChapter(n, true, kAllNine[size_t(n - 1)]);
        setProjectField(QStringLiteral("З_Объект"), kLongObject);
        setProjectField(QStringLiteral("З_Адрес"), kLongAddress);
        setProjectField(QStringLiteral("Номер"), QStringLiteral("21"));
        const QString written = MakeEstimateReport(MainForm);
        QVERIFY(!written.isEmpty());

        const QJsonObject lo = office.figures(written, QString(), {});
        QVERIFY2(!lo.contains(QStringLiteral("error")), qPrintable(lo.value(QStringLiteral("error")).toString()));
        const QJsonArray rows = lo.value(QStringLiteral("rows")).toArray();
        QVERIFY2(rows.size() > 50, qPrintable(QString::number(rows.size())));
        std::map<int, int> loaded;
        for (const QJsonValue& row : rows) {
            const int index = row[0].toInt();
            loaded[index] = row[1].toInt();
            QVERIFY2(row[1].toInt() + kOfficeMargin >= row[2].toInt(),
                     qPrintable(QStringLiteral("row %1 is %2, its lines need %3")
                                    .arg(index + 1)
                                    .arg(row[1].toInt())
                                    .arg(row[2].toInt())));
        }
        // The object and its address (rows 3 and 4) take several lines of a
        // one-line row (row 6, the contractor).
        QVERIFY(loaded.at(2) >= 4 * loaded.at(5));
        QVERIFY(loaded.at(3) >= 4 * loaded.at(5));
    }

private:
    // The estimate on paper as LibreOffice takes it from the file.
    static void checkPaper(const QJsonObject& page)
    {
        QCOMPARE(page.value(QStringLiteral("width")).toInt(), 21001);
        QCOMPARE(page.value(QStringLiteral("height")).toInt(), 29700);
        QCOMPARE(page.value(QStringLiteral("landscape")).toBool(), false);
        QCOMPARE(page.value(QStringLiteral("pagesWide")).toInt(), 1);
        QCOMPARE(page.value(QStringLiteral("pagesHigh")).toInt(), 0);
        QCOMPARE(page.value(QStringLiteral("margins")).toArray().at(0).toInt(), 2000);
        QVERIFY(page.value(QStringLiteral("titleRows")).toBool());
        QCOMPARE(page.value(QStringLiteral("titleRow")).toInt(), 11);
        QVERIFY(page.value(QStringLiteral("footer")).toString().startsWith(QStringLiteral("Страница 1 из ")));
        QCOMPARE(page.value(QStringLiteral("hiddenColumns")).toArray(), (QJsonArray{7, 8, 9, 10}));
        QCOMPARE(page.value(QStringLiteral("boldB13")).toDouble(), 150.0);
        QCOMPARE(page.value(QStringLiteral("boldF304")).toDouble(), 150.0);
        QVERIFY(page.value(QStringLiteral("wrapB31")).toBool());
        // Two decimals and a thousands separator, in the office's own locale.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,3}([ ,.\\x{a0}]\\d{3})+[.,]\\d\\d$"))
                     .match(page.value(QStringLiteral("shownF304")).toString())
                     .hasMatch(),
                 qPrintable(page.value(QStringLiteral("shownF304")).toString()));
    }
};

KERBO_PROGRAM_TEST_MAIN(EstimateLibreOfficeTest)
#include "EstimateLibreOffice_test.moc"
