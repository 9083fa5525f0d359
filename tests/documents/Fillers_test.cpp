// The fillers of the user's templates on one real headless office: every
// sample template filled from a real project database (a copy of the
// installed empty project) and read back before it is handed over; the
// conditions of the keys, the fixed rows, the separators, the messages when
// the office cannot be started, and the cleanup after a request that ends
// early. The tests that end the office come last.

#include "documents/ExcelFiller.h"
#include "documents/KeyValues.h"
#include "documents/UserTemplates.h"
#include "documents/WordFiller.h"
#include "platform/format/FormatSettings.h"
#include "platform/office/ExcelApplication.h"
#include "platform/office/Office.h"
#include "platform/office/OfficeError.h"
#include "platform/office/OfficeTestEnvironment.h"
#include "platform/office/WordApplication.h"
#include "platform/widgets/Application.h"
#include "SampleProject.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <csignal>
#include <optional>

using namespace documents;

namespace {

// Folder of the installed sample templates; it ends in a slash because fillWord and fillExcel
// append bare file names.
const QString kFolder = QStringLiteral(KERBO_PROGRAM_DIR "/Шаблоны документов/");
// The test's literals are UTF-8 Cyrillic source text, decoded explicitly into QString.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

using testing_support::ProjectParts;

// The word processor's document as it is handed over.
class ReadingWordFiller : public WordFiller {
public:
    using WordFiller::WordFiller;
    // Stays empty when the active document cannot be read.
    QString text;
    int handedOver = 0;

protected:
    // The hook records the text and counts the call. It catches OfficeError so that a request with
    // no readable document still counts as handed over; the failed Word open test expects one
    // handover together with one message.
    void handingOver(office::WordApplication& word) override
    {
        try {
            text = word.activeDocumentText();
        } catch (const office::OfficeError&) {
            // no document to read
        }
        // Counted outside the try, so both paths increment it.
        ++handedOver;
    }
};

// The spreadsheet as it is handed over: the first sheet's cells, the fixed
// rows and the final settings.
struct FilledSheet {
    // The arrays are sized one larger so they can be indexed by the office's 1-based row and
    // column numbers; index 0 is never filled.
    static constexpr int kRows = 120;
    static constexpr int kColumns = 6;
    // The samples leave rows 36 to 99 empty (the invoice's second page starts at 100).
    static bool used(int row) { return row <= 35 || row >= 99; }
    // Indexed [row][column]. Rows rejected by used() keep empty strings and false.
    QString cells[kRows + 1][kColumns + 1];
    bool isText[kRows + 1][kColumns + 1] = {};
    // F113 read as a number. The initial -1 can never equal a value read back, so a test seeing
    // 0.0 knows the hook ran and found a numeric zero.
    double f113 = -1;
    bool row5Hidden = false;
    bool row113Hidden = false;
    bool centred = false;
    bool automatic = false;
    QString saveFolder;
    // Number of hook calls: tests expect 1 for a finished request and 0 for one that ended early.
    int handedOver = 0;

    // Joins the non-empty cells in row-major order, one per line. This string is the "after" text
    // given to expectEveryStepDone, so a key counts wherever it appears on the sheet.
    QString all() const
    {
        QStringList out;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c)
                if (!cells[r][c].isEmpty())
                    out << cells[r][c];
        return out.join(u'\n');
    }
    // The first cell that shows exactly this text, or none.
    std::optional<std::pair<int, int>> find(const QString& text) const
    {
        // The scan is row-major, so the topmost match wins, then the leftmost. Example: a text at
        // [3][5] and [100][2] gives (3, 5).
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c)
                if (cells[r][c] == text)
                    return std::pair{r, c};
        return std::nullopt;
    }
};

// The filler whose hook copies the first worksheet at the moment it is handed over.
class ReadingExcelFiller : public ExcelFiller {
public:
    using ExcelFiller::ExcelFiller;
    FilledSheet sheet;

protected:
    // When used(r) is false, the inner condition fails at once, so whole unused rows are skipped.
    // F113 is read again as a value so a test can tell a numeric zero from text.
    void handingOver(office::ExcelApplication& excel, office::Workbook& book, office::Worksheet& first) override
    {
        for (int r = 1; r <= FilledSheet::kRows; ++r)
            for (int c = 1; c <= FilledSheet::kColumns && FilledSheet::used(r); ++c) {
                sheet.cells[r][c] = first.cellText(r, c);
                sheet.isText[r][c] = first.cellIsText(r, c);
            }
        sheet.f113 = first.cellValue(113, 6);
        sheet.row5Hidden = first.rows(5).hidden();
        sheet.row113Hidden = first.rows(113).hidden();
        sheet.centred = first.pageSetup().centerHorizontally();
        sheet.automatic = book.automaticCalculation();
        // The office's default save folder, compared later with the reports folder.
        sheet.saveFolder = excel.defaultFilePath();
        ++sheet.handedOver;
    }
};

