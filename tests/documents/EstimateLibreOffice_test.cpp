// The written estimate workbook recalculated by LibreOffice: its chapter
// costs and totals equal the main window's figures to the kopeck, for a
// table of projects. One office for the whole program, ended by its id.

#include "OfficeProcess.h"
#include "ProgramFixture.h"
#include "ReportSupport.h"
#include "core/ChapterTables.h"
#include "core/EstimateCalculation.h"
#include "core/Paths.h"
#include "core/TDM.h"
#include "documents/EstimateReport.h"
#include "documents/TxlsReportII.h"
#include "mainwindow/TMainForm.h"
#include "platform/widgets/DBNumberEdit.h"
#include "support/ProgramTestMain.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

const QStringList kTotals = {QStringLiteral("F298"), QStringLiteral("F302"), QStringLiteral("F303"),
                             QStringLiteral("F304")};

struct Project {
    const char* name;
    std::array<double, 9> quantities; // 0: switched off
    double inflation;
    double contract;                  // 0: its switch off
    double vat;
};

const Project kProjects[] = {
    {"fire alarm and warning", {120, 450, 0, 0, 0, 0, 0, 0, 0}, 1.5, 0, 20},
    {"all nine under a contract coefficient", {350, 820, 140, 6, 1200, 2, 4300, 900, 2600}, 1.1, 1.25, 20},
    {"sprinklers without a coefficient or VAT", {0, 0, 0, 0, 850, 0, 0, 0, 0}, 0, 0, 0},
    {"pumps, smoke and deluge", {0, 0, 0, 0, 0, 4, 1000, 0, 2500}, 2.137, 0, 18},
    {"small and odd quantities", {12.5, 3.3, 77.7, 1, 0, 0, 15.25, 333.3, 0}, 1.0, 0.93, 10},
};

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
        for (int n = 1; n <= 9; ++n)
            setChapter(n, project.quantities[n - 1] > 0, project.quantities[n - 1]);
        setProjectField(QStringLiteral("Действ коэфф инфляции"), project.inflation);
        setProjectField(QStringLiteral("Договорный коэфф"), project.contract);
        setProjectField(QStringLiteral("Договорный коэфф вкл"), project.contract > 0);
        setProjectField(QStringLiteral("НДС"), project.vat);
        setProjectField(QStringLiteral("Номер"), QString::number(index + 1));

        const QString written = MakeEstimateReport(MainForm);
        QVERIFY(!written.isEmpty());
        const EstimateFigures figures = StoredEstimate();
        QCOMPARE(kopecks(MainForm->AllCost->value().toDouble()), kopecks(figures.EstimateTotal));

        QStringList cells = kTotals;
        for (const chapters::Chapter& chapter : chapters::chapterTables())
            cells << chapter.costCell;
        const QJsonObject lo = office.figures(written, QString(), cells);
        QVERIFY2(!lo.contains(QStringLiteral("error")), qPrintable(lo.value(QStringLiteral("error")).toString()));
        for (const chapters::Chapter& chapter : chapters::chapterTables())
            QCOMPARE(kopecks(lo.value(chapter.costCell).toDouble()), kopecks(figures.ChapterCosts[chapter.number - 1]));
        QCOMPARE(kopecks(lo.value(QStringLiteral("F298")).toDouble()), kopecks(figures.EstimateSum));
        QCOMPARE(kopecks(lo.value(QStringLiteral("F302")).toDouble()), kopecks(figures.EstimateWithCoefficient));
        QCOMPARE(kopecks(lo.value(QStringLiteral("F303")).toDouble()), kopecks(figures.EstimateVat));
        QCOMPARE(kopecks(lo.value(QStringLiteral("F304")).toDouble()), kopecks(figures.EstimateTotal));
        // LibreOffice shows the rows the report hid.
        QVERIFY(!lo.value(QStringLiteral("hidden")).toArray().isEmpty());
        if (index == 0)
            checkPaper(lo.value(QStringLiteral("page")).toObject());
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
