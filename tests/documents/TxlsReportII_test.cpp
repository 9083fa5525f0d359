// The estimate workbook writer on the installed estimate template.

#include "documents/TxlsReportII.h"

#include "core/Paths.h"
#include "platform/sheet/biff/XlsFile.h"
#include "support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

using testing_support::TempDir;

namespace {

// The marker the row-hiding tests look for. Hide_NullRows matches it by exact text, so the
// lower-case form written at row index 19 stays shown.
const QString kAbsent = QStringLiteral("Отсутствует");

// Every Writer fixture loads this path. Assertions on template content (the caption at D12, the
// key at B6, the chapter rows) depend on this file.
QString installedTemplate()
{
    return QStringLiteral(KERBO_PROGRAM_DIR "/DB/new.xls");
}

// The XDG folders of an empty desktop: no application for any type.
class NoDesktopApplications {
public:
    // The three config and user-data variables point at one scratch folder. No desktop association
    // is found there, so GetAssociation returns an empty string.
    NoDesktopApplications()
    {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME"})
            qputenv(name, dir_.path().toUtf8());
        // The system MIME database is linked in, so file types are still recognised while
        // applications are not.
        QFile::link(QStringLiteral("/usr/share/mime"), dir_.file(QStringLiteral("mime")));
        // The system data folders are replaced too, so no installed application entry is seen.
        qputenv("XDG_DATA_DIRS", dir_.path().toUtf8());
    }

private:
    // The scratch folder that holds the empty XDG tree for as long as this object exists.
    TempDir dir_;
};

// A companion viewer that writes its arguments beside itself.
void fakeViewer(const TempDir& programFolder)
{
    // The script writes its arguments one per line to a .tmp file and then renames it. A poller
    // waiting for lisdor.args therefore only ever sees the complete list.
    const QString viewer = programFolder.write(
        QStringLiteral("lisdor"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/lisdor.args.tmp\"\n"
                                  "mv \"$(dirname \"$0\")/lisdor.args.tmp\" \"$(dirname \"$0\")/lisdor.args\"\n");
    // Owner execute permission is added so the script can be started as a program.
    QFile::setPermissions(viewer, QFile::permissions(viewer) | QFileDevice::ExeOwner);
}

// Polls every 20 ms for up to 10 s. It returns the file's bytes, or an empty array if the file
// never appears or cannot be opened.
QByteArray waitForFile(const QString& name)
{
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(name) && clock.elapsed() < 10000)
        QThread::msleep(20);
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Loads the installed template before each test. A failed load stops the test and shows the
// writer's lastError text.
class Writer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(writer.LoadTemplate(installedTemplate())) << writer.lastError().toStdString(); }
    // The first sheet of the loaded workbook. It is only usable after SetUp has succeeded.
    sheet::Sheet& s() { return writer.xlsWriter.sheet(0); }
    TxlsReportII writer;
};

} // namespace

// The template opens only with TxlsReportII::kTemplatePassword. After loading, the caption at D12
// can be read and the calculation mode is automatic.
TEST(WriterLoad, TheInstalledTemplateLoadsWithItsPassword)
{
    TxlsReportII writer;
    EXPECT_TRUE(writer.LoadTemplate(installedTemplate()));
    EXPECT_EQ(writer.templateFile, installedTemplate());
    EXPECT_EQ(writer.xlsWriter.sheet(0).text(QStringLiteral("D12")), QStringLiteral("Количество"));
    EXPECT_EQ(writer.xlsWriter.options().calcMode, sheet::CalcMode::Automatic);
}

