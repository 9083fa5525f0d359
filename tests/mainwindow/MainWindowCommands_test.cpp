// The main window's commands that reach the reference books, the settings,
// the notepad, the list fields and the help, on a started program.

#include "ModalScript.h"
#include "TestProgram.h"
#include "core/Paths.h"
#include "mainwindow/TMainForm.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/TextFile.h"
#include "platform/shell/ShellExecute.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/EditButtons.h"
#include "refbooks/TAGENTS_Form.h"
#include "refbooks/TConfigForm.h"
#include "refbooks/TFIRMS_Form.h"
#include "refbooks/TNotepadForm.h"
#include "core/TUSER_DATA.h"
#include "support/ModalAnswer.h"
#include "support/ProgramTestMain.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using testing_support::ModalAnswer;

namespace {

// Lists a menu's item captions in order, writing each separator as "-", so an expected list also
// shows where the menu divides.
QStringList menuTexts(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

// Each test builds its own TestProgram before it touches MainForm or the other global forms. A
// modal dialog is answered by a ModalScript or ModalAnswer that is set up before the command that
// opens it.
class MainWindowCommandsTest : public QObject {
    Q_OBJECT

    testing_support::TempDir dataHome_;
    // Both temporary folders live as long as the test object, so the environment variables that
    // point at them stay valid for every test function.
    testing_support::TempDir configHome_;

private Q_SLOTS:
    // Runs once, before any test builds a program, so that the file dialogs of every later test
    // see the registered project type and a first-run Qt configuration.
    void initTestCase()
    {
        // A desktop where the program has registered its project files: the
        // file dialogs name their type "Проект KERBO".
        QFile types(QStringLiteral(KERBO_PROGRAM_DIR "/kerbo-mime.xml"));
        QVERIFY(types.open(QIODevice::ReadOnly));
        // The mime description goes under mime/packages in the temporary data home, where the
        // shared MIME database looks for package files.
        dataHome_.write(QStringLiteral("mime/packages/kerbo.xml"), types.readAll());
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome_.path()));
        // Qt's file dialog restores its columns from the user's settings:
        // here it starts as on a first run.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome_.path()));
    }

    // The submenus are looked up by their position on the bar: 1 for the reference books, 3 for
    // the tools and 4 for help. Reordering the bar breaks these lookups before any text is
    // compared.
    void theMenusAsStated()
    {
        TestProgram program;
        QStringList bar;
        for (QAction* a : MainForm->MainMenu->actions())
            bar << a->text();
        QCOMPARE(bar, (QStringList{QStringLiteral("&Смета"), QStringLiteral("Справочники"), QStringLiteral("Настройки"),
                                   QStringLiteral("Инструменты"), QStringLiteral("Помощь")}));
        QCOMPARE(menuTexts(MainForm->MainMenu->actions().at(1)->menu()),
                 (QStringList{QStringLiteral("Заказчики"), QStringLiteral("Подрядчики")}));
        QVERIFY(MainForm->MNU_Config->menu() == nullptr); // an item of the bar itself
        QCOMPARE(menuTexts(MainForm->MainMenu->actions().at(3)->menu()),
                 (QStringList{QStringLiteral("Калькулятор"), QStringLiteral("Блокнот"), QStringLiteral("-"),
                              QStringLiteral("Ключи автозаполнения")}));
        QCOMPARE(menuTexts(MainForm->MainMenu->actions().at(4)->menu()),
                 (QStringList{QStringLiteral("&Инструкция"), QStringLiteral("Нормативы"), QStringLiteral("-"),
                              QStringLiteral("&О программе")}));
    }

