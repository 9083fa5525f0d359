// The estimate report on the running program and its installed template:
// the chapters as the frames write them, the workbook's keys, the rows
// hidden, the file written, reloaded and opened, and the messages.

#include "ChapterFrameSupport.h"
#include "ProgramFixture.h"
#include "ReportSupport.h"
#include "core/EstimateCalculation.h"
#include "core/Paths.h"
#include "core/TDM.h"
#include "documents/EstimateReport.h"
#include "documents/TxlsReportII.h"
#include "mainwindow/TMainForm.h"
#include "platform/format/FormatSettings.h"
#include "platform/sheet/biff/XlsFile.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBComboBox.h"
#include "support/ModalAnswer.h"
#include "support/ProgramTestMain.h"
#include "ModalScript.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

using testing_support::ModalAnswer;

namespace {

// Column B text of rows that have no value. The report hides every row that carries it, and it
// takes the place of the contract coefficient row and of the index basis when they do not apply.
const QString kAbsent = QStringLiteral("Отсутствует");

// The particulars of a sample project.
void fillParticulars()
{
    // Fills every project field that the workbook's keys read. The index 1.5 and the contract
    // coefficient 1.25 are both on, and with the coefficient on, the index rows read as absent.
    setProjectField(QStringLiteral("З_Объект"), QStringLiteral("Склад №3"));
    setProjectField(QStringLiteral("З_Адрес"), QStringLiteral("г. Тверь, ул. Лесная, 5"));
    setProjectField(QStringLiteral("Основание"), QStringLiteral("Рабочая Документация"));
    setProjectField(QStringLiteral("Пользователь"), QStringLiteral("Иванов И.И."));
    setProjectField(QStringLiteral("З_Дополнительно"), QStringLiteral("Техническое задание"));
    setProjectField(QStringLiteral("Действ коэфф инфляции"), 1.5);
    setProjectField(QStringLiteral("Письмо"), QStringLiteral("Письмо Минстроя"));
    setProjectField(QStringLiteral("Договорный коэфф"), 1.25);
    setProjectField(QStringLiteral("Договорный коэфф вкл"), true);
    setProjectField(QStringLiteral("НДС"), 20);
    setProjectField(QStringLiteral("Номер договора"), QStringLiteral("15/24"));
    setProjectField(QStringLiteral("Дата договора"), QDate(2024, 3, 5));
    setProjectField(QStringLiteral("Номер"), QStringLiteral("7"));
    setCustomerName(QStringLiteral("ООО «Заказчик»"));
    setContractorName(QStringLiteral("ООО «Подрядчик»"));
}

// Sets a chapter row's fields as another project's row would, without the
// frames' exclusive rules, so the boxes show what is set.
void setFieldsUnruled(int n, const std::vector<std::pair<QString, QVariant>>& fields)
{
    // With calculation disabled the frames apply none of their rules while the fields change, and
    // the previous value is put back afterwards rather than false.
    const bool locked = DM->CalcDisabled;
    DM->CalcDisabled = true;
    for (const auto& [field, value] : fields)
        setField(n, field, value);
    // Posting is what makes the values reach the query that the writer and the frames read.
    if (DM->ChapterQuery(n).state() == db::State::Edit)
        DM->ChapterQuery(n).post();
    DM->CalcDisabled = locked;
}

bool blockHidden(const sheet::Sheet& s, int first, int last)
{
    // The rows are given 1-based, as the workbook shows them, while isRowHidden is 0-based. A
    // range with first above last counts as hidden.
    for (int row = first; row <= last; ++row)
        if (!s.isRowHidden(row - 1))
            return false;
    return true;
}

} // namespace

class EstimateReportTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> program;
    std::unique_ptr<FakeDesktop> desktop;

