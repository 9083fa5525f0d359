// The layout file "strres.ini" and the defaults file "autoexec.ini" as the
// chapter frames read and write them: missing files, gaps in the numbering of
// list entries, the last entry read, the decimal separator of the moment,
// keys of caption rows, and a save followed by a load.

#include "ChapterFrameSupport.h"
#include "ProgramTestCase.h"
#include "chapters/ChapterLayoutFiles.h"
#include "core/Paths.h"
#include "mainwindow/TMainForm.h"
#include "platform/ini/IniFile.h"
#include "platform/widgets/CalculatorPopup.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBNumberEdit.h"

#include <QDir>
#include <QFile>
#include <QLabel>

using widgets::DBCheckBox;
using widgets::DBComboBox;
using widgets::DBNumberEdit;

namespace {

// The name is appended straight to BasesPath with no separator added, so that path must end in one
// for the file to land inside the folder; defaultsFile below is built the same way.
QString layoutFile()
{
    return paths().BasesPath + QStringLiteral("strres.ini");
}

QString defaultsFile()
{
    return paths().BasesPath + QStringLiteral("autoexec.ini");
}

// Truncates any earlier content and writes the text as UTF-8. A failing QVERIFY inside this void
// helper returns only from the helper, so the calling test records the failure but keeps running.
void writeFile(const QString& name, const QString& text)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// Reloads the captions of all nine chapter frames in turn, each through its own tab control; the
// two helpers below load and save the defaults the same way.
void loadStrings()
{
    for (int n = 1; n <= 9; ++n)
        LoadTabStrings(n, ChapterFrameOf(n)->RzTabControl);
}

void loadDefaults()
{
    for (int n = 1; n <= 9; ++n)
        LoadTabDefaults(n, ChapterFrameOf(n)->RzTabControl);
}

void saveDefaults()
{
    for (int n = 1; n <= 9; ++n)
        SaveTabDefaults(n, ChapterFrameOf(n)->RzTabControl);
}

// TabField counts from zero, so chapter n sits at index n - 1; qobject_cast gives null if the
// widget there is not a DBNumberEdit.
DBNumberEdit* quantityEdit(int n)
{
    return qobject_cast<DBNumberEdit*>(MainForm->TabField.at(size_t(n - 1)));
}

// Reads field FieldVal<n> of DM->FieldVal, e.g. quantity(5) reads FieldVal5; a chapter's switch
// below is likewise field En<n> of DM->TCh.
QVariant quantity(int n)
{
    return DM->FieldVal.fieldByName(QStringLiteral("FieldVal%1").arg(n)).value();
}

bool switchedOn(int n)
{
    return DM->TCh.fieldByName(QStringLiteral("En%1").arg(n)).asBoolean();
}

} // namespace

class ChapterLayoutFilesTest : public ProgramTestCase {
    Q_OBJECT

private slots:
    // Checks what the installed strres.ini leaves at start-up: check-box rows carry the text as
    // written, labels get a leading space, list keys keep comma decimals, and every chapter's
    // parameter panel starts disabled.
    void startUpLoadsTheInstalledCaptionsAndLocksThePanels()
    {
        QCOMPARE(controlOf<QCheckBox>(1, QStringLiteral("Tab1_Ch1"))->text(),
                 QStringLiteral("Помещения большой площади без внутренних перегородок "
                                "(склады, производственные и торговые залы)"));
        QCOMPARE(controlOf<QLabel>(3, QStringLiteral("Tab3_Ch1"))->text(), QStringLiteral(" Проектирование УОС с"));
        QCOMPARE(controlOf<QLabel>(1, QStringLiteral("Tab1_txt7"))->text(), QStringLiteral(" МРР, табл. 4.1, п.1"));
        QCOMPARE(controlOf<DBComboBox>(6, QStringLiteral("Tab6_Sel3"))->keys(),
                 (QStringList{"1", "1,15", "1,2", "1,3"}));
        for (int n = 1; n <= 9; ++n)
            QVERIFY(!ChapterFrameOf(n)->PanelParametrov->isEnabled());
    }

