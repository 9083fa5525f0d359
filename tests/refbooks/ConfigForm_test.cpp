// The default settings window on a started program: the defaults record of
// the core database, the default parties, the folders and config.ini.

#include "ModalScript.h"
#include "TestProgram.h"
#include "core/Paths.h"
#include "core/TDM.h"
#include "mainwindow/TMainForm.h"
#include "platform/format/FormatSettings.h"
#include "platform/db/Statement.h"
#include "platform/ini/IniFile.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBMemo.h"
#include "platform/widgets/DBNumberEdit.h"
#include "platform/widgets/EditButtons.h"
#include "refbooks/TConfigForm.h"
#include "refbooks/TFIRMS_Form.h"
#include "core/TUSER_DATA.h"
#include "support/ProgramTestMain.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Reads config.ini anew on each call, so it shows what the form has written by then.
ini::IniFile configIni()
{
    return ini::IniFile(configIniPath());
}

// The VAT rate and the letter as core.mdb holds them, whatever the window's
// query has pending.
QVariantList storedDefaults()
{
    // Reads the first row of "Проект" through the core database handle rather than the DEFAULTS
    // query; it gives an empty list when there is no row.
    db::Statement read(DM->CORE.handle(), QStringLiteral("SELECT \"НДС\", \"Письмо\" FROM \"Проект\""));
    if (!read.step())
        return {};
    return {read.column(0), read.column(1)};
}

} // namespace