// Opens the template as a new document and returns its text, the "before" text for
// expectEveryStepDone. The office application is local to this call.
QString templateText(const QString& file)
{
    office::WordApplication word;
    word.documents().add(file);
    return word.activeDocumentText();
}

// Each test gets a fresh temporary folder with a reports subfolder, a sample project, and a log of
// error-dialog messages.
class FillersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The format settings and the current folder are saved here and restored in TearDown,
        // because the fillers change the decimal separator and the current folder; the invoice
        // test checks both.
        saved_ = format::settings();
        testing_support::UseProgramFormatSettings();
        savedFolder_ = QDir::currentPath();
        // Every message is logged along with whether the office process was alive when it was
        // shown. The early-ending test uses this to check that the message comes before the office
        // is ended.
        widgets::Application::setErrorReporter([this](const QString& message) {
            messages_ << message;
            officeAliveAtMessage_ = office::Office::instance().processAlive();
        });

        // mkpath also succeeds on an existing folder; a failure stops SetUp.
        ASSERT_TRUE(QDir().mkpath(dir_.file(QStringLiteral("Отчеты"))));
        reports_ = dir_.file(QStringLiteral("Отчеты"));
    }

    void TearDown() override
    {
        // The reporter is cleared first so no later message reaches this fixture's list after it
        // is gone.
        widgets::Application::setErrorReporter({});
        QDir::setCurrent(savedFolder_);
        format::settings() = saved_;
    }

    // Rebuilds the sample project, then snapshots its sources; the snapshot is what reader() hands
    // to the fillers.
    void apply(const ProjectParts& parts)
    {
        project_.apply(parts);
        sources_ = project_.sources();
    }

    // Each call of the returned lambda counts one read, which lets a test check how often the
    // fillers read the sources. The lambda captures this, so it must not outlive the fixture.
    SourcesReader reader()
    {
        return [this] {
            ++sourceReads_;
            return sources_;
        };
    }

    QString fillWord(const char* name)
    {
        ReadingWordFiller filler(reader());
        filler.FillWordTemplate(kFolder + u8(name));
        EXPECT_EQ(filler.handedOver, 1) << name;
        return filler.text;
    }

    // The reports folder is set before the template is opened. The sheet is returned by copy, so
    // it outlives the filler.
    FilledSheet fillExcel(const char* name)
    {
        ReadingExcelFiller filler(reader());
        filler.setReportsFolder(reports_);
        filler.OpenTemplateInExcel(kFolder + u8(name));
        EXPECT_EQ(filler.sheet.handedOver, 1) << name;
        return filler.sheet;
    }

    // Every step's key is gone from the filled text, and where the template
    // has the key, the value is there (Excel shows a leading apostrophe only
    // inside a longer text).
    void expectEveryStepDone(Filler filler, const QString& before, const QString& after, const char* name)
    {
        // The steps are rebuilt from the same sources_ snapshot the filler read, so they match
        // what was filled.
        const std::vector<FillStep> steps = BuildFillSteps(filler, sources_);
        for (const FillStep& step : steps) {
            if (step.key.isEmpty())
                continue;
            // Every key must be gone, compared case-insensitively, even if the template never had
            // it.
            EXPECT_FALSE(after.contains(step.key, Qt::CaseInsensitive)) << name << ": " << step.key.toStdString();
            // The value itself is checked only when the template held the key, the text is
            // non-empty, and the step is not a number; for number steps only the key's absence is
            // checked.
            if (!before.contains(step.key, Qt::CaseInsensitive) || step.text.isEmpty() || step.number)
                continue;
            // Example: a step text "'1407-00" is looked for as "1407-00".
            const QString shown = step.text.startsWith(u'\'') ? step.text.mid(1) : step.text;
            EXPECT_TRUE(after.contains(shown)) << name << ": " << step.key.toStdString() << " -> " << shown.toStdString();
        }
    }

    format::Settings saved_;
    QString savedFolder_;
    testing_support::TempDir dir_;
    QString reports_;
    testing_support::SampleProject project_;
    // The snapshot set by apply; reader() returns a copy of it on each call.
    KeySources sources_;
    int sourceReads_ = 0;
    QStringList messages_;
    bool officeAliveAtMessage_ = false;
};