TEST(WriterLoad, AMissingADamagedOrOtherwiseProtectedTemplateLeavesAnEmptyWorkbook)
{
    TempDir dir;
    sheet::Workbook book;
    sheet::biff::XlsFile file;
    // Builds the failing cases: the real template saved again under another password, a 4096-byte
    // file of 'x' that is no workbook, and a name that is never created.
    file.load(installedTemplate(), TxlsReportII::kTemplatePassword, book);
    const QString other = dir.file(QStringLiteral("other.xls"));
    file.save(book, other, QStringLiteral("secret"));
    const QString damaged = dir.write(QStringLiteral("damaged.xls"), QByteArray(4096, 'x'));

    // For each failure the writer must keep no sheets, report a non-empty error and leave the
    // calculation mode automatic.
    for (const QString& name : {dir.file(QStringLiteral("none.xls")), other, damaged}) {
        TxlsReportII writer;
        EXPECT_FALSE(writer.LoadTemplate(name)) << name.toStdString();
        EXPECT_EQ(writer.xlsWriter.sheetCount(), 0);
        EXPECT_FALSE(writer.lastError().isEmpty());
        EXPECT_EQ(writer.xlsWriter.options().calcMode, sheet::CalcMode::Automatic);
    }
}

// Row arguments are zero-based, so index n is sheet row n+1. Hide_NullRows(kAbsent, 1, 12, 400)
// hides indices 12 through 400, both ends included, looking only at column index 1.
TEST_F(Writer, HideNullRowsHidesFromTheStartRowToTheEndRowByTheExactText)
{
    // Sheet rows 12, 13, 401 and 402 marked, rows 20 and 21 in other case
    // or by a formula.
    for (int row : {11, 12, 400, 401})
        s().setText(1, row, kAbsent);
    s().setText(1, 19, QStringLiteral("отсутствует"));
    s().setFormula(1, 20, QStringLiteral("=IF(1>0,\"Отсутствует\",\"\")"), sheet::formula::Notation::Invariant);
    // The formula's result is computed first. Row index 20 is expected to be hidden by that
    // result.
    writer.xlsWriter.recalculate();
    // Clears the template's own hidden rows, so only what Hide_NullRows sets is checked.
    for (int row = 0; row < 450; ++row)
        s().setRowHidden(row, false);

    writer.Hide_NullRows(kAbsent, 1, 12, 400);
    EXPECT_FALSE(s().isRowHidden(11)) << "sheet row 12";
    EXPECT_TRUE(s().isRowHidden(12)) << "sheet row 13";
    EXPECT_TRUE(s().isRowHidden(400)) << "sheet row 401";
    EXPECT_FALSE(s().isRowHidden(401)) << "sheet row 402";
    EXPECT_FALSE(s().isRowHidden(19)) << "another letter case";
    EXPECT_TRUE(s().isRowHidden(20)) << "a formula's result";

    for (int row = 0; row < 450; ++row)
        s().setRowHidden(row, false);
    // With the start after the end nothing is hidden: the range is not swapped.
    writer.Hide_NullRows(kAbsent, 1, 400, 12);
    for (int row = 0; row < 450; ++row)
        EXPECT_FALSE(s().isRowHidden(row));
}

// With an empty key, a numeric zero, a text cell and a missing cell (index 503) are all hidden.
// Only the non-zero number 2 stays shown.
TEST_F(Writer, HideNullRowsWithoutAKeyHidesZeros)
{
    s().setNumber(10, 500, 0);
    s().setNumber(10, 501, 2);
    s().setText(10, 502, QStringLiteral("abc"));
    writer.Hide_NullRows(QString(), 10, 500, 503);
    EXPECT_TRUE(s().isRowHidden(500));
    EXPECT_FALSE(s().isRowHidden(501));
    EXPECT_TRUE(s().isRowHidden(502));
    EXPECT_TRUE(s().isRowHidden(503)) << "a missing cell";
}