// Each test starts its own TestProgram before it uses the global forms ConfigForm, MainForm, DM
// and USER_DATA.
class ConfigFormTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The same check runs with a point and with a comma as the decimal separator.
    void okLeavesExactlyTwoVatEntries_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::newRow("decimal point") << QChar(u'.');
        QTest::newRow("decimal comma") << QChar(u',');
    }
    void okLeavesExactlyTwoVatEntries()
    {
        QFETCH(QChar, separator);
        // The process-wide separator is changed for this run and restored at the end.
        const format::Settings saved = format::settings();
        format::settings().decimalSeparator = separator;
        TestProgram program;
        ConfigForm->show();
        // Two passes: 20 gives the items {"0", "20%"}; 18.5 with a comma gives {"0", "18,5%",
        // "20%"} and the keys {"0", "18,5", "20"}.
        for (double rate : {20.0, 18.5}) {
            ConfigForm->NDSEdit->setValue(rate);
            ConfigForm->BTN_Close1->click();
            QVERIFY(!ConfigForm->isVisible());
            // QString::number(20.0) gives "20" with no separator, and 18.5 gives "18.5" before the
            // point is replaced.
            const QString text = QString::number(rate).replace(u'.', separator);
            // The two entries; the open project's own rate (20) follows when
            // it is neither, since the box shows the rate the total uses.
            QStringList items{QStringLiteral("0"), text + u'%'};
            QStringList keys{QStringLiteral("0"), text};
            if (rate != 20.0) {
                items << QStringLiteral("20%");
                keys << QStringLiteral("20");
            }
            QCOMPARE(MainForm->NDSEdit->items(), items);
            QCOMPARE(MainForm->NDSEdit->keys(), keys);
            // Stored in the core database.
            DM->DEFAULTS.close();
            DM->DEFAULTS.open();
            QCOMPARE(DM->DEFAULTS.fieldByName(QStringLiteral("НДС")).asFloat(), rate);
            // Shown again for the next pass.
            ConfigForm->show();
        }
        ConfigForm->close();
        format::settings() = saved;
    }

    // The letter's text takes no tab: Tab twice from it and "Ok" pressed from
    // the keyboard store nothing new in core.mdb.
    void tabInTheSettingsWindowLeavesTheDefaultsAlone()
    {
        TestProgram program;
        const QVariantList before = storedDefaults();
        MainForm->MNU_ConfigClick();
        QVERIFY(QTest::qWaitForWindowActive(ConfigForm));
        // Tab from the letter moves the focus on instead of typing a tab; the second Tab and the
        // Backtab come back to the widget right after DOC_Post, which must be BTN_ApplyDOC.
        ConfigForm->DOC_Post->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ConfigForm->DOC_Post, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), ConfigForm->BTN_ApplyDOC);
        ConfigForm->BTN_Close1->setFocus(Qt::TabFocusReason);
        // Space on the focused "Ok" button presses it from the keyboard.
        QTest::keyClick(ConfigForm->BTN_Close1, Qt::Key_Space);
        QVERIFY(!ConfigForm->isVisible());
        QCOMPARE(storedDefaults(), before);
        // The stored letter holds no tab character.
        QVERIFY(!storedDefaults().value(1).toString().contains(u'\t'));
    }

    // "Настройки" brings the window forward with the focus, also when it is
    // open behind the main window.
    void theSettingsWindowOpensWithTheFocus()
    {
        TestProgram program;
        MainForm->show();
        MainForm->MNU_ConfigClick();
        QVERIFY(QTest::qWaitForWindowActive(ConfigForm));
        // The main window is put in front of the open settings window; the second menu click must
        // bring the settings window back to the front and put the focus inside it.
        MainForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        MainForm->MNU_ConfigClick();
        QVERIFY(QTest::qWaitForWindowActive(ConfigForm));
        QVERIFY(ConfigForm->isAncestorOf(QApplication::focusWidget()));
    }

    // Only "Ok" keeps what was typed; leaving any other way drops it, so that
    // a later "Ok" cannot store what the user escaped.
    void leavingWithoutOkDropsTheTypedDefaults_data()
    {
        QTest::addColumn<bool>("escape"); // else the window's close
        QTest::newRow("Escape") << true;
        QTest::newRow("closed") << false;
    }
    void leavingWithoutOkDropsTheTypedDefaults()
    {
        QFETCH(bool, escape);
        TestProgram program;
        const QVariantList before = storedDefaults();
        ConfigForm->show();
        ConfigForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ConfigForm));
        // The VAT rate is typed into the box's line edit, and Tab makes 25 its value.
        QLineEdit* vat = ConfigForm->NDSEdit->lineEdit();
        vat->setFocus();
        vat->selectAll();
        QTest::keyClicks(vat, QStringLiteral("25"));
        QTest::keyClick(vat, Qt::Key_Tab);
        QCOMPARE(ConfigForm->NDSEdit->value().toDouble(), 25.0);
        ConfigForm->DOC_Post->setFocus();
        QTest::keyClicks(ConfigForm->DOC_Post, QStringLiteral(" (draft)"));
        // Typing puts the DEFAULTS record into edit mode, which is what leaving has to undo.
        QVERIFY(DM->DEFAULTS.isEditing());
        // Escape goes to the focused letter field; the other case closes the window, and close
        // must return true.
        if (escape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QVERIFY(ConfigForm->close());
        QVERIFY(!ConfigForm->isVisible());
        // The edit is cancelled and nothing reaches core.mdb.
        QVERIFY(!DM->DEFAULTS.isEditing());
        QCOMPARE(storedDefaults(), before);

        // Shown again, the window holds the stored values, not the dropped ones, and "Ok" then
        // stores nothing new.
        ConfigForm->show();
        QCOMPARE(ConfigForm->NDSEdit->value().toDouble(), before.at(0).toDouble());
        QCOMPARE(ConfigForm->DOC_Post->text(), before.at(1).toString());
        ConfigForm->BTN_Close1->click();
        QVERIFY(!ConfigForm->isVisible());
        QCOMPARE(storedDefaults(), before);
        // The main window's second VAT key stays "20", the stored rate, rather than the typed 25.
        QCOMPARE(MainForm->NDSEdit->keys().value(1), QStringLiteral("20"));
    }

    // Ok is tried with both folders present, with only the reports folder present, and with
    // neither.
    void okWritesOnlyExistingFolders_data()
    {
        QTest::addColumn<bool>("reportsExist");
        QTest::addColumn<bool>("filesExist");
        QTest::newRow("both") << true << true;
        QTest::newRow("reports only") << true << false;
        QTest::newRow("neither") << false << false;
    }
    void okWritesOnlyExistingFolders()
    {
        QFETCH(bool, reportsExist);
        QFETCH(bool, filesExist);
        TestProgram program;
        // Paths in the program's scratch folder; each folder is created only when its row says so.
        const QString reports = program.file(QStringLiteral("Отчёты"));
        const QString files = program.file(QStringLiteral("Сметные файлы"));
        if (reportsExist)
            QVERIFY(QDir().mkpath(reports));
        if (filesExist)
            QVERIFY(QDir().mkpath(files));
        // The form starts out showing the folders that paths() holds.
        const QString reportsBefore = paths().Reports;
        const QString filesBefore = paths().Documents;
        ConfigForm->show();
        QCOMPARE(ConfigForm->PathEdit_Reports->text(), reportsBefore);
        QCOMPARE(ConfigForm->PathEdit_Files->text(), filesBefore);
        ConfigForm->PathEdit_Reports->setText(reports);
        ConfigForm->PathEdit_Files->setText(files);
        // A folder that does not exist is neither written to the Paths section nor put into
        // paths(), which keeps its earlier value.
        ConfigForm->BTN_CloseClick();
        const ini::IniFile file = configIni();
        QCOMPARE(file.valueExists(config::kPathsSection, QStringLiteral("Reports")), reportsExist);
        QCOMPARE(file.valueExists(config::kPathsSection, QStringLiteral("Documents")), filesExist);
        QCOMPARE(paths().Reports, reportsExist ? reports : reportsBefore);
        QCOMPARE(paths().Documents, filesExist ? files : filesBefore);
        if (reportsExist)
            QCOMPARE(file.readString(config::kPathsSection, QStringLiteral("Reports"), {}), reports);
    }

    void aBrowsedFolderIsUsedAtOnceButStoredOnlyByOk()
    {
        TestProgram program;
        // Created beforehand, so the browse dialog can choose it.
        const QString chosen = program.file(QStringLiteral("Сметы 2026"));
        QVERIFY(QDir().mkpath(chosen));
        ConfigForm->show();
        // The script answers the next folder dialog with the chosen folder; button 0 of the edit
        // buttons opens the dialog.
        ModalScript script;
        script.choose(chosen);
        ConfigForm->PathEdit_Reports->editButtons()->button(0)->click();
        QVERIFY(script.done());
        // QDir comparison ignores differences in how the two path strings are written.
        QCOMPARE(QDir(ConfigForm->PathEdit_Reports->text()), QDir(chosen));
        // The browsed folder is used at once in paths() but is not in config.ini until Ok.
        QCOMPARE(QDir(paths().Reports), QDir(chosen));
        QVERIFY(!configIni().valueExists(config::kPathsSection, QStringLiteral("Reports")));
        // Cancelling keeps the folder.
        ModalScript cancelling;
        cancelling.cancel();
        ConfigForm->PathEdit_Files->editButtons()->button(0)->click();
        QVERIFY(cancelling.done());
        QCOMPARE(ConfigForm->PathEdit_Files->text(), paths().Documents);
        // Ok then writes the browsed reports folder to config.ini.
        ConfigForm->BTN_CloseClick();
        QCOMPARE(QDir(configIni().readString(config::kPathsSection, QStringLiteral("Reports"), {})), QDir(chosen));
    }

    void theBrowseDialogShowsTheTitle()
    {
        TestProgram program;
        QString title;
        ModalScript script;
        // The handler records the dialog's title and rejects it, so BrowseFolder returns an empty
        // string.
        script.handle([&title](QWidget* dialog) {
            title = dialog->windowTitle();
            static_cast<QDialog*>(dialog)->reject();
        });
        QCOMPARE(ConfigForm->BrowseFolder(paths().AppPath, QStringLiteral("Выбор папки для сохранения смет")), QString());
        // The title is the given caption with a colon appended.
        QCOMPARE(title, QStringLiteral("Выбор папки для сохранения смет:"));
    }

    void applyChangesOnlyTheLetterAndTheInflation()
    {
        TestProgram program;
        // The open project is given a contract coefficient of 1.7, switched on, and a VAT rate of
        // 10; Apply must leave all three alone.
        db::Query& project = DM->P;
        project.edit();
        project.fieldByName(QStringLiteral("Договорный коэфф")).setAsFloat(1.7);
        project.fieldByName(QStringLiteral("Договорный коэфф вкл")).setAsBoolean(true);
        project.fieldByName(QStringLiteral("НДС")).setAsFloat(10);
        project.post();
        ConfigForm->show();
        ConfigForm->DOC_Post->setText(QStringLiteral("письма Минрегиона № 1"));
        ConfigForm->DOC_Inflation->setValue(5.25);
        // Apply copies only the letter and the inflation value into the project.
        ConfigForm->BTN_ApplyDOC->click();
        QCOMPARE(project.fieldByName(QStringLiteral("Письмо")).asString(), QStringLiteral("письма Минрегиона № 1"));
        QCOMPARE(project.fieldByName(QStringLiteral("Действ коэфф инфляции")).asFloat(), 5.25);
        QCOMPARE(project.fieldByName(QStringLiteral("Договорный коэфф")).asFloat(), 1.7);
        QVERIFY(project.fieldByName(QStringLiteral("Договорный коэфф вкл")).asBoolean());
        QCOMPARE(project.fieldByName(QStringLiteral("НДС")).asFloat(), 10.0);
        QVERIFY(!DM->DEFAULTS.isEditing()); // the defaults were posted first
        ConfigForm->close();
    }

    void pickingTheDefaultContractorLeavesTheProjectAlone()
    {
        TestProgram program;
        // The project's own contractor, which choosing the default must not change.
        const QString projectFirm = DM->FA.fieldByName(QStringLiteral("Name")).asString();
        ConfigForm->show();
        // Cleared first, so the check after the click shows that the book was opened for choosing
        // a default.
        FIRMS_Form->SELECTDEF = false;
        ModalScript script;
        // The handler moves the contractor book to record 2 and presses Select in it.
        script.handle([](QWidget* book) {
            USER_DATA->FIRMS.setRecNo(2);
            static_cast<TFIRMS_Form*>(book)->BTN_Select->click();
        });
        ConfigForm->DEFAULT_Firm->editButtons()->button(0)->click();
        QVERIFY(script.done());
        QVERIFY(FIRMS_Form->SELECTDEF);
        // The default field shows the chosen contractor, while the project's FA record keeps its
        // contractor.
        QCOMPARE(ConfigForm->DEFAULT_Firm->text(), QStringLiteral("ООО «ИЦ „Кварта“»"));
        QCOMPARE(DM->FA.fieldByName(QStringLiteral("Name")).asString(), projectFirm);
        ConfigForm->close();
    }

    void theWindowAsStated()
    {
        TestProgram program;
        // The window is titled like this, stays on top, is not modal, is 537 × 393, its button
        // reads "Ok", and both default fields are read-only, the agent field showing the default
        // agent's full name.
        QCOMPARE(ConfigForm->windowTitle(), QStringLiteral("Установки по умолчанию : "));
        QVERIFY(ConfigForm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!ConfigForm->isModal());
        QCOMPARE(ConfigForm->size(), QSize(537, 393));
        QCOMPARE(ConfigForm->BTN_Close1->text(), QStringLiteral("Ok"));
        QVERIFY(ConfigForm->DEFAULT_Firm->isReadOnly() && ConfigForm->DEFAGENT_Edit->isReadOnly());
        QCOMPARE(ConfigForm->DEFAGENT_Edit->text(), USER_DATA->DEFAULT_AGENT.fieldByName(QStringLiteral("Полное наименование")).asString());
    }
};

KERBO_PROGRAM_TEST_MAIN(ConfigFormTest)
#include "ConfigForm_test.moc"