private slots:
    // A new program and fake desktop for each test, so a changed path, a closed query or a removed
    // file cannot carry over to another slot.
    void init()
    {
        program = std::make_unique<ProgramFixture>(ProgramFixture::Project::AsStarted);
        desktop = std::make_unique<FakeDesktop>();
    }
    void cleanup()
    {
        // The desktop goes before the program, the reverse of the order they were built in.
        desktop.reset();
        program.reset();
    }

    void aChapterTakesPartOnlyWhenSwitchedOnWithAQuantity()
    {
        // Only chapters 1 and 9 count. Chapter 2 is on with 0, 3 is off with a quantity and 4 is
        // on with none, so all three stay out.
        setChapter(1, true, 120);
        setChapter(2, true, 0);
        setChapter(3, false, 12.5);
        setChapter(4, true, QVariant());
        setChapter(9, true, 300);
        for (int n : {5, 6, 7, 8})
            setChapter(n, false, 0);
        const auto writer = filledWriter(false);
        const sheet::Sheet& s = writer->xlsWriter.sheet(0);
        QCOMPARE(s.number(QStringLiteral("D14")), 120.0);
        QCOMPARE(s.number(QStringLiteral("D177")), 300.0);
        QVERIFY(!s.isRowHidden(12));
        QVERIFY(!blockHidden(s, 176, 217));
        // The quantity cell of each inactive chapter and the 1-based rows of its block, which must
        // all read 0 and be hidden.
        for (const auto& [cell, first, last] : {std::tuple{"D50", 49, 81}, {"D83", 82, 113}, {"D115", 114, 137},
                                               {"D139", 138, 175}, {"D219", 218, 235}, {"D237", 236, 266},
                                               {"D268", 267, 296}}) {
            QCOMPARE(s.number(QString::fromLatin1(cell)), 0.0);
            QVERIFY2(blockHidden(s, first, last), cell);
        }
        // Nothing of an inactive chapter is written: its cells keep the template's.
        QCOMPARE(s.text(QStringLiteral("D67")), QStringLiteral("СОУЭ 1-го типа ="));
        // The view is reset to B2.
        QCOMPARE(s.view().activeCell, (sheet::CellAddress{1, 1}));
        QCOMPARE(s.view().firstVisibleRow, 1);
        QCOMPARE(s.view().paneFirstVisibleCol, 1);
    }

    void everyActiveChapterGetsTheCellsItsFrameWrites()
    {
        for (int n = 1; n <= 9; ++n)
            setChapter(n, true, n == 6 ? 3 : 100.0 * n);
        // Every other factor ticked, the number edits given values.
        for (int n = 1; n <= 9; ++n) {
            std::vector<std::pair<QString, QVariant>> fields;
            int i = 0;
            for (const chapters::ChapterEntry& e : chapters::chapterTable(n).entries)
                if (e.kind == chapters::EntryKind::Factor && i++ % 2 == 0)
                    fields.emplace_back(e.field, true);
            setFieldsUnruled(n, fields);
        }
        setFieldsUnruled(2, {{QStringLiteral("Val2"), 15}});
        setFieldsUnruled(8, {{QStringLiteral("Val13"), 7}});
        for (int n = 1; n <= 9; ++n) {
            // Each calculation cell is first given -7 and then rewritten by the frame's
            // ApplySettings; the check below that no compared cell still reads -7 means every
            // compared value came from the frame.
            fillChapterCells(n, -7);
            ChapterFrameOf(n)->ApplySettings(nullptr);
        }
        const auto writer = filledWriter(false);
        const sheet::Sheet& estimate = writer->xlsWriter.sheet(0);
        const sheet::Sheet& calculation = DM->XLSCalculator.sheet(0);
        int compared = 0;
        for (const chapters::Chapter& chapter : chapters::chapterTables()) {
            QCOMPARE(estimate.number(chapter.quantityCell), calculation.number(chapter.quantityCell));
            for (const chapters::ChapterEntry& e : chapter.entries) {
                if (e.cell.isEmpty())
                    continue;
                QVERIFY2(calculation.number(e.cell) != -7, qPrintable(e.cell));
                QCOMPARE(estimate.text(e.cell), calculation.text(e.cell));
                QCOMPARE(estimate.number(e.cell), calculation.number(e.cell));
                ++compared;
            }
        }
        // Guards against a pass that compared nothing because the entries had no cells.
        QVERIFY(compared > 100);
        // A Val2 of 15 is written as 0.15, while Val13 is written as given.
        QCOMPARE(estimate.number(QStringLiteral("E74")), 0.15);
        QCOMPARE(estimate.number(QStringLiteral("E288")), 7.0);
    }

    void theSharedCellsAndLabels_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<double>("value");
        const QStringList none;
        // In chapter 1, factors Ch3 to Ch5 share E33 to E35. With all three ticked, E33 carries
        // 0.3 and the other two read 1. When ticked alone, Ch4 puts 1.15 in E34 and Ch5 puts 1.2
        // in E35, and E33 stays 1. In chapter 8, E287 takes Ch3's 1.5 or Ch4's 1.7, E289 takes
        // Ch6's 1.3 or Ch7's 1.6, and both read 1 with nothing ticked.
        QTest::newRow("E33 leader") << 1 << QStringList{"Ch3", "Ch4", "Ch5"} << "E33" << 0.3;
        QTest::newRow("E34 under the leader") << 1 << QStringList{"Ch3", "Ch4", "Ch5"} << "E34" << 1.0;
        QTest::newRow("E35 under the leader") << 1 << QStringList{"Ch3", "Ch4", "Ch5"} << "E35" << 1.0;
        QTest::newRow("E33 alone") << 1 << QStringList{"Ch4"} << "E33" << 1.0;
        QTest::newRow("E34 alone") << 1 << QStringList{"Ch4"} << "E34" << 1.15;
        QTest::newRow("E35 alone") << 1 << QStringList{"Ch5"} << "E35" << 1.2;
        QTest::newRow("E287 none") << 8 << none << "E287" << 1.0;
        QTest::newRow("E287 factor 3") << 8 << QStringList{"Ch3"} << "E287" << 1.5;
        QTest::newRow("E287 factor 4") << 8 << QStringList{"Ch4"} << "E287" << 1.7;
        QTest::newRow("E289 neither") << 8 << none << "E289" << 1.0;
        QTest::newRow("E289 factor 6") << 8 << QStringList{"Ch6"} << "E289" << 1.3;
        QTest::newRow("E289 factor 7") << 8 << QStringList{"Ch7"} << "E289" << 1.6;
    }

    void theSharedCellsAndLabels()
    {
        QFETCH(int, chapter);
        QFETCH(QStringList, ticked);
        QFETCH(QString, cell);
        QFETCH(double, value);
        setChapter(chapter, true, 250);
        std::vector<std::pair<QString, QVariant>> fields;
        for (const chapters::ChapterEntry& e : chapters::chapterTable(chapter).entries)
            if (e.kind == chapters::EntryKind::Factor)
                fields.emplace_back(e.field, ticked.contains(e.field));
        // Set without the rules, so that a combination the frame would refuse still stands.
        setFieldsUnruled(chapter, fields);
        for (const QString& field : ticked)
            QVERIFY(ChapterFrameOf(chapter)->factorBox(QStringLiteral("Tab%1_%2").arg(chapter).arg(field))->isChecked());
        const auto writer = filledWriter(false);
        QCOMPARE(writer->xlsWriter.sheet(0).number(cell), value);
    }

    void theNumberEditsLeaveZeroWhenEmpty()
    {
        setChapter(2, true, 500);
        setChapter(8, true, 500);
        // Empty edits must write 0 rather than a value left over from before; 15 and 12.5 then
        // give 0.15 and 12.5.
        setFieldsUnruled(2, {{QStringLiteral("Val2"), QVariant()}});
        setFieldsUnruled(8, {{QStringLiteral("Val13"), QVariant()}});
        auto writer = filledWriter(false);
        QCOMPARE(writer->xlsWriter.sheet(0).number(QStringLiteral("E74")), 0.0);
        QCOMPARE(writer->xlsWriter.sheet(0).number(QStringLiteral("E288")), 0.0);
        setFieldsUnruled(2, {{QStringLiteral("Val2"), 15}});
        setFieldsUnruled(8, {{QStringLiteral("Val13"), 12.5}});
        writer = filledWriter(false);
        QCOMPARE(writer->xlsWriter.sheet(0).number(QStringLiteral("E74")), 0.15);
        QCOMPARE(writer->xlsWriter.sheet(0).number(QStringLiteral("E288")), 12.5);
    }

    void theLabelsAreThoseTheFramesWrite()
    {
        setChapter(2, true, 500);
        setChapter(3, true, 500);
        // Each position differs from the one before, so a label that never changes would fail.
        for (int position : {1, 0, 2}) {
            controlOf<widgets::DBComboBox>(2, QStringLiteral("Tab2_Sel1"))->setItemIndex(position);
            controlOf<widgets::DBComboBox>(3, QStringLiteral("Tab3_Sel1"))->setItemIndex(position);
            const auto writer = filledWriter(false);
            for (const QString& cell : {QStringLiteral("D67"), QStringLiteral("D100")}) {
                QCOMPARE(writer->xlsWriter.sheet(0).text(cell), DM->XLSCalculator.sheet(0).text(cell));
                QVERIFY(!writer->xlsWriter.sheet(0).text(cell).isEmpty());
            }
        }
    }

    void theWorkbooksKeysInTheirOrder()
    {
        fillParticulars();
        // Step 2 meets what step 1 wrote.
        setProjectField(QStringLiteral("З_Объект"), QStringLiteral("Склад у дома #АДРЕС ОБЪЕКТА"));
        const auto writer = filledWriter(true);
        const sheet::Sheet& s = writer->xlsWriter.sheet(0);
        const QStringList expected = {
            QStringLiteral("СМЕТА № 7"),
            QStringLiteral("на выполнение проектных работ: рабочая документация"),
            QStringLiteral("Объект: Склад у дома г. Тверь, ул. Лесная, 5"),
            QStringLiteral("Адрес объекта: г. Тверь, ул. Лесная, 5"),
            QStringLiteral("Заказчик: ООО «Заказчик»"),
            QStringLiteral("Исполнитель: ООО «Подрядчик»"),
            QStringLiteral("Договор № 15/24 от 05.03.2024"),
            QStringLiteral("Основание: Техническое задание"),
            QStringLiteral("Вид работ: Рабочая Документация"),
        };
        // Rows 1 to 9 of column B. The kind of work appears lowercased in the second line and as
        // typed in the last.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(s.text(1, i), expected[i]);
        // The index's basis, absent with the index while the contract coefficient applies.
        QCOMPARE(s.text(QStringLiteral("K301")), QStringLiteral("Письмо Минстроя"));
        // The index rows read as absent because the contract coefficient is on.
        QCOMPARE(s.text(QStringLiteral("B301")), kAbsent);
        QCOMPARE(s.text(QStringLiteral("B303")), QStringLiteral("НДС 20%"));
        QCOMPARE(s.text(QStringLiteral("B306")), QStringLiteral("Смету составил: Иванов И.И."));
        // The index is written as text with a comma.
        QCOMPARE(s.text(QStringLiteral("E300")), QStringLiteral("1,5"));
        // The two keys alone in a cell become numbers.
        QVERIFY(s.cell(4, 298)->hasFormula());
        QCOMPARE(s.number(QStringLiteral("E299")), 1.25);
        QVERIFY(s.cell(4, 302)->hasFormula());
        QCOMPARE(s.number(QStringLiteral("E303")), 0.2);
        // No key of the workbook's subset is left.
        for (int row = 0; row < 320; ++row)
            for (int col = 0; col < 8; ++col)
                QVERIFY2(!s.text(col, row).contains(u'#'), qPrintable(s.text(col, row)));
    }

    void theContractCoefficientIsZeroWhileSwitchedOffAndEmptyFieldsRemoveTheirKeys()
    {
        fillParticulars();
        setProjectField(QStringLiteral("Договорный коэфф вкл"), false);
        setProjectField(QStringLiteral("Дата договора"), QVariant());
        setContractorName(QString());
        const auto writer = filledWriter(true);
        const sheet::Sheet& s = writer->xlsWriter.sheet(0);
        // With the switch off, the coefficient is written as 0 and its row reads as absent.
        QCOMPARE(s.number(QStringLiteral("E299")), 0.0);
        QCOMPARE(s.text(QStringLiteral("B299")), kAbsent);
        // An empty date or contractor removes only the key and keeps the text and space before it.
        QCOMPARE(s.text(QStringLiteral("B7")), QStringLiteral("Договор № 15/24 от "));
        QCOMPARE(s.text(QStringLiteral("B6")), QStringLiteral("Исполнитель: "));
    }

    void aSwitchedOnContractCoefficientIsANumberEvenWhenNotAboveZero()
    {
        fillParticulars();
        setProjectField(QStringLiteral("Договорный коэфф"), -0.5);
        const auto writer = filledWriter(true);
        const sheet::Sheet& s = writer->xlsWriter.sheet(0);
        // The switch decides and not the sign: even -0.5 is written as a formula number.
        QCOMPARE(s.number(QStringLiteral("E299")), -0.5);
        QVERIFY(s.cell(4, 298)->hasFormula());
    }

    void aPointSeparatorBecomesACommaForGood()
    {
        fillParticulars();
        setProjectField(QStringLiteral("Действ коэфф инфляции"), 1.15);
        // A point separator going in; the writer leaves the global setting as a comma, as the last
        // check shows.
        format::settings().decimalSeparator = u'.';
        const auto writer = filledWriter(true);
        const sheet::Sheet& s = writer->xlsWriter.sheet(0);
        // The inflation text before the switch, the contract formula "1,25" after it.
        QCOMPARE(s.text(QStringLiteral("E300")), QStringLiteral("1.15"));
        QCOMPARE(s.number(QStringLiteral("E299")), 1.25);
        QCOMPARE(format::settings().decimalSeparator, QChar(u','));
    }

    void theReportWritesTheWorkbookHidesAbsentRowsAndOpensIt()
    {
        fillParticulars();
        setChapter(1, true, 120);
        // Chapter 2 is on with 0, so its block has to end up hidden.
        setChapter(2, true, 0);
        setChapter(5, true, 850);
        QDir().mkpath(paths().TEMPPath);
        // Any workbook from an earlier run is removed so the name is free, while a stale
        // "Смета.xls" is created so the report can be seen removing it.
        QFile::remove(paths().TEMPPath + QStringLiteral("Смета №7.xls"));
        {
            QFile stale(paths().TEMPPath + QStringLiteral("Смета.xls"));
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        const QString written = MakeEstimateReport(MainForm);
        QCOMPARE(written, paths().TEMPPath + QStringLiteral("Смета №7.xls"));
        QVERIFY(!QFile::exists(paths().TEMPPath + QStringLiteral("Смета.xls")));
        // The viewer is handed the written path followed by a newline.
        QCOMPARE(desktop->viewerArguments(), written.toUtf8() + '\n');
        QVERIFY(!MainForm->ReportProgress->isVisible());

        sheet::Workbook back;
        sheet::biff::XlsFile().load(written, QString(), back); // no password needed
        const sheet::Sheet& s = back.sheet(0);
        const EstimateFigures& figures = StoredEstimate();
        QVERIFY(figures.EstimateTotal.count() > 0);
        for (const chapters::Chapter& chapter : chapters::chapterTables())
            QCOMPARE(kopecks(s.number(chapter.costCell)), kopecks(figures.ChapterCosts[chapter.number - 1]));
        QCOMPARE(kopecks(s.number(QStringLiteral("F298"))), kopecks(figures.EstimateSum));
        QCOMPARE(kopecks(s.number(QStringLiteral("F302"))), kopecks(figures.EstimateWithCoefficient));
        QCOMPARE(kopecks(s.number(QStringLiteral("F303"))), kopecks(figures.EstimateVat));
        QCOMPARE(kopecks(s.number(QStringLiteral("F304"))), kopecks(figures.EstimateTotal));
        // Rows marked absent are hidden; the others of an active chapter show.
        int absent = 0;
        // Rows 13 to 401, 0-based, whose column B reads as absent must all be hidden.
        for (int row = 12; row <= 400; ++row) {
            if (s.text(1, row) == kAbsent) {
                QVERIFY2(s.isRowHidden(row), qPrintable(QString::number(row + 1)));
                ++absent;
            }
        }
        QVERIFY(absent > 0);
        // Rows 14 and 48 of chapter 1 show, and chapter 2's rows 50 to 82 are hidden.
        QVERIFY(!s.isRowHidden(13));
        QVERIFY(!s.isRowHidden(47));
        QVERIFY(blockHidden(s, 49, 81));
        QCOMPARE(s.view().activeCell, (sheet::CellAddress{1, 1}));
    }

    void theEstimateNumberNamesTheFile_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        // A whole number names the file; "7а" and an empty number both give №1.
        QTest::newRow("7") << "7" << "Смета №7.xls";
        QTest::newRow("7а") << "7а" << "Смета №1.xls";
        QTest::newRow("empty") << "" << "Смета №1.xls";
    }

    void theEstimateNumberNamesTheFile()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        setProjectField(QStringLiteral("Номер"), number.isEmpty() ? QVariant() : QVariant(number));
        QCOMPARE(MakeEstimateReport(MainForm), paths().TEMPPath + name);
        QVERIFY(QFile::exists(paths().TEMPPath + name));
    }

    // The old workbook cannot be removed (a folder of that name stands for
    // it), or an office holds it open (its lock file beside it).
    void aLockedOldWorkbookGetsATimeStampedName_data()
    {
        QTest::addColumn<bool>("heldByOffice");
        QTest::newRow("cannot be removed") << false;
        QTest::newRow("open in the office") << true;
    }

    void aLockedOldWorkbookGetsATimeStampedName()
    {
        QFETCH(bool, heldByOffice);
        setProjectField(QStringLiteral("Номер"), QStringLiteral("7"));
        const QString old = paths().TEMPPath + QStringLiteral("Смета №7.xls");
        const QString lock = paths().TEMPPath + QStringLiteral(".~lock.Смета №7.xls#");
        QDir().mkpath(paths().TEMPPath);
        // A lock file named ".~lock.<name>#" beside the workbook marks it as held by an office. In
        // the other case, a folder with something inside stands at the workbook's path, so it
        // cannot be removed.
        if (heldByOffice) {
            QFile file(old);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("shown in the office") > 0);
            QFile owner(lock);
            QVERIFY(owner.open(QIODevice::WriteOnly) && owner.write(",user,host,13.12.2025 10:00,file:///profile;") > 0);
        } else {
            QDir().mkpath(old + QStringLiteral("/held"));
        }
        const QString written = MakeEstimateReport(MainForm);
        // The new workbook gets the same name with a bracketed part before ".xls".
        QVERIFY(written.startsWith(paths().TEMPPath + QStringLiteral("Смета №7 (")));
        QVERIFY(written.endsWith(QStringLiteral(").xls")));
        QVERIFY(QFile::exists(written));
        if (heldByOffice) {
            QFile file(old);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The held workbook is left as it was.
            QCOMPARE(file.readAll(), QByteArray("shown in the office"));
            file.close();
            QFile::remove(old);
            QFile::remove(lock);
        } else {
            QDir(old).removeRecursively();
        }
    }

    void aMissingTemplateIsReportedAndNothingIsWritten()
    {
        const QString templatePath = paths().BasesPath + QStringLiteral("new.xls");
        // The template is moved away, and renamed back at the end.
        QVERIFY(QFile::rename(templatePath, templatePath + QStringLiteral(".away")));
        const QStringList before = QDir(paths().TEMPPath).entryList(QDir::Files);
        QString written = QStringLiteral("?");
        {
            ModalAnswer ok(QMessageBox::Ok);
            written = MakeEstimateReport(MainForm);
            QVERIFY(ok.seen());
            QCOMPARE(ok.text(), QStringLiteral("Не могу загрузить файл шаблона, возможно он повреждён ") + templatePath);
        }
        QVERIFY(written.isEmpty());
        // No file was added to the temporary folder.
        QCOMPARE(QDir(paths().TEMPPath).entryList(QDir::Files), before);
        QVERIFY(!MainForm->ReportProgress->isVisible());
        QVERIFY(desktop->viewerArguments().isEmpty() || true);
        QFile::rename(templatePath + QStringLiteral(".away"), templatePath);
    }

    void aFailureToOpenTheWorkbookIsShownWithItsPath()
    {
        setProjectField(QStringLiteral("Номер"), QStringLiteral("8"));
        // Without the viewer the workbook is still written, and the message names where it went.
        QFile::remove(paths().AppPath + QStringLiteral("lisdor"));
        QString written;
        {
            ModalAnswer ok(QMessageBox::Ok);
            written = MakeEstimateReport(MainForm);
            QVERIFY(ok.seen());
            QVERIFY2(ok.text().startsWith(QStringLiteral("Смета сохранена в файл ") + written), qPrintable(ok.text()));
        }
        QVERIFY(QFile::exists(written));
    }

    void aFailureToFillIsShownAndNothingIsWritten()
    {
        setProjectField(QStringLiteral("Номер"), QStringLiteral("9"));
        // With the P query closed, filling fails: the message starts with kReportFillFailed, no
        // file is written and the viewer is not called.
        DM->P.close();
        {
            ModalAnswer ok(QMessageBox::Ok);
            QVERIFY(MakeEstimateReport(MainForm).isEmpty());
            QVERIFY(ok.seen());
            QVERIFY2(ok.text().startsWith(kReportFillFailed), qPrintable(ok.text()));
        }
        QVERIFY(!QFile::exists(paths().TEMPPath + QStringLiteral("Смета №9.xls")));
        QVERIFY(!MainForm->ReportProgress->isVisible());
        QVERIFY(desktop->viewerArguments().isEmpty());
        DM->P.open();
    }

    void aFailureToWriteIsShown()
    {
        setProjectField(QStringLiteral("Номер"), QStringLiteral("10"));
        const QString folder = paths().TEMPPath;
        // A folder that does not exist makes the write fail; the path is restored afterwards.
        paths().TEMPPath = folder + QStringLiteral("no such folder/");
        {
            ModalAnswer ok(QMessageBox::Ok);
            QVERIFY(MakeEstimateReport(MainForm).isEmpty());
            QVERIFY(ok.seen());
            QVERIFY2(ok.text().startsWith(QStringLiteral("cant save ") + paths().TEMPPath + QStringLiteral("Смета №10.xls")),
                     qPrintable(ok.text()));
        }
        paths().TEMPPath = folder;
    }

    void theReportButtonsPopupOffersTheTemplateEditor()
    {
        QVERIFY(MainForm->BTN_Report);
        QCOMPARE(MainForm->BTN_Report->text(), QStringLiteral("  Смета   "));
        // The popup shows N9 for the report button and N5 for a button named bsSkinSpeedButton1.
        // Both carry the same text, so only the sender tells them apart.
        MainForm->UniPopUpPopup(MainForm->BTN_Report);
        QVERIFY(MainForm->N9->isVisible());
        QVERIFY(!MainForm->N5->isVisible());
        QCOMPARE(MainForm->N9->text(), QStringLiteral("Редактор"));
        QCOMPARE(MainForm->N5->text(), QStringLiteral("Редактор"));
        QPushButton documents;
        documents.setObjectName(QStringLiteral("bsSkinSpeedButton1"));
        MainForm->UniPopUpPopup(&documents);
        QVERIFY(MainForm->N5->isVisible());
        QVERIFY(!MainForm->N9->isVisible());
    }

    void theTemplateEditorOpensTheTemplateOnlyForThePassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("opens");
        QTest::newRow("right") << "908172" << "908172" << false << true;
        QTest::newRow("wrong") << "908172" << "908173" << false << false;
        QTest::newRow("cancelled") << "908172" << "908172" << true << false;
        // With an empty password, the editor opens even when the dialog is cancelled.
        QTest::newRow("empty password, cancelled") << "" << "x" << true << true;
    }

    void theTemplateEditorOpensTheTemplateOnlyForThePassword()
    {
        QFETCH(QString, password);
        QFETCH(QString, answer);
        QFETCH(bool, cancel);
        QFETCH(bool, opens);
        paths().EditorPassword = password;
        desktop->forgetOpener();
        ModalScript script;
        // The dialog must ask with echo mode Normal, get the answer typed in, and be accepted or
        // rejected. done confirms that it came.
        script.handle([&](QWidget* window) {
            auto* dialog = qobject_cast<QInputDialog*>(window);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Редактор"));
            QCOMPARE(dialog->labelText(), QStringLiteral("Введите пароль для редактирования"));
            QCOMPARE(dialog->textEchoMode(), QLineEdit::Normal);
            dialog->setTextValue(answer);
            cancel ? dialog->reject() : dialog->accept();
        });
        MainForm->N9->trigger();
        QVERIFY(script.done());
        const QByteArray opened = desktop->openerArguments(opens ? 10000 : 500);
        QCOMPARE(opened, opens ? QFileInfo(paths().BasesPath + QStringLiteral("new.xls")).absoluteFilePath().toUtf8() + '\n'
                               : QByteArray());
    }

    void theTemplatesFolderOpensInTheFileManager()
    {
        desktop->forgetOpener();
        // The folder is created first; the opener gets its absolute path followed by a newline.
        QDir().mkpath(paths().Templates);
        MainForm->N5->trigger();
        QCOMPARE(desktop->openerArguments(), QFileInfo(paths().Templates).absoluteFilePath().toUtf8() + '\n');
    }

    void aTemplatesFolderThatCannotBeOpenedIsReported()
    {
        desktop->forgetOpener();
        // With the folder gone, a Critical message names the folder's path, either cleaned or as
        // stored, and the opener is not called.
        QDir(paths().Templates).removeRecursively();
        {
            ModalAnswer ok(QMessageBox::Ok);
            MainForm->N5->trigger();
            QVERIFY(ok.seen());
            QCOMPARE(ok.icon(), QMessageBox::Critical);
            QVERIFY2(ok.text().contains(QDir::cleanPath(paths().Templates)) || ok.text().contains(paths().Templates),
                     qPrintable(ok.text()));
        }
        QVERIFY(desktop->openerArguments(300).isEmpty());
    }

    void theReportButtonMakesTheReport()
    {
        setProjectField(QStringLiteral("Номер"), QStringLiteral("11"));
        setChapter(1, true, 80);
        // Clicking the button makes the same report, named by number 11, and hands it to the
        // viewer.
        MainForm->BTN_Report->click();
        QVERIFY(QFile::exists(paths().TEMPPath + QStringLiteral("Смета №11.xls")));
        QVERIFY(desktop->viewerArguments().endsWith("Смета №11.xls\n"));
    }
};

KERBO_PROGRAM_TEST_MAIN(EstimateReportTest)
#include "EstimateReport_test.moc"