// Arguments 0 and 10 change nothing. Argument 9 sets D177 to 0 and hides indices 175 to 216,
// leaving 174 and 217 shown. Argument 3 hides through index 112.
TEST_F(Writer, HideInactiveTableEmptiesAndHidesOneChapterBlock)
{
    for (int row = 0; row < 450; ++row)
        s().setRowHidden(row, false);
    // D177 is given a non-zero value so that emptying it to 0 can be seen.
    s().setNumber(QStringLiteral("D177"), 50);
    writer.HideInactiveTable(0);
    writer.HideInactiveTable(10);
    for (int row = 0; row < 450; ++row)
        ASSERT_FALSE(s().isRowHidden(row));

    writer.HideInactiveTable(9);
    EXPECT_EQ(s().number(QStringLiteral("D177")), 0);
    EXPECT_FALSE(s().isRowHidden(174)) << "sheet row 175, chapter 5's cost";
    for (int row = 175; row <= 216; ++row)
        EXPECT_TRUE(s().isRowHidden(row)) << row;
    EXPECT_FALSE(s().isRowHidden(217)) << "sheet row 218, chapter 6";

    writer.HideInactiveTable(3);
    EXPECT_TRUE(s().isRowHidden(112)) << "chapter 3 ends at sheet row 113";
    EXPECT_FALSE(s().isRowHidden(113));
}

TEST_F(Writer, WriteChCellWritesTheValueOfTheSwitch)
{
    // With the switch false the last argument is written; with it true, the third.
    writer.WriteChCell(false, QStringLiteral("E31"), 0.8, 1);
    EXPECT_EQ(s().number(QStringLiteral("E31")), 1);
    writer.WriteChCell(true, QStringLiteral("E31"), 0.8, 1);
    EXPECT_EQ(s().number(QStringLiteral("E31")), 0.8);
}

// Money counts are divided by 10000 on the sheet. Chapter 1 has count 100500, which reads 10.05.
// The sum 4500100 reads 450.01. Chapter 3 is expected in both F112 and F113, and chapter 9 in
// F217.
TEST_F(Writer, TheFiguresAreWrittenAsNumbersAndStayThroughARecalculation)
{
    EstimateFigures figures;
    for (int n = 1; n <= kChapterCount; ++n)
        figures.ChapterCosts[size_t(n - 1)] = Money::fromCount(100000LL * n + 500); // n0,05
    figures.EstimateSum = Money::fromCount(4500100);
    figures.EstimateWithCoefficient = Money::fromCount(4887100);
    figures.EstimateVat = Money::fromCount(977400);
    figures.EstimateTotal = Money::fromCount(5864500);
    s().setNumber(QStringLiteral("D177"), 776);
    writer.fillTemplate_with_Figures(figures);
    // The written figures must survive a recalculation, so the sum cell F298 has to hold a plain
    // number rather than a formula.
    writer.xlsWriter.recalculate();
    const struct {
        const char* cell;
        double value;
    } cells[] = {{"F48", 10.05}, {"F81", 20.05}, {"F112", 30.05}, {"F113", 30.05}, {"F137", 40.05},
                 {"F175", 50.05}, {"F235", 60.05}, {"F266", 70.05}, {"F296", 80.05}, {"F217", 90.05},
                 {"F298", 450.01}, {"F302", 488.71}, {"F303", 97.74}, {"F304", 586.45}};
    for (const auto& c : cells)
        EXPECT_EQ(s().number(QString::fromLatin1(c.cell)), c.value) << c.cell;
    // Column 5 and row 297, both zero-based.
    EXPECT_FALSE(s().cell(5, 297)->hasFormula()); // F298
}

TEST_F(Writer, AKeyIsReplacedInAtMost250Hits)
{
    const QString key = QStringLiteral("#ПОДРЯДЧИК");
    // The template has the key once, in its header (B6); 300 more below.
    for (int i = 0; i < 300; ++i)
        s().setText(12, 500 + i, QStringLiteral("Подрядчик: ") + key);
    s().setText(13, 500, QStringLiteral("#подрядчик"));
    // One call replaces at most 250 hits. B6 takes one, so only the first 249 of the 300 added
    // rows change, and rows from offset 249 keep the key.
    writer.ReplaceKeyInSheet(s(), key, QStringLiteral("ООО «Пламя»"));
    EXPECT_EQ(s().text(1, 5), QStringLiteral("Исполнитель: ООО «Пламя»"));
    for (int i = 0; i < 300; ++i) {
        const QString expected = QStringLiteral("Подрядчик: ") + (i < 249 ? QStringLiteral("ООО «Пламя»") : key);
        ASSERT_EQ(s().text(12, 500 + i), expected) << i;
    }
    EXPECT_EQ(s().text(13, 500), QStringLiteral("#подрядчик")) << "Cyrillic letters compare exactly";

    // A value holding its own key still ends: each search goes on after its
    // last hit.
    writer.ReplaceKeyInSheet(s(), key, QStringLiteral("x") + key);
    EXPECT_EQ(s().text(12, 748), QStringLiteral("Подрядчик: ООО «Пламя»"));
    EXPECT_EQ(s().text(12, 749), QStringLiteral("Подрядчик: x") + key);
    EXPECT_EQ(s().text(12, 799), QStringLiteral("Подрядчик: x") + key);
}