    void withoutTheLayoutFileEveryCaptionReadsDashesAndListsAreEmpty()
    {
        QVERIFY(QFile::remove(layoutFile()));
        loadStrings();
        for (int n = 1; n <= 9; ++n) {
            const chapters::Chapter& c = chapters::chapterTable(n);
            for (int k = 1; k <= c.rowCount; ++k) {
                // Each row k from 1 to rowCount is either a check box, which shows "---", or a
                // label, which shows " ---" with the same leading space the basis line gets.
                QCOMPARE(controlOf<QLabel>(n, chapters::basisLineName(n, k))->text(), QStringLiteral(" ---"));
                QWidget* row = controlOf<QWidget>(n, chapters::rowName(n, k));
                if (auto* box = qobject_cast<QCheckBox*>(row))
                    QCOMPARE(box->text(), QStringLiteral("---"));
                else
                    QCOMPARE(qobject_cast<QLabel*>(row)->text(), QStringLiteral(" ---"));
            }
            for (DBComboBox* list : ChapterFrameOf(n)->findChildren<DBComboBox*>()) {
                QVERIFY(list->items().isEmpty());
                QVERIFY(list->keys().isEmpty());
            }
        }
    }

    void listEntriesSkipGapsAndEmptyTextsAndEndAtAHundred()
    {
        // Traced: the upper-case key TAB1_TXT1 still reaches Tab1_txt1; entry 2 has a key but an
        // empty text and is dropped; entry 4 is missing, yet the scan goes on to 5, whose missing
        // key becomes ""; 100 is the last entry read, so 101 is left out.
        QString text = QStringLiteral("[tab1]\n"
                                      "TAB1_TXT1=Основа\n"
                                      "Tab1_Ch1=Фактор\n"
                                      "Tab1_Ch2=Подпись\n"
                                      "Tab1_Sel1:1=первый\nTab1_Sel1:K1=10\n"
                                      "Tab1_Sel1:2=\nTab1_Sel1:K2=20\n"
                                      "Tab1_Sel1:3=третий\nTab1_Sel1:K3=30\n"
                                      "Tab1_Sel1:5=пятый\n"
                                      "Tab1_Sel1:100=сотый\nTab1_Sel1:K100=100\n"
                                      "Tab1_Sel1:101=лишний\nTab1_Sel1:K101=101\n");
        writeFile(layoutFile(), text);
        LoadTabStrings(1, ChapterFrameOf(1)->RzTabControl);
        QCOMPARE(controlOf<QLabel>(1, QStringLiteral("Tab1_txt1"))->text(), QStringLiteral(" Основа"));
        QCOMPARE(controlOf<QCheckBox>(1, QStringLiteral("Tab1_Ch1"))->text(), QStringLiteral("Фактор"));
        QCOMPARE(controlOf<QLabel>(1, QStringLiteral("Tab1_Ch2"))->text(), QStringLiteral(" Подпись"));
        QCOMPARE(controlOf<QCheckBox>(1, QStringLiteral("Tab1_Ch3"))->text(), QStringLiteral("---"));
        auto* list = controlOf<DBComboBox>(1, QStringLiteral("Tab1_Sel1"));
        QCOMPARE(list->items(), (QStringList{"первый", "третий", "пятый", "сотый"}));
        // The keys stay aligned with the kept items rather than with the entry numbers: four
        // items, four keys.
        QCOMPARE(list->keys(), (QStringList{"10", "30", "", "100"}));
        // A list without entries is emptied; number edits keep what they have.
        QVERIFY(controlOf<DBComboBox>(1, QStringLiteral("Tab1_Sel2"))->items().isEmpty());
    }