// Reads the template's first sheet over the same rows and columns as the hook, keeping empty
// cells, so a key found here can be compared with all().
QString sheetTemplateText(const QString& file)
{
    office::ExcelApplication excel;
    office::Worksheet sheet = excel.workbooks().add(file).worksheets(1);
    QStringList out;
    for (int r = 1; r <= FilledSheet::kRows; ++r)
        for (int c = 1; c <= FilledSheet::kColumns && FilledSheet::used(r); ++c)
            out << sheet.cellText(r, c);
    return out.join(u'\n');
}

} // namespace

// Only a lower-case ".xls" or ".xlt" ending of the last path part counts; "/t/.xls" does, a folder
// named ".xls" above a file does not, and the empty path does not. TemplateExtension keeps the
// case and is empty when the last part has no dot.
TEST(UserTemplates, OnlyLowerCaseXlsAndXltGoToTheSpreadsheet)
{
    const std::pair<const char*, bool> cases[] = {
        {"/t/Счет.xls", true},   {"/t/Расчет.xlt", true},   {"/t/Счет.XLS", false}, {"/t/Счет.Xls", false},
        {"/t/Счет.xlsx", false}, {"/t/Договор.doc", false}, {"/t/a.b.txt", false},  {"/t/папка.xls/Договор", false},
        {"/t/без точки", false}, {"/t/.xls", true},         {"", false},
    };
    for (const auto& [file, excel] : cases)
        EXPECT_EQ(IsExcelTemplate(u8(file)), excel) << file;
    EXPECT_EQ(TemplateExtension(u8("/t/папка.xls/Договор")), QString());
    EXPECT_EQ(TemplateExtension(u8("/t/a.b.Txt")), QStringLiteral(".Txt"));
    EXPECT_EQ(kUserTemplatesFilter, QStringLiteral("Все шаблоны Kerbo (*.doc *.rtf *.htm *.xlt *.xls *.txt)"));
}

// Four samples, one of each Word format; besides every step being done, no '#', '$' or '!' may
// remain.
TEST_F(FillersTest, EveryWordSampleIsFilledWithEveryPartySet)
{
    apply({});
    for (const char* name : {"Договор на проектирование.doc", "Акт сдачи-приемки.rtf", "Сопроводительное письмо.htm",
                             "Служебная записка.txt"}) {
        const QString before = templateText(kFolder + u8(name));
        const QString after = fillWord(name);
        expectEveryStepDone(Filler::Word, before, after, name);
        for (const QChar mark : {u'#', u'$', u'!'})
            EXPECT_FALSE(after.contains(mark)) << name << ":\n" << after.toStdString();
    }
    // One read of the sources per fill: four fills, four reads.
    EXPECT_EQ(sourceReads_, 4);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
}

TEST_F(FillersTest, ContractReadsAsTheEstimateSays)
{
    apply({});
    const QString text = fillWord("Договор на проектирование.doc");
    for (const char* part : {"ДОГОВОР № 12-Д", "01 Февраля 2024", "ООО «Ромашка», именуемое", "в лице Директор Сидоров Сидор Сидорович",
                             "ООО «Звезда», именуемое", "Генеральный директор Звездин Иван Петрович", "принимает на себя проектирование апс на объекте «Склад № 3»",
                             "сметой № 7 от 05.03.2024", "1407 руб. (Одна тысяча четыреста семь рублей 00 копеек)", "НДС 20% — 234,5 руб.",
                             "(Одна тысяча сто семьдесят два рубля 50 копеек)", "коэффициента пересчета 1,25 (письмо Минрегиона № 5)",
                             "повышающего коэффициента 1,2.", "охранная сигнализация — 1151,45 руб.", "\nЗаказчик:",
                             "_______________ Сидоров С.С.", "_______________ Звездин И.П.", "ОГРН 1026900000001"}) {
        EXPECT_TRUE(text.contains(u8(part))) << part << "\n" << text.toStdString();
    }
    // The Word fill leaves the separator a comma.
    EXPECT_EQ(format::settings().decimalSeparator, u',');
}