TEST_F(Writer, AKeyInsideATextIsReplacedInAnyLetterCase)
{
    s().setText(12, 500, QStringLiteral("Объект #объект и #Объект"));
    // Both "#объект" and "#Объект" match the key "#Объект".
    writer.ReplaceKeyInSheet(s(), QStringLiteral("#Объект"), QStringLiteral("Склад"));
    EXPECT_EQ(s().text(12, 500), QStringLiteral("Объект Склад и Склад"));
    // An equal key and value, or an empty key, change nothing.
    s().setText(12, 501, QStringLiteral("#АДРЕС ОБЪЕКТА"));
    writer.ReplaceKeyInSheet(s(), QStringLiteral("#АДРЕС ОБЪЕКТА"), QStringLiteral("#АДРЕС ОБЪЕКТА"));
    writer.ReplaceKeyInSheet(s(), QString(), QStringLiteral("x"));
    EXPECT_EQ(s().text(12, 501), QStringLiteral("#АДРЕС ОБЪЕКТА"));
}

// Passing false only saves. Passing true also opens the file, which here reaches the fake lisdor
// script in AppPath with the target as its one argument, since there is no desktop association.
TEST_F(Writer, SaveResultsWritesTheWorkbookAndOpensItInTheViewer)
{
    NoDesktopApplications desktop;
    TempDir program;
    fakeViewer(program);
    // Points the program folder at the scratch folder holding the fake viewer, written with a
    // trailing slash.
    paths().AppPath = program.path() + u'/';
    const QString target = program.file(QStringLiteral("Смета №7.xls"));
    s().setNumber(QStringLiteral("D14"), 120);
    EXPECT_EQ(TxlsReportII::GetAssociation(target), QString());

    ASSERT_TRUE(writer.SaveResults(target, false));
    EXPECT_FALSE(QFile::exists(program.file(QStringLiteral("lisdor.args")))) << "nothing opened";
    sheet::Workbook back;
    // The saved copy opens with an empty password.
    sheet::biff::XlsFile().load(target, QString(), back); // no password needed
    EXPECT_EQ(back.sheet(0).number(QStringLiteral("D14")), 120);

    ASSERT_TRUE(writer.SaveResults(target, true));
    // Exactly the target path followed by one newline: a single argument.
    EXPECT_EQ(waitForFile(program.file(QStringLiteral("lisdor.args"))), target.toUtf8() + '\n');
    // Only the target carries "Смета" in its name, so no temporary copy is left beside it.
    EXPECT_EQ(QDir(program.path()).entryList(QDir::Files).filter(QStringLiteral("Смета")),
              QStringList{QStringLiteral("Смета №7.xls")});
}

TEST_F(Writer, AFailedWriteLeavesTheOldFileAndNoHalfWrittenOne)
{
    TempDir dir;
    const QString target = dir.write(QStringLiteral("Смета №7.xls"), "the estimate written before");
    // Files may grow to 10 KB only: the write fails half-way.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 10000;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = writer.SaveResults(target, true);
    // The limit and the signal handler are restored before the checks, so the checks and later
    // tests can write files again.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(writer.lastError().isEmpty());
    EXPECT_EQ(dir.read(QStringLiteral("Смета №7.xls")), QByteArray("the estimate written before"));
    // QDir::Hidden also lists dot-files, so no hidden temporary file may remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Смета №7.xls")});
}