    void withoutTheDefaultsFileEverythingStartsOffAndAtZero()
    {
        // Each value is first moved away from its reset state, so the load has something visible
        // to undo: a ticked factor, a quantity of 500, chapter 1 switched on and cell D14 at 7.
        shownFrame(1);
        clickBox(controlOf<DBCheckBox>(1, QStringLiteral("Tab1_Ch6")));
        quantityEdit(1)->setValue(500);
        MainForm->ACheck[0]->setChecked(true);
        setCell(QStringLiteral("D14"), 7);
        // The result of the removal is not checked, so the test runs the same whether or not a
        // defaults file was there.
        QFile::remove(defaultsFile());
        loadDefaults();
        QVERIFY(!controlOf<DBCheckBox>(1, QStringLiteral("Tab1_Ch6"))->isChecked());
        QCOMPARE(fieldValue(1, QStringLiteral("Ch6")).toBool(), false);
        for (int n = 1; n <= 9; ++n) {
            // Across all nine chapters, each factor entry must read false and each selector entry
            // 0; QVERIFY2 names the control that failed.
            for (const chapters::ChapterEntry& e : chapters::chapterTable(n).entries) {
                if (e.kind == chapters::EntryKind::Factor)
                    QVERIFY2(!fieldValue(n, e.field).toBool(), qPrintable(e.control));
                if (e.kind == chapters::EntryKind::Selector)
                    QCOMPARE(fieldValue(n, e.field).toDouble(), 0.0);
            }
            QCOMPARE(quantity(n).toDouble(), 0.0);
            QVERIFY(!switchedOn(n));
        }
        // Posted and written into the workbook.
        QCOMPARE(DM->FieldVal.state(), db::State::Browse);
        QCOMPARE(DM->Ch1.state(), db::State::Browse);
        // D14 is the cell set to 7 above; its 0 here comes from the reset quantity of chapter 1.
        QCOMPARE(cell(QStringLiteral("D14")), 0.0);
    }

    // A defaults file saved on a desktop with the other separator reads the same.
    void numbersReadWithEitherDecimalSeparator()
    {
        // Tab1_Sel2 is written with a point, Tab3_Sel4 and Tab1Field with a comma, so each pass of
        // the loop below meets both separators in the same file. The global separator stays at the
        // point after the loop.
        writeFile(defaultsFile(), QStringLiteral("[TAB1]\nTab1_Sel2:0=1.15\n[TAB3]\nTab3_Sel4:0=1,25\n"
                                                 "[MAIN]\nTab1Field=12,5\n"));
        for (const QChar separator : {u',', u'.'}) {
            format::settings().decimalSeparator = separator;
            loadDefaults();
            QCOMPARE(fieldValue(1, QStringLiteral("Val14")).toDouble(), 1.15);
            QCOMPARE(controlOf<DBComboBox>(1, QStringLiteral("Tab1_Sel2"))->text(), QStringLiteral("Техперевооружение — 1,15"));
            QCOMPARE(fieldValue(3, QStringLiteral("Val1")).toDouble(), 1.25);
            QCOMPARE(quantity(1).toDouble(), 12.5);
        }
    }

    void aDefaultOutOfItsRangeEndsItsChaptersCall_data()
    {
        QTest::addColumn<QString>("defaults");
        QTest::addColumn<bool>("quantitiesApplied"); // by the calls of the other chapters
        // Each bad value sits in MAIN ahead of Tab9Field=7 and Tab9Enabled=1, and those rows
        // expect chapter 9's quantity and switch to stay unapplied; the last row puts its bad
        // value in TAB2 with nothing wrong in MAIN and expects them applied.
        const QString main = QStringLiteral("[MAIN]\n%1\nTab9Field=7\nTab9Enabled=1\n");
        for (const char* bad : {"Tab1Field=1e13", "Tab1Field=1e15", "Tab1Field=1e308", "Tab1Field=-5",
                                "Tab4Field=1000000", "Tab6Field=5"})
            QTest::newRow(bad) << main.arg(QString::fromLatin1(bad)) << false;
        QTest::newRow("Tab2_Sel8:0=70") << QStringLiteral("[TAB2]\nTab2_Sel8:0=70\n") + main.arg(QString()) << true;
    }

    // Silent, as every failure of the defaults: the value is not taken and
    // the rest of that chapter's call is skipped, what came before stays.
    void aDefaultOutOfItsRangeEndsItsChaptersCall()
    {
        QFETCH(QString, defaults);
        QFETCH(bool, quantitiesApplied);
        // Tab1_Ch4=1 comes before every bad value, so its being taken shows that what was read
        // earlier survives the failure.
        writeFile(defaultsFile(), QStringLiteral("[TAB1]\nTab1_Ch4=1\n") + defaults);
        loadDefaults();
        QCOMPARE(fieldValue(1, QStringLiteral("Ch4")).toBool(), true);
        // Val2 is the field Tab2_Sel8 writes; it stays 0 in every row, so the value 70 is not
        // taken.
        QCOMPARE(fieldValue(2, QStringLiteral("Val2")).toDouble(), 0.0);
        for (int n = 1; n <= 8; ++n)
            QCOMPARE(quantity(n).toDouble(), 0.0);
        QCOMPARE(quantity(9).toDouble(), quantitiesApplied ? 7.0 : 0.0);
        QCOMPARE(switchedOn(9), quantitiesApplied);
        // A recalculation after the failed load must still end with FieldVal posted rather than
        // left in an edit.
        MainForm->RecalcTabs(0, true);
        QCOMPARE(DM->FieldVal.state(), db::State::Browse);
    }