// The separator is set to a point before the fill. The sums then appear in dash form, for example
// 234-50, and the point is still set afterwards.
TEST_F(FillersTest, ActHasTheDashSumsAndThePointSurvives)
{
    apply({});
    format::settings().decimalSeparator = u'.';
    const QString text = fillWord("Акт сдачи-приемки.rtf");
    for (const char* part : {"составляет 1407-00 руб. (Одна тысяча четыреста семь рублей 00 копеек)", "НДС 20% — 234-50 руб.",
                             "(Двести тридцать четыре рубля 50 копеек)", "пожарная сигнализация — 0-00 руб. (Ноль рублей 00 копеек)",
                             "— 21-05 руб. (Двадцать один рубль 05 копеек)", "Итого без НДС — 1172-50 руб.", "12 Декабря 2026",
                             "от 01.02.2024", "от 05.03.24", "Заказчик: Директор"}) {
        EXPECT_TRUE(text.contains(u8(part))) << part << "\n" << text.toStdString();
    }
    // The word processor keeps the process's separator; the dash form puts it back.
    EXPECT_EQ(format::settings().decimalSeparator, u'.');
}

// Without parties and with the coefficient off, customer keys and the customer heading vanish,
// contractor keys stay as typed, and the coefficient shows as 0.
TEST_F(FillersTest, WithoutCustomerAndContractorTheirKeysVanishOrStay)
{
    apply({.customer = false, .contractor = false, .coefficientOn = false});
    const char* name = "Договор на проектирование.doc";
    const QString before = templateText(kFolder + u8(name));
    const QString text = fillWord(name);
    expectEveryStepDone(Filler::Word, before, text, name);
    // No customer: every customer key and the customer's heading vanish.
    for (const char* gone : {"#ЗАК", "Заказчик:", "Ромашка", "Сидоров", "1026900000001"})
        EXPECT_FALSE(text.contains(u8(gone), Qt::CaseInsensitive)) << gone;
    EXPECT_TRUE(text.contains(u8(", именуемое в дальнейшем «Заказчик», в лице  , действующего на основании ,")));
    // No contractor: its name and caption keys stay as typed.
    for (const char* kept : {"и #ПОДРЯДЧИК, именуемое", "#ПОДР ДОЛЖНОСТЬ# #ПОДР ФИО#", "#?ПОДР ФИО#", "ИНН #ПОДР ИНН#, КПП #ПОДР КПП#"})
        EXPECT_TRUE(text.contains(u8(kept))) << kept;
    // The coefficient not in force is 0 for the word processor too.
    EXPECT_TRUE(text.contains(u8("повышающего коэффициента 0.")));
}

// Null dates leave empty text where their keys stood, and a null coefficient gives empty text as
// well.
TEST_F(FillersTest, NullDatesEmptyTheirKeys)
{
    apply({.nullDates = true});
    const char* name = "Договор на проектирование.doc";
    const QString before = templateText(kFolder + u8(name));
    const QString text = fillWord(name);
    expectEveryStepDone(Filler::Word, before, text, name);
    EXPECT_TRUE(text.contains(u8("ДОГОВОР № 12-Д\n")));
    EXPECT_TRUE(text.contains(u8("сметой № 7 от , являющейся")));
    // The word processor takes a null coefficient's text, which is empty.
    EXPECT_TRUE(text.contains(u8("коэффициента пересчета  (письмо")));
}