    void theBooksOpenForTheProject_data()
    {
        QTest::addColumn<bool>("customers");
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("customers, menu") << true << true;
        QTest::newRow("customers, ellipsis") << true << false;
        QTest::newRow("contractors, menu") << false << true;
        QTest::newRow("contractors, ellipsis") << false << false;
    }
    // Runs four times: each book, opened either by its menu item or by the ellipsis of its panel
    // field (CONF_CLIENT for customers, DBEditEh1 for contractors).
    void theBooksOpenForTheProject()
    {
        QFETCH(bool, customers);
        QFETCH(bool, byMenu);
        TestProgram program;
        TReferenceBook* book = customers ? static_cast<TReferenceBook*>(AGENTS_Form) : FIRMS_Form;
        // SELECTDEF is set true first, so reading false inside the dialog shows that the opening
        // command cleared it.
        book->SELECTDEF = true;
        ModalScript script;
        QString opened;
        // Starts true, so a handler that never ran cannot pass the final check; script.done() also
        // guards this.
        bool selectDef = true;
        script.handle([&](QWidget* modal) {
            opened = modal->objectName();
            selectDef = static_cast<TReferenceBook*>(modal)->SELECTDEF;
            // Rejecting ends the modal loop, so the trigger or the click returns and the test goes
            // on.
            static_cast<QDialog*>(modal)->reject();
        });
        if (byMenu)
            (customers ? MainForm->MNU_SPR_AGENTS : MainForm->MNU_SPR_FIRMS)->trigger();
        else
            (customers ? MainForm->CONF_CLIENT : MainForm->DBEditEh1)->editButtons()->button(0)->click();
        QVERIFY(script.done());
        QCOMPARE(opened, customers ? QStringLiteral("AGENTS_Form") : QStringLiteral("FIRMS_Form"));
        QVERIFY(!selectDef);
    }

    void choosingACustomerShowsItInThePanel()
    {
        TestProgram program;
        ModalScript script;
        script.handle([](QWidget*) {
            // Moves the customers table to record 3 before pressing select, so the panel must show
            // that record's name, which is the text expected below.
            USER_DATA->AGENTS.setRecNo(3);
            AGENTS_Form->BTN_Select->click();
        });
        MainForm->MNU_SPR_AGENTS->trigger();
        QVERIFY(script.done());
        QCOMPARE(MainForm->CONF_CLIENT->text(),
                 QStringLiteral("Государственное бюджетное учреждение культуры «Районный дом культуры „Радуга“»"));
    }

    void settingsShowBesideTheMainWindow()
    {
        TestProgram program;
        MainForm->MNU_Config->trigger();
        QVERIFY(ConfigForm->isVisible());
        // Settings open as a non-modal window: the trigger returns with the form still shown, so
        // the test closes it itself.
        QVERIFY(!ConfigForm->isModal());
        ConfigForm->close();
    }