    void captionRowsTakeNoDefaults()
    {
        // Tab1_Ch2 and Tab1_Ch15 are caption rows; Tab1_Ch1 comes after them, so its field turning
        // true shows the caption keys are passed over without ending the chapter's call.
        writeFile(defaultsFile(), QStringLiteral("[TAB1]\nTab1_Ch2=1\nTab1_Ch15=1\nTab1_Ch1=1\n"));
        loadDefaults();
        QCOMPARE(controlOf<QLabel>(1, QStringLiteral("Tab1_Ch2"))->text(),
                 QStringLiteral(" Повторяющиеся (типовые) этажи и помещения"));
        QCOMPARE(fieldValue(1, QStringLiteral("Ch2")).toBool(), false);
        QCOMPARE(fieldValue(1, QStringLiteral("Ch15")).toBool(), false);
        QCOMPARE(fieldValue(1, QStringLiteral("Ch1")).toBool(), true);
    }

    void theInstalledDefaultsGiveTheExpectedNewProject()
    {
        // Loads the installed autoexec.ini unchanged: chapter 8's factor 2 on, Val14 and Val13 at
        // 1, the first entry of chapter 2's and chapter 3's type lists, chapters 1 and 2 on and 3
        // off.
        loadDefaults();
        QCOMPARE(fieldValue(8, QStringLiteral("Ch2")).toBool(), true);
        QCOMPARE(fieldValue(1, QStringLiteral("Val14")).toDouble(), 1.0);
        QCOMPARE(fieldValue(6, QStringLiteral("Val13")).toDouble(), 1.0);
        QCOMPARE(controlOf<DBComboBox>(2, QStringLiteral("Tab2_Sel1"))->itemIndex(), 0);
        QCOMPARE(controlOf<DBComboBox>(3, QStringLiteral("Tab3_Sel1"))->itemIndex(), 0);
        QVERIFY(switchedOn(1) && switchedOn(2) && !switchedOn(3));
        QCOMPARE(cellText(QStringLiteral("D67")), QStringLiteral("СОУЭ 1-го типа ="));
        QCOMPARE(cell(QStringLiteral("E287")), 1.0);
    }