TEST_F(FillersTest, InvoiceIsFilledAndHandedOverWithTheFinalSettings)
{
    apply({});
    // The separator is a point before the fill; the check further down expects a comma afterwards.
    format::settings().decimalSeparator = u'.';
    const char* name = "Счет на оплату.xls";
    const QString before = sheetTemplateText(kFolder + u8(name));
    const FilledSheet sheet = fillExcel(name);
    const QString all = sheet.all();
    expectEveryStepDone(Filler::Excel, before, all, name);
    EXPECT_FALSE(all.contains(u'#')) << all.toStdString();
    EXPECT_FALSE(sheet.row5Hidden);
    EXPECT_FALSE(sheet.row113Hidden);
    EXPECT_EQ(sheet.cells[113][6], QStringLiteral("1,2"));
    // Shown as the estimate has them, whatever the office's locale makes of typed input.
    EXPECT_EQ(sheet.cells[111][6], QStringLiteral("1,250"));
    EXPECT_EQ(sheet.cells[9][2], QStringLiteral("40702810100000000003"));
    EXPECT_EQ(sheet.cells[11][2], QStringLiteral("044525001"));
    // Today's date and the dash sums: text cells, shown without the apostrophe.
    EXPECT_EQ(sheet.cells[4][6], QStringLiteral("12.12.2026"));
    // The date cell must be stored as text, not converted by the office into a date value.
    EXPECT_TRUE(sheet.isText[4][6]);
    for (const char* dash : {"1407-00", "234-50", "1172-50"}) {
        const auto at = sheet.find(u8(dash));
        ASSERT_TRUE(at) << dash;
        EXPECT_TRUE(sheet.isText[at->first][at->second]) << dash;
    }
    // The dash sums are text but show no apostrophe.
    EXPECT_FALSE(all.contains(QStringLiteral("'1407-00")));
    // The comma for good from the first spreadsheet on; sums in words with the kopecks in words.
    EXPECT_EQ(format::settings().decimalSeparator, u',');
    EXPECT_TRUE(all.contains(QStringLiteral("1407,00")));
    EXPECT_TRUE(all.contains(QStringLiteral("1,250")));
    EXPECT_TRUE(all.contains(u8("Всего: Одна тысяча четыреста семь рублей 00 копеек")));
    EXPECT_TRUE(all.contains(u8("Двести тридцать четыре рубля пятьдесят копеек")));
    EXPECT_TRUE(all.contains(u8("Основание: договор № 12-Д от 01.02.2024")));
    EXPECT_TRUE(sheet.centred);
    EXPECT_TRUE(sheet.automatic);
    // Both the office's save folder and the process's current folder end at the reports folder;
    // TearDown restores the current folder.
    EXPECT_EQ(QDir(sheet.saveFolder).canonicalPath(), QDir(reports_).canonicalPath());
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(reports_).canonicalPath());
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
}

// The ".xlt" sample: every step is done and row 5 holds the contract line and stays visible.
TEST_F(FillersTest, CalculationSheetIsFilled)
{
    apply({});
    const char* name = "Расчет стоимости.xlt";
    const QString before = sheetTemplateText(kFolder + u8(name));
    const FilledSheet sheet = fillExcel(name);
    expectEveryStepDone(Filler::Excel, before, sheet.all(), name);
    EXPECT_FALSE(sheet.all().contains(u'#')) << sheet.all().toStdString();
    EXPECT_EQ(sheet.cells[5][1], u8("Договор № 12-Д от 01.02.2024"));
    EXPECT_FALSE(sheet.row5Hidden);
}

// With no contract number and the coefficient off, rows 5 and 113 are hidden. Row 5 keeps its
// unreplaced keys, and F113 is a numeric 0, not text.
TEST_F(FillersTest, InvoiceWithoutContractNumberOrCoefficientHidesRows5And113)
{
    apply({.customer = false, .contractor = false, .contractNumber = false, .coefficientOn = false});
    const char* name = "Счет на оплату.xls";
    const QString before = sheetTemplateText(kFolder + u8(name));
    const FilledSheet sheet = fillExcel(name);
    expectEveryStepDone(Filler::Excel, before, sheet.all(), name);
    EXPECT_TRUE(sheet.row5Hidden);
    EXPECT_TRUE(sheet.row113Hidden);
    EXPECT_EQ(sheet.cells[5][1], u8("Основание: договор № #НОМЕР ДОГОВОРА от #ДАТА ДОГОВОРА"));
    EXPECT_EQ(sheet.f113, 0.0);
    EXPECT_FALSE(sheet.isText[113][6]);
    EXPECT_TRUE(sheet.all().contains(QStringLiteral("#ПОДР ИНН#")));
    EXPECT_FALSE(sheet.all().contains(QStringLiteral("#ЗАК")));
    EXPECT_FALSE(sheet.all().contains(u8("Ромашка")));
}

// Null dates empty the contract date in row 5, while the inflation key stays on the sheet.
TEST_F(FillersTest, InvoiceWithNullDatesEmptiesThemAndKeepsANullInflation)
{
    apply({.nullDates = true});
    const FilledSheet sheet = fillExcel("Счет на оплату.xls");
    EXPECT_FALSE(sheet.row5Hidden);
    EXPECT_EQ(sheet.cells[5][1], u8("Основание: договор № 12-Д от "));
    EXPECT_TRUE(sheet.all().contains(QStringLiteral("#ИНФЛ.КОЭФФ")));
    EXPECT_EQ(sheet.cells[4][6], QStringLiteral("12.12.2026")); // today's date always
}