    void aListDropsDownWithItsFilesLines_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("file");
        QTest::newRow("work name") << "CONF_WORKNAME" << "Наименования работ.txt";
        QTest::newRow("basis") << "Edit_Osnovanie" << "Основания работ.txt";
        QTest::newRow("author") << "CONF_SOSTAVITEL" << "Составители.txt";
    }
    // For each list field, ListFileOf gives its file under BasesPath and the drop-down loads that
    // file's lines. A rewrite of the file shows at the next drop-down. A missing file throws
    // ini::ReadError and keeps the old items. The ellipsis then opens the notepad on the file and
    // creates it again.
    void aListDropsDownWithItsFilesLines()
    {
        QFETCH(QString, control);
        QFETCH(QString, file);
        TestProgram program;
        auto* list = MainForm->findChild<widgets::DBComboBox*>(control);
        QCOMPARE(TMainForm::ListFileOf(list), file);
        const QString name = paths().BasesPath + file;
        emit list->dropDown();
        QCOMPARE(list->items(), ini::readTextLines(name));
        // Reloaded every time: an edit of the file shows at the next drop-down.
        ini::writeTextLines(name, {QStringLiteral("Первая"), QStringLiteral("Вторая")});
        emit list->dropDown();
        QCOMPARE(list->items(), (QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая")}));
        // A missing file is an error; the list stays.
        QFile::remove(name);
        // The missing file is tested through ListFieldDropDown called directly, which must throw;
        // the items must still be the two lines written just before.
        QVERIFY_THROWS_EXCEPTION(ini::ReadError, MainForm->ListFieldDropDown(list));
        QCOMPARE(list->items(), (QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая")}));
        // Its ellipsis opens the notepad on the file, which creates it.
        list->editButtons()->button(0)->click();
        QVERIFY(NotepadForm->isVisible());
        QCOMPARE(NotepadForm->windowTitle(), QStringLiteral("Редактор списка"));
        QCOMPARE(NotepadForm->NoteFile, name);
        QVERIFY(QFile::exists(name));
        NotepadForm->close();
    }

    void aChosenListTextGoesIntoTheField()
    {
        TestProgram program;
        widgets::DBComboBox* list = MainForm->CONF_SOSTAVITEL;
        // Showing the popup loads the list; 4 is the number of lines in the author file of the
        // test program.
        list->comboBox()->showPopup(); // the list is loaded as it drops down
        QCOMPARE(list->items().size(), 4);
        QAbstractItemView* view = list->comboBox()->view();
        const QModelIndex second = view->model()->index(1, 0);
        // Hovers the second row first, as a user's pointer would, then clicks its centre; row 1
        // holds the second author.
        QTest::mouseMove(view->viewport(), view->visualRect(second).center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(second).center());
        // Waits for the popup to close after the click before reading the field and its text.
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(list->field()->asString(), QStringLiteral("Кольцов А. В."));
        QCOMPARE(list->text(), QStringLiteral("Кольцов А. В."));
    }

    void theNotepadMenuOpensTheNotesAndReopensOnAListFile()
    {
        TestProgram program;
        MainForm->MNU_Tools_Notepad->trigger();
        QCOMPARE(NotepadForm->windowTitle(), QStringLiteral("Блокнот"));
        // The notes live in Notes.txt under BasesPath, and opening the notepad creates the file if
        // it is absent.
        QCOMPARE(NotepadForm->NoteFile, paths().BasesPath + QStringLiteral("Notes.txt"));
        QVERIFY(QFile::exists(NotepadForm->NoteFile));
        // The same NotepadForm is reused: the ellipsis of Edit_Osnovanie switches its title and
        // contents to the file of bases.
        MainForm->Edit_Osnovanie->editButtons()->button(0)->click();
        QCOMPARE(NotepadForm->windowTitle(), QStringLiteral("Редактор списка"));
        QVERIFY(NotepadForm->NPMemo->toPlainText().startsWith(QStringLiteral("Техническое задание")));
        NotepadForm->close();
    }

    void closingTheProgramSettlesTheNotepadFirst()
    {
        TestProgram program;
        MainForm->MNU_Tools_Notepad->trigger();
        NotepadForm->NPMemo->insertPlainText(QStringLiteral("не сохранено"));
        // The message box about the unsaved notepad text is answered Cancel, so FormCloseQuery
        // must return false and the notepad must stay open.
        ModalAnswer cancel(QMessageBox::Cancel);
        QVERIFY(!MainForm->FormCloseQuery());
        QVERIFY(cancel.seen());
        QVERIFY(NotepadForm->isVisible());
        // Clearing the modified flag before close keeps closing from raising the same unsaved-text
        // question again.
        NotepadForm->NPMemo->document()->setModified(false);
        NotepadForm->close();
    }

    void helpWithoutItsFileSaysSo()
    {
        TestProgram program; // the scratch program folder has no Help
        ModalAnswer ok(QMessageBox::Ok);
        MainForm->MNU_Help_Help->trigger();
        QVERIFY(ok.seen());
        // The stated text first, then which file and why, so the user can open it another way.
        QVERIFY2(ok.text().startsWith(QStringLiteral("Невозможно открыть файл\n")), qPrintable(ok.text()));
        QVERIFY2(ok.text().contains(QStringLiteral("Help/index.htm")), qPrintable(ok.text()));
        // Even when the file cannot be opened, the help command appends "Вызвана справка" as the
        // last line of LogList.
        QCOMPARE(MainForm->LogList->item(MainForm->LogList->count() - 1)->text(), QStringLiteral("Вызвана справка"));
    }

    void theReferenceDocumentsFolderMissingIsAnError()
    {
        TestProgram program;
        // Points NormsFolder at a folder that does not exist inside the scratch program directory,
        // so opening it fails with shell::ShellError.
        paths().NormsFolder = program.file(QStringLiteral("нет такой папки/"));
        // Reaches the application's error dialog with the system's text.
        QVERIFY_THROWS_EXCEPTION(shell::ShellError, MainForm->MNU_Help_DocsClick());
    }

    void theCalculatorListIsShortAndAMissingOneIsSilent()
    {
        TestProgram program;
        QVERIFY(TMainForm::CalculatorPrograms().contains(QStringLiteral("gnome-calculator")));
        // PATH is saved, narrowed to a folder that does not exist so that no calculator is found,
        // and restored after the trigger.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QByteArray("/nonexistent"));
        MainForm->MNU_Tools_calc->trigger(); // nothing found: nothing shown
        qputenv("PATH", path);
    }

    // The project dialogs open wide enough for every column to read whole,
    // in the program's Russian, and at the size the user last gave them.
    void theFileDialogsShowTheirColumnsWholeAndKeepTheirSize_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("Открыть") << false;
        QTest::newRow("Сохранить как") << true;
    }
    // Runs once for the open dialog and once for the save dialog. The first opening measures the
    // columns and enlarges the dialog. The second opening, of the other kind, must come up at that
    // enlarged size, which must also be in config.ini.
    void theFileDialogsShowTheirColumnsWholeAndKeepTheirSize()
    {
        QFETCH(bool, save);
        // The current default locale is kept, so it can be restored after the dialog, before the
        // column check.
        const QLocale locale;
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        TestProgram program;
        const QString folder = program.file(QStringLiteral("Проекты"));
        // A 33 KiB file and a subfolder give the listing one row of each kind, so the size and
        // type columns hold ordinary texts.
        program.dir().write(QStringLiteral("Проекты/Смета на объект.kbp"), QByteArray(33 * 1024, 'x'));
        QVERIFY(QDir().mkpath(program.file(QStringLiteral("Проекты/Архив смет"))));
        QStringList cut;
        QSize shown;
        ModalScript script;
        script.handle([&](QWidget* modal) {
            auto* view = modal->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(view);
            // The file system model fills in asynchronously, so the test waits until both rows are
            // listed before measuring.
            QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
            QApplication::processEvents();
            shown = modal->size();
            for (int row = 0; row < 2; ++row) {
                for (int column = 0; column < view->header()->count(); ++column) {
                    const QModelIndex cell = view->model()->index(row, column, view->rootIndex());
                    // A cell is cut when its shown width is less than the width its content asks
                    // for; its text is kept, so the failure message names every cut cell.
                    if (view->visualRect(cell).width() < view->sizeHintForIndex(cell).width())
                        cut << cell.data().toString();
                }
            }
            // Enlarges the dialog by 111×55 before rejecting it. If it showed at 800×500, the next
            // dialog must open at 911×555, and FileDlg_width and FileDlg_height in WndPos must
            // read 911 and 555.
            modal->resize(shown + QSize(111, 55));
            static_cast<QDialog*>(modal)->reject();
        });
        if (save)
            MainForm->ChooseProjectToSave(folder + QStringLiteral("/Новая.kbp"));
        else
            MainForm->ChooseProjectToOpen(folder);
        QVERIFY(script.done());
        QLocale::setDefault(locale);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        // Either dialog opens next at the size the user left the last one at,
        // from config.ini, so the next start too.
        const QSize given = shown + QSize(111, 55);
        QSize next;
        ModalScript again;
        again.handle([&next](QWidget* modal) {
            next = modal->size();
            static_cast<QDialog*>(modal)->reject();
        });
        // The second opening uses the other kind of dialog, so the size is shown to be shared
        // between open and save.
        if (save)
            MainForm->ChooseProjectToOpen(folder);
        else
            MainForm->ChooseProjectToSave(folder + QStringLiteral("/Новая.kbp"));
        QVERIFY(again.done());
        QCOMPARE(next, given);
        // Reading the saved size back from config.ini shows that it was written to the file.
        const ini::IniFile config(configIniPath());
        QCOMPARE(config.readInteger(QStringLiteral("WndPos"), QStringLiteral("FileDlg_width"), 0), given.width());
        QCOMPARE(config.readInteger(QStringLiteral("WndPos"), QStringLiteral("FileDlg_height"), 0), given.height());
    }

    void theInstalledHelpPageIsARussianGuide()
    {
        // Reads the help page from the program folder as UTF-8 and checks that each section title
        // in the list below appears in it.
        QFile page(QStringLiteral(KERBO_PROGRAM_DIR "/Help/index.htm"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(page.readAll());
        for (const char* topic : {"Разделы", "Коэффициенты и НДС", "Проекты", "Справочники заказчиков и подрядчиков",
                                  "Ключи для шаблонов документов", "Где хранятся файлы", "Блокнот", "Настройки",
                                  "Смета в Excel", "Документы по шаблонам Word и Excel"})
            QVERIFY2(text.contains(QString::fromUtf8(topic)), topic);
    }
};

KERBO_PROGRAM_TEST_MAIN(MainWindowCommandsTest)
#include "MainWindowCommands_test.moc"