    void saveThenLoadGivesTheSameChaptersBack()
    {
        // A comment line and a key that no chapter has are written first; the save has to leave
        // Tab1_Ch99 where it is.
        writeFile(defaultsFile(), QStringLiteral("; kept\n[TAB1]\nTab1_Ch99=1\n"));
        for (int n : {1, 2, 8})
            shownFrame(n);
        clickBox(controlOf<DBCheckBox>(1, QStringLiteral("Tab1_Ch4")));
        clickBox(controlOf<DBCheckBox>(1, QStringLiteral("Tab1_Ch17")));
        auto* kind = controlOf<DBComboBox>(1, QStringLiteral("Tab1_Sel2"));
        // Selects by the position of the key "1,15" among the list's keys; after the reload it
        // comes back from Val14 as 1.15.
        kind->setItemIndex(kind->keys().indexOf(QStringLiteral("1,15")));
        controlOf<DBNumberEdit>(2, QStringLiteral("Tab2_Sel8"))->setValue(35);
        clickBox(controlOf<DBCheckBox>(8, QStringLiteral("Ch3").prepend(QStringLiteral("Tab8_"))));
        setField(3, QStringLiteral("Val1"), QVariant()); // null is saved as 0
        quantityEdit(5)->setValue(1234.5);
        MainForm->ACheck[4]->setChecked(true);
        DM->ApplyChanges(false);
        saveDefaults();

        // Written in the desktop's own number format.
        const auto desktop = [](QString text) { return text.replace(u',', format::settings().decimalSeparator); };
        const ini::IniFile file(defaultsFile());
        QCOMPARE(file.readString(QStringLiteral("TAB1"), QStringLiteral("Tab1_Sel2:0"), {}), desktop(QStringLiteral("1,15")));
        QCOMPARE(file.readString(QStringLiteral("TAB2"), QStringLiteral("Tab2_Sel8:0"), {}), QStringLiteral("35"));
        QCOMPARE(file.readString(QStringLiteral("TAB3"), QStringLiteral("Tab3_Sel4:0"), {}), QStringLiteral("0"));
        QCOMPARE(file.readString(QStringLiteral("TAB1"), QStringLiteral("Tab1_Ch4"), {}), QStringLiteral("1"));
        // An unticked factor is written as 0 rather than left out of the file.
        QCOMPARE(file.readString(QStringLiteral("TAB1"), QStringLiteral("Tab1_Ch5"), {}), QStringLiteral("0"));
        QVERIFY(!file.valueExists(QStringLiteral("TAB1"), QStringLiteral("Tab1_Ch2"))); // a caption row
        QCOMPARE(file.readString(QStringLiteral("MAIN"), QStringLiteral("Tab5Field"), {}), desktop(QStringLiteral("1234,5")));
        QCOMPARE(file.readString(QStringLiteral("MAIN"), QStringLiteral("Tab5Enabled"), {}), QStringLiteral("1"));
        QVERIFY(file.valueExists(QStringLiteral("TAB1"), QStringLiteral("Tab1_Ch99"))); // never deleted

        // A new project of the same program takes them back.
        program->openEmptyProject();
        // The empty project has Tab1_Ch4 unticked, so its tick after the load can only come from
        // the file.
        QVERIFY(!controlOf<DBCheckBox>(1, QStringLiteral("Tab1_Ch4"))->isChecked());
        loadDefaults();
        QVERIFY(controlOf<DBCheckBox>(1, QStringLiteral("Tab1_Ch4"))->isChecked());
        QVERIFY(controlOf<DBCheckBox>(1, QStringLiteral("Tab1_Ch17"))->isChecked());
        QVERIFY(!controlOf<DBCheckBox>(1, QStringLiteral("Tab1_Ch5"))->isChecked());
        QCOMPARE(fieldValue(1, QStringLiteral("Val14")).toDouble(), 1.15);
        QCOMPARE(fieldValue(2, QStringLiteral("Val2")).toDouble(), 35.0);
        QCOMPARE(fieldValue(3, QStringLiteral("Val1")).toDouble(), 0.0);
        QCOMPARE(fieldValue(8, QStringLiteral("Ch3")).toBool(), true);
        QCOMPARE(fieldValue(8, QStringLiteral("Ch2")).toBool(), false);
        QCOMPARE(quantity(5).toDouble(), 1234.5);
        QVERIFY(switchedOn(5));
        // Traced into the workbook: Val14 at 1.15 lands in E34, Tab2_Sel8's 35 lands in E74 as
        // 0.35, chapter 8's ticked Ch3 sets E287 to 1.5, and chapter 5's quantity 1234.5 lands in
        // D139.
        QCOMPARE(cell(QStringLiteral("E34")), 1.15);
        QCOMPARE(cell(QStringLiteral("E74")), 0.35);
        QCOMPARE(cell(QStringLiteral("E287")), 1.5);
        QCOMPARE(cell(QStringLiteral("D139")), 1234.5);
    }

    void saveFailsLoudlyWhenTheFileCannotBeWritten()
    {
        QFile::remove(defaultsFile());
        // mkpath puts a directory at the file's path, so the save cannot open a file there; unlike
        // the silent failures of loading, SaveTabDefaults must throw ini::WriteError.
        QVERIFY(QDir().mkpath(defaultsFile())); // a folder in its place
        bool raised = false;
        try {
            SaveTabDefaults(1, ChapterFrameOf(1)->RzTabControl);
        } catch (const ini::WriteError&) {
            raised = true;
        }
        QVERIFY(raised);
    }
};

QTEST_MAIN(ChapterLayoutFilesTest)
#include "ChapterLayoutFiles_test.moc"