// Requests that end early: the message, and then no hidden workbook and no
// office that holds nothing. These end the shared office; it is started
// again by the next request.
TEST_F(FillersTest, AnExcelRequestEndingEarlyLeavesNoHiddenOffice)
{
    apply({});
    testing_support::TempDir scratch;
    // A folder with a template's name: it exists, but no office opens it.
    const QString garbage = scratch.file(QStringLiteral("Папка.xls"));
    ASSERT_TRUE(QDir().mkpath(garbage));
    struct Case {
        const char* what;
        QString file;
        QString reports;
        bool message;
    };
    // Three early ends: a missing reports folder and an unopenable template each give one message;
    // a missing template ends without one.
    const Case cases[] = {
        {"reports folder missing", kFolder + u8("Счет на оплату.xls"), scratch.file(QStringLiteral("нет такой папки")), true},
        {"template the office cannot open", garbage, reports_, true},
        {"template gone (quiet)", scratch.file(QStringLiteral("нет.xls")), reports_, false},
    };
    for (const Case& c : cases) {
        // The office is started and its pid saved before each case, so the check below can see
        // that this exact process is gone.
        office::Office::instance().ensureRunning();
        const qint64 pid = office::Office::instance().pid();
        ASSERT_GT(pid, 0);
        // Cleared per case, so the count below belongs to this case alone.
        messages_.clear();
        officeAliveAtMessage_ = false;
        ReadingExcelFiller filler(reader());
        filler.setReportsFolder(c.reports);
        filler.OpenTemplateInExcel(c.file);
        EXPECT_EQ(filler.sheet.handedOver, 0) << c.what;
        EXPECT_EQ(messages_.size(), c.message ? 1 : 0) << c.what;
        if (c.message) {
            EXPECT_TRUE(officeAliveAtMessage_) << c.what << ": the office was ended before the message";
        }
        EXPECT_FALSE(office::Office::instance().processAlive()) << c.what;
        // Signal 0 only checks that the process exists; a nonzero result means it no longer does.
        EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0) << c.what << ": the office process lives on";
    }
    // The last case is the quiet one, so the list must be empty after the loop.
    EXPECT_TRUE(messages_.isEmpty());
}

// A missing Word template gives one message, what exists is still handed over once, and the office
// is ended afterwards.
TEST_F(FillersTest, AWordRequestThatCannotOpenTheTemplateShowsTheErrorAndLeavesNoOffice)
{
    apply({});
    ReadingWordFiller filler(reader());
    office::Office::instance().ensureRunning();
    filler.FillWordTemplate(dir_.file(QStringLiteral("нет такого.doc")));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(filler.handedOver, 1); // what there is goes to the user
    EXPECT_FALSE(office::Office::instance().processAlive());
}

TEST_F(FillersTest, AtExitAnOfficeHoldingNothingIsEnded)
{
    apply({});
    fillWord("Служебная записка.txt");
    // Display-less: the handed-over document was closed, the office stays for the next request.
    ASSERT_TRUE(office::Office::instance().processAlive());
    // With the handed-over document closed, the office holds nothing and DocumentsFinalization
    // ends it.
    DocumentsFinalization();
    EXPECT_FALSE(office::Office::instance().processAlive());
}

TEST_F(FillersTest, WithoutAnOfficeTheRequestsSayTheProgramIsNotInstalled)
{
    apply({});
    office::Office& office = office::Office::instance();
    // The office is ended first, so the next requests have to start it from the configured program
    // path, which points to a missing file.
    office.end();
    const office::OfficeSettings saved = office.settings();
    office::OfficeSettings missing = saved;
    missing.program = dir_.file(QStringLiteral("нет/soffice"));
    office.configure(missing);

    ReadingWordFiller word(reader());
    word.FillWordTemplate(kFolder + u8("Договор на проектирование.doc"));
    ReadingExcelFiller excel(reader());
    excel.setReportsFolder(reports_);
    excel.OpenTemplateInExcel(kFolder + u8("Счет на оплату.xls"));
    // Restored right after the two requests, before any check, so later tests start the real
    // office again.
    office.configure(saved);

    // One message per request, in request order: Word first, then the spreadsheet.
    EXPECT_EQ(messages_, QStringList({u8("Word не установлен."),
                                      u8("Извините, у Вас не установлен Excel. Открытие отчета не возможно.")}));
    EXPECT_EQ(word.handedOver, 0);
    EXPECT_EQ(excel.sheet.handedOver, 0);
    EXPECT_FALSE(office.processAlive());
}

// The same entry point as FillersTestMain: a Qt core application, then every test with the office
// environment registered globally.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new testing_support::OfficeTestEnvironment);
    return RUN_ALL_TESTS();
}
