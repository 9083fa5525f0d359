/*
 * Drives the program's project commands end to end: new, open, save, save as, drops on the main
 * window, and hand-overs from a later copy. Boxes and file dialogs are answered by a ModalScript
 * set up before each command, and the tests compare the texts it recorded. Shown::now snapshots
 * the file name, caption, modified flag and working-copy bytes, so a refused command can be
 * checked to have changed nothing. Damaged projects are copies of the template database with one
 * SQL command run on them. ProjectFilesTest gets a fresh TestProgram per slot. ProjectStartTest
 * builds its own, with command-line arguments or a prepared program folder.
 */
#include "ModalScript.h"
#include "TestProgram.h"
#include "support/ModalAnswer.h"

#include "core/EstimateCalculation.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "core/ProjectFiles.h"
#include "core/ProjectState.h"
#include "core/TDM.h"
#include "documents/DocumentReadiness.h"
#include "mainwindow/ProgramMain.h"
#include "mainwindow/TMainForm.h"
#include "platform/db/Statement.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/shell/FileCopy.h"
#include "platform/shell/SingleInstance.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBNumberEdit.h"
#include "platform/widgets/EditButtons.h"
#include "core/TUSER_DATA.h"
#include "support/MessageBoxWatch.h"
#include "support/NamedPipe.h"
#include "support/SmallDisk.h"

#include <QButtonGroup>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <future>
#include <memory>

#include <unistd.h>

using testing_support::NamedPipe;
using testing_support::SmallDisk;
using testing_support::TempDir;

namespace {

// The caption the main window shows while the project has no file name.
const QString kNewCaption = QStringLiteral("Kerbo : Новый проект");

// A file that cannot be opened gives an empty array, so a missing file and an empty file compare
// equal. The tests compare missing working copies with this in mind.
QByteArray bytesOf(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The current record's field as a string, with the field name given as UTF-8.
QString text(db::Query& query, const char* field)
{
    return query.fieldByName(QString::fromUtf8(field)).asString();
}

// Edits the open project as the estimator would: a quantity, a switch and
// the object, all stored.
void editProject(double quantity, const QString& object)
{
    // Each post stores the edit in the working database, which is what a save later copies byte
    // for byte.
    DM->FieldVal.fieldByName(QStringLiteral("FieldVal1")).setAsFloat(quantity);
    DM->FieldVal.post();
    // Turning on the first switch is what later reads back as TCh.En1 true in a saved project.
    if (!MainForm->ACheck[0]->isChecked())
        MainForm->ACheck[0]->setChecked(true);
    DM->P.fieldByName(QStringLiteral("З_Объект")).setAsString(object);
    DM->P.post();
}

// A copy of the empty project made into a file whose tables are right and
// whose values are not, by one SQL command.
QString damagedProject(const QString& fileName, const QString& sql)
{
    // QFile::copy does not overwrite, so an earlier file of that name is removed first.
    QFile::remove(fileName);
    if (!QFile::copy(QStringLiteral(KERBO_PROGRAM_DIR "/DB/dummy.mdb"), fileName))
        return QString();
    // The copy may carry the template's read-only permissions, so owner write is added before the
    // database is changed.
    QFile::setPermissions(fileName, QFile::permissions(fileName) | QFileDevice::WriteOwner);
    // A connection with its own name, so the program's connections are not involved in the damage.
    db::Connection connection(QStringLiteral("DAMAGE"));
    connection.setConnectionString(db::Connection::connectionString(QStringLiteral("file:%s"), fileName));
    connection.open();
    db::Query command(connection);
    command.setSql(sql);
    // An empty result when the copy failed, or when the command changed no row (for example, a
    // WHERE matching nothing). Callers test for it, so a row that breaks nothing cannot pass
    // unnoticed.
    return command.execSql() > 0 ? fileName : QString();
}

// Shared by the open test and the command-line test. Each row breaks one value the loader has to
// refuse: text in a numeric, boolean or date column, a number out of range or infinite (9e999
// reads as infinity in SQLite), a negative amount, or a missing record.
void addDamagedProjectRows()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("VAT in words") << "UPDATE [проект] SET [НДС]='двадцать'";
    QTest::newRow("quantity with a comma") << "UPDATE FieldVal SET FieldVal2='1,5'";
    QTest::newRow("switch as a word") << "UPDATE TCh SET En1='yes'";
    QTest::newRow("coefficient switch as a word") << "UPDATE [проект] SET [Договорный коэфф вкл]='on'";
    QTest::newRow("factor as a word") << "UPDATE Ch SET Ch5='да' WHERE PARENT_ID=4";
    QTest::newRow("date as a word") << "UPDATE [проект] SET [Дата]='вчера'";
    QTest::newRow("infinite quantity") << "UPDATE FieldVal SET FieldVal1=9e999";
    QTest::newRow("quantity beyond the limit") << "UPDATE FieldVal SET FieldVal1=1e15";
    QTest::newRow("negative quantity") << "UPDATE FieldVal SET FieldVal3=-100";
    QTest::newRow("directions beyond their limit") << "UPDATE FieldVal SET FieldVal4=1000000";
    QTest::newRow("pump groups beyond the list") << "UPDATE FieldVal SET FieldVal6=5";
    QTest::newRow("negative VAT") << "UPDATE [проект] SET [НДС]=-18";
    QTest::newRow("huge coefficient") << "UPDATE [проект] SET [Договорный коэфф]=1e300";
    QTest::newRow("infinite selector") << "UPDATE Ch SET Val14=-9e999 WHERE PARENT_ID=1";
    QTest::newRow("no particulars record") << "DELETE FROM [проект]";
}

bool refusedAsDamaged(const QString& message, const QString& fileName)
{
    // Matches the damaged-file message up to the colon before its specific cause, so any cause
    // passes. The plain message for a non-database ends in a full stop and does not match.
    return message.startsWith(QStringLiteral("Файл «%1» не является файлом проекта KERBO или повреждён: ").arg(fileName));
}

// The superuser reads every file: a read-protected file is tried as nobody.
class AsNobody {
public:
    // Switches only when running as the superuser. The group goes first, since once the user id is
    // no longer root, setegid would be refused.
    AsNobody()
        : switched_(::geteuid() == 0 && ::setegid(65534) == 0 && ::seteuid(65534) == 0)
    {
    }
    // Restores in the reverse order: the user id first, because only then may the group be set
    // back. If either step fails, the whole run stops rather than going on under the other ids.
    ~AsNobody()
    {
        if (switched_ && (::seteuid(0) != 0 || ::setegid(0) != 0))
            qFatal("cannot become the superuser again");
    }
    // Not copyable, so exactly one object restores the ids.
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

private:
    // False when not running as the superuser or when switching failed. The destructor then does
    // nothing, and the caller runs as the current user.
    bool switched_;
};

// Drops a file on the main window as a file manager does.
void dropOnTheWindow(const QString& file)
{
    // Both events are sent synchronously and handled before the function returns, so the
    // stack-held data outlives them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    // A drop reaches the window that accepted the drag's entering.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(MainForm, &enter);
    // The drop carries the same data and position as the accepted entering.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(MainForm, &drop);
}

// What the window shows of the open project, for checking it did not change.
struct Shown {
    QString file;
    QString caption;
    bool modified;
    QByteArray workingCopy;

    // The working copy is read from the current TEMPDB path, so comparing snapshots also catches a
    // working copy rewritten in place.
    static Shown now()
    {
        return {CurrentProjectFile, MainForm->windowTitle(), ProjectModified, bytesOf(paths().TEMPDB)};
    }
    // Compares all four fields, so any change in name, caption, flag or bytes fails an equality
    // check.
    bool operator==(const Shown&) const = default;
};

} // namespace

// init makes a fresh TestProgram for every slot and cleanup destroys it, so each test starts from
// a new, unmodified project with chapter 1 priced.
class ProjectFilesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestProgram> program;

    // The configured projects folder, where the save dialog proposes names.
    QString projects() const { return paths().Documents; }

    // The project saved under a name in the projects folder, with a quantity
    // of chapter 1 and an object.
    QString saveProjectAs(const QString& name, double quantity, const QString& object)
    {
        editProject(quantity, object);
        const QString file = projects() + u'/' + name;
        // SaveProject with an empty name shows the save dialog, which the script answers with the
        // file.
        ModalScript script;
        script.choose(file);
        // Empty when the save failed or the script's answers were not all used.
        return SaveProject(QString()) && script.done() ? file : QString();
    }

private slots:
    void init()
    {
        program = std::make_unique<TestProgram>();
        // With this cost, a project whose chapter 1 is switched on totals 600: 500 plus 20% VAT,
        // whatever the quantity.
        TestProgram::setChapterCost(1, 500);
    }

    void cleanup()
    {
        // Ends this test's program before init makes the next one.
        program.reset();
    }

    void newProjectTakesTheDefaultsAndTheDefaultParties()
    {
        QCOMPARE(MainForm->windowTitle(), kNewCaption);
        QVERIFY(CurrentProjectFile.isEmpty());
        QVERIFY(!ProjectModified);
        QVERIFY(!DM->CalcDisabled);
        QVERIFY(MainForm->Tab[0]->isChecked());
        QVERIFY(!MainForm->ReportProgress->isVisible());

        db::Query& p = DM->P;
        QCOMPARE(text(p, "Номер"), QStringLiteral("1"));
        QCOMPARE(text(p, "Номер договора"), QStringLiteral("1"));
        QCOMPARE(p.fieldByName(QStringLiteral("Дата")).asDate(), QDate::currentDate());
        QCOMPARE(p.fieldByName(QStringLiteral("Дата договора")).asDate(), QDate::currentDate());
        // Each listed field of the new project is copied from DM->DEFAULTS.
        for (const char* field : {"Письмо", "Действ коэфф инфляции", "Договорный коэфф", "Договорный коэфф вкл", "НДС",
                                  "П_Фирма"})
            QCOMPARE(text(p, field), text(DM->DEFAULTS, field));

        // The customer keeps the template's ID; the contractor takes the
        // default contractor's.
        db::Query& agent = USER_DATA->DEFAULT_AGENT;
        // The customer's ID stays the template's 0 while the default agent's is non-zero, so the
        // copy is compared from field 1 on.
        QCOMPARE(DM->PA.fieldByName(QStringLiteral("ID")).asInteger(), 0);
        QVERIFY(agent.fieldByName(QStringLiteral("ID")).asInteger() != 0);
        for (int i = 1; i < agent.fieldCount(); ++i)
            QCOMPARE(DM->PA.field(i).asString(), agent.field(i).asString());
        db::Query& firm = USER_DATA->DEFAULT_FIRM;
        // The contractor matches the default firm in every field, field 0 included.
        for (int i = 0; i < firm.fieldCount(); ++i)
            QCOMPARE(DM->FA.field(i).asString(), firm.field(i).asString());
        // Making a new project copies the template over the working copy and logs it as the last
        // line.
        QCOMPARE(MainForm->LogList->item(MainForm->LogList->count() - 1)->text(),
                 QStringLiteral("TEMP_DB: ") + paths().TemplateDatabaseFile + QStringLiteral(" -> ") + paths().TEMPDB);
    }

    void newCustomerWithoutFullNameTakesTheShortName()
    {
        // An empty full name in the default agent. The query is reopened so the program reads the
        // change.
        USER_DATA->CORE.execute(QStringLiteral("UPDATE [default agent] SET [Полное наименование] = ''"));
        USER_DATA->DEFAULT_AGENT.close();
        USER_DATA->DEFAULT_AGENT.open();
        QVERIFY(NewProject());
        QCOMPARE(text(DM->PA, "Полное наименование"), text(USER_DATA->DEFAULT_AGENT, "Наименование"));
    }

    void newProjectAsksToSaveUnsavedEditsAndAppliesTheChapterDefaults()
    {
        QList<int> applied;
        // Replaced by a recorder, so the test sees that each of the nine chapters gets its
        // defaults, in order.
        MainForm->LoadChapterDefaults = [&applied](int n) { applied << n; };
        editProject(5, QStringLiteral("Склад"));
        // Forces the unsaved state that makes the command ask first.
        ProjectModified = true;
        ModalScript script;
        // No drops the edits, so the new project's object is empty afterwards.
        script.press(QMessageBox::No);
        MainForm->N8->trigger();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Сохранить текущий файл?")});
        // Chapters 1 to 9, once each, after the question was answered.
        QCOMPARE(applied, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QCOMPARE(text(DM->P, "З_Объект"), QString());
        QVERIFY(!ProjectModified);
    }

    void saveAsWritesAByteCopyOfTheWorkingDatabase()
    {
        editProject(5, QStringLiteral("Склад"));
        const QString file = projects() + QStringLiteral("/Склад.kbp");
        ModalScript script;
        script.choose(file);
        // No name is given, so the dialog is shown. The script records its folder, proposed
        // selection and filters for the checks below.
        MainForm->N4->trigger();
        QVERIFY(script.done());
        // A new project proposes the default name in the projects folder.
        QCOMPARE(QDir(script.dialogFolder()).canonicalPath(), QDir(projects()).canonicalPath());
        QCOMPARE(QFileInfo(script.dialogSelection().value(0)).fileName(), QStringLiteral("Новый проект.kbp"));
        QCOMPARE(script.dialogFilters(), QStringList{QStringLiteral("Проекты KERBO (*.kbp)")});
        QCOMPARE(CurrentProjectFile, file);
        // The saved file equals the working copy byte for byte: saving copies the file.
        QCOMPARE(bytesOf(file), bytesOf(paths().TEMPDB));
        QCOMPARE(CurrentProjectFile, file);
        QCOMPARE(MainForm->windowTitle(), QStringLiteral("Kerbo : ") + file);
        QVERIFY(!ProjectModified);
        // The switches went into the file as the window shows them.
        QCOMPARE(DM->TCh.fieldByName(QStringLiteral("En1")).asBoolean(), true);
    }

    void plainSaveOfANewProjectAsksAndACancelKeepsNoName()
    {
        ModalScript script;
        // The cancel answers the save dialog that a file-less project needs.
        script.cancel();
        MainForm->N1->trigger();
        QVERIFY(script.done());
        QVERIFY(CurrentProjectFile.isEmpty());
        QCOMPARE(MainForm->windowTitle(), kNewCaption);
        // A cancelled dialog writes nothing, not even under the proposed name.
        QVERIFY(!QFile::exists(projects() + QStringLiteral("/Новый проект.kbp")));
        // So a second plain save asks again rather than writing the proposal.
        ModalScript again;
        again.cancel();
        MainForm->N1->trigger();
        QVERIFY(again.done());
    }

    void saveAsOverAnExistingFileAsksFirst()
    {
        const QString existing = projects() + QStringLiteral("/old.kbp");
        // An existing file whose bytes are known, so an overwrite shows.
        QFile::copy(paths().TemplateDatabaseFile, existing);
        const QByteArray before = bytesOf(existing);
        editProject(5, QStringLiteral("Склад"));
        {
            ModalScript script;
            // No to the overwrite question brings the dialog back, which the script cancels. The
            // file keeps its old bytes.
            script.choose(existing).press(QMessageBox::No).cancel();
            QVERIFY(!SaveProject(QString()));
            QVERIFY(script.done());
            QCOMPARE(bytesOf(existing), before);
        }
        ModalScript script;
        // Yes overwrites, and the file then holds the working copy.
        script.choose(existing).press(QMessageBox::Yes);
        QVERIFY(SaveProject(QString()));
        QVERIFY(script.done());
        QCOMPARE(bytesOf(existing), bytesOf(paths().TEMPDB));
    }

    void plainSaveWritesTheCurrentFileWithoutAsking()
    {
        const QString file = saveProjectAs(QStringLiteral("a.kbp"), 5, QStringLiteral("Склад"));
        QVERIFY(!file.isEmpty());
        editProject(7, QStringLiteral("Гараж"));
        // No script is set: with a current file name, no dialog or box is expected.
        ProjectModified = true;
        MainForm->N1->trigger();
        QVERIFY(!ProjectModified);
        QCOMPARE(bytesOf(file), bytesOf(paths().TEMPDB));
    }

    void toolbarSaveAsksWhenTheCurrentFileHasGone()
    {
        const QString file = saveProjectAs(QStringLiteral("a.kbp"), 5, QStringLiteral("Склад"));
        QFile::remove(file);
        ModalScript script;
        script.cancel();
        // The current file is gone, so the button shows the dialog again, proposing the old name.
        // The cancel leaves the file absent.
        MainForm->btn_SaveFile->click();
        QVERIFY(script.done());
        QCOMPARE(script.dialogSelection().value(0), file);
        QVERIFY(!QFile::exists(file));
        // The menu's save passes the name unchanged and writes it.
        MainForm->N1->trigger();
        QVERIFY(QFile::exists(file));
    }

    void openedProjectIsShownAndRecalculated()
    {
        const QString file = saveProjectAs(QStringLiteral("Склад.kbp"), 5, QStringLiteral("Склад"));
        // A new project zeroes the total and D14 of the first sheet, so the figures after opening
        // come from the opened file.
        QVERIFY(NewProject());
        QCOMPARE(MainForm->AllCost->value().toDouble(), 0.0);
        QCOMPARE(DM->XLSCalculator.sheet(0).number(QStringLiteral("D14")), 0.0);

        ModalScript script;
        script.choose(file);
        // The open dialog starts in the projects folder, and the script answers it with the saved
        // file.
        MainForm->N2->trigger();
        QVERIFY(script.done());
        QCOMPARE(QDir(script.dialogFolder()).canonicalPath(), QDir(projects()).canonicalPath());
        QCOMPARE(CurrentProjectFile, file);
        QCOMPARE(MainForm->windowTitle(), QStringLiteral("Kerbo : ") + file);
        QCOMPARE(text(DM->P, "З_Объект"), QStringLiteral("Склад"));
        QVERIFY(MainForm->ACheck[0]->isChecked());
        // The opened project's figures, not the previous project's.
        QCOMPARE(DM->XLSCalculator.sheet(0).number(QStringLiteral("D14")), 5.0);
        // The chapter's cost of 500 plus 20% VAT gives 600, both shown and stored. The quantity 5
        // appears only in D14.
        QCOMPARE(MainForm->AllCost->value().toDouble(), 600.0);
        QCOMPARE(StoredEstimate().EstimateTotal, Money::fromDouble(600));
        QVERIFY(!ProjectModified);
        QVERIFY(!DM->CalcDisabled);
        QVERIFY(MainForm->Tab[0]->isChecked());
        QVERIFY(!MainForm->ReportProgress->isVisible());
    }

    void anOpenedProjectShowsItsOwnCoefficientSwitch()
    {
        // Set before the save, so the file holds it on. A new project has it off, as the hidden
        // edit button shows.
        DM->P.fieldByName(QStringLiteral("Договорный коэфф вкл")).setAsBoolean(true);
        const QString file = saveProjectAs(QStringLiteral("a.kbp"), 5, QStringLiteral("Склад"));
        QVERIFY(NewProject());
        QVERIFY(!MainForm->DOGOVOR_KOEFF->editButtons()->isButtonVisible(0));
        QVERIFY(OpenProject(file));
        QVERIFY(MainForm->DOGOVOR_KOEFF_Check->isChecked());
        // Opening shows the file's switch and the edit button that goes with it.
        QVERIFY(MainForm->DOGOVOR_KOEFF->editButtons()->isButtonVisible(0));
    }

    void aReadOnlyProjectIsEditedInAWritableWorkingCopy()
    {
        const QString file = saveProjectAs(QStringLiteral("a.kbp"), 5, QStringLiteral("Склад"));
        // Read-only for everyone, yet the working copy made from it must be writable.
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // A journal left by an earlier run is not played into the project.
        program->dir().write(QStringLiteral("DB/tmp/tmpbase.mdb-journal"), "stale");
        QVERIFY(OpenProject(file));
        // The working copy has owner write, whatever the project file's permissions.
        QVERIFY(QFile::permissions(paths().TEMPDB) & QFileDevice::WriteOwner);
        // The stale journal was removed, not played into the opened copy.
        QVERIFY(!QFile::exists(paths().TEMPDB + QStringLiteral("-journal")));
        DM->P.fieldByName(QStringLiteral("З_Объект")).setAsString(QStringLiteral("Гараж"));
        DM->P.post();
        QCOMPARE(text(DM->P, "З_Объект"), QStringLiteral("Гараж"));
    }

    void aProjectInWalModeLeavesNothingBesideItAndSavesEveryEdit()
    {
        const QString file = saveProjectAs(QStringLiteral("wal.kbp"), 5, QStringLiteral("Склад"));
        {
            // The saved file is switched to write-ahead logging through a connection of its own,
            // inside this block, before the program opens it.
            db::Connection wal(QStringLiteral("WAL"));
            wal.setConnectionString(db::Connection::connectionString(QStringLiteral("file:%s?mode=rw"), file));
            db::Statement(wal.handle(), QStringLiteral("PRAGMA journal_mode=WAL")).run();
        }
        QVERIFY(QFile::exists(file));
        // The folder listing before opening. Opening and saving must add no -wal or -shm files
        // beside the project.
        const QStringList before = QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files);
        QVERIFY(NewProject());
        QVERIFY(OpenProject(file));
        QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), before);
        QCOMPARE(text(DM->P, "З_Объект"), QStringLiteral("Склад"));

        // The working copy keeps every change in its one file, so a save
        // (a copy of that file) carries them.
        DM->P.fieldByName(QStringLiteral("З_Объект")).setAsString(QStringLiteral("Гараж"));
        DM->P.post();
        // Saving over the same file in WAL mode still leaves the folder as it was.
        QVERIFY(SaveProject(file));
        QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), before);
        QVERIFY(NewProject());
        // Reopening shows the edit was in the saved file, not left in a log.
        QVERIFY(OpenProject(file));
        QCOMPARE(text(DM->P, "З_Объект"), QStringLiteral("Гараж"));
    }

    void openAsksToSaveUnsavedEditsAndACancelChangesNothing()
    {
        editProject(5, QStringLiteral("Склад"));
        ProjectModified = true;
        const Shown before = Shown::now();
        ModalScript script;
        // No to the save question, then cancel the open dialog.
        script.press(QMessageBox::No).cancel();
        MainForm->btn_OpenFile->click();
        QVERIFY(script.done());
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Сохранить текущий файл?")});
        QVERIFY(Shown::now() == before);
        QVERIFY(!DM->CalcDisabled);
        // The WORK connection is still open after the cancelled command.
        QVERIFY(DM->WORK.isConnected());
    }

    void aFileThatIsNotAProjectIsRefusedAndTheProjectStaysOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // SQLite's header and garbage. The explicit length 40 keeps the NUL inside the array.
        QTest::newRow("damaged") << "damaged.kbp" << QByteArray("SQLite format 3\0garbage garbage garbage", 40);
        QTest::newRow("text") << "notes.kbp" << QByteArray("Заметки о проекте\n");
        QTest::newRow("empty") << "empty.kbp" << QByteArray();
        // A real database of another kind, whose tables are not a project's.
        QTest::newRow("another database") << "agents.kbp" << bytesOf(QStringLiteral(KERBO_PROGRAM_DIR "/DB/agents.mdb"));
    }

    void aFileThatIsNotAProjectIsRefusedAndTheProjectStaysOpen()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        // write returns the new file's path.
        const QString file = program->dir().write(name, bytes);
        editProject(5, QStringLiteral("Склад"));
        const Shown before = Shown::now();
        ModalScript script;
        script.press(QMessageBox::Ok);
        QVERIFY(!OpenProject(file));
        QVERIFY(script.done());
        // In the user's words, without SQLite's own.
        QCOMPARE(script.texts().value(0),
                 QStringLiteral("Файл «%1» не является файлом проекта KERBO или повреждён.").arg(file));
        // Nothing shown changed, and the working copy kept its bytes.
        QVERIFY(Shown::now() == before);
        QVERIFY(!DM->CalcDisabled);
        // Still usable.
        QVERIFY(DM->WORK.isConnected());
        // An edit after the refusal still posts, so the working database was not closed by the
        // failed open.
        DM->P.fieldByName(QStringLiteral("З_Адрес")).setAsString(QStringLiteral("ул. Лесная, 3"));
        DM->P.post();
        QCOMPARE(text(DM->P, "З_Объект"), QStringLiteral("Склад"));
    }

    void aSaveToAFullOrReadOnlyDiskSaysSo_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("cause");
        QTest::newRow("full") << false << "на диске нет свободного места";
        QTest::newRow("read-only") << true << "файл или диск доступен только для чтения";
    }

    void aSaveToAFullOrReadOnlyDiskSaysSo()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, cause);
        // A small disk mounted for the test. Without it, the test is skipped with the reason.
        const SmallDisk disk;
        if (!disk.mounted())
            QSKIP(qPrintable(disk.whyNot()));
        // An earlier a.kbp holding the single byte x, which the failed save must leave.
        const QString earlier = program->dir().write(QStringLiteral("disk/earlier"), "x");
        QVERIFY(QFile::copy(earlier, disk.file(QStringLiteral("a.kbp"))));
        // Fills the disk or makes it read-only. The comma form gives true after fill.
        QVERIFY(readOnly ? disk.makeReadOnly() : (disk.fill(), true));
        // The project is first saved in the projects folder, so the failed save has a current file
        // and state to keep.
        QVERIFY(!saveProjectAs(QStringLiteral("a.kbp"), 5, QStringLiteral("Склад")).isEmpty());
        editProject(7, QStringLiteral("Гараж"));
        ProjectModified = true;
        const Shown before = Shown::now();
        const QString file = disk.file(QStringLiteral("a.kbp"));
        ModalScript script;
        script.press(QMessageBox::Ok);
        QVERIFY(!SaveProject(file));
        QVERIFY(script.done());
        // The message names the file and, in the user's words, the cause from the row.
        QCOMPARE(script.texts().value(0), QStringLiteral("Невозможно сохранить проект в файл «%1»: %2").arg(file, cause));
        QVERIFY(Shown::now() == before);
        // The earlier file is intact: a failed save writes no partial file over it.
        QCOMPARE(bytesOf(file), QByteArray("x"));
    }

    void aProjectTheUserMayNotReadIsToldSo()
    {
        TempDir folder;
        // Others may enter the scratch folder, so the other user reaches the file and is stopped
        // only by the file's own permissions.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::permissions(folder.path()) | QFileDevice::ExeOther));
        const QString file = folder.write(QStringLiteral("closed.kbp"), bytesOf(paths().TemplateDatabaseFile));
        // The file loses all permissions after its bytes are written.
        QVERIFY(QFile::setPermissions(file, QFileDevice::Permissions()));
        editProject(5, QStringLiteral("Склад"));
        // Not modified, so no save question comes before the error box.
        ProjectModified = false;
        const Shown before = Shown::now();
        ModalScript script;
        script.press(QMessageBox::Ok);
        {
            const AsNobody nobody;
            // If the file can still be read under the identity the test runs as, the refusal
            // cannot be shown, so the test is skipped.
            if (QFile(file).open(QIODevice::ReadOnly))
                QSKIP("this user reads every file");
            QVERIFY(!OpenProject(file));
        }
        QVERIFY(script.done());
        QCOMPARE(script.texts().value(0),
                 QStringLiteral("Невозможно открыть файл «%1»: нет доступа (недостаточно прав на файл или его папку)")
                     .arg(file));
        QVERIFY(Shown::now() == before);
    }

    void aProjectInAFolderClosedToTheUserIsToldSo_data()
    {
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("dropped") << false;
        QTest::newRow("handed over") << true;
    }

    // Not "not found": the file is there, its folder is closed to the user.
    void aProjectInAFolderClosedToTheUserIsToldSo()
    {
        QFETCH(bool, handedOver);
        TempDir outer;
        // Others may enter the outer folder, so only the inner folder blocks them.
        QVERIFY(QFile::setPermissions(outer.path(), QFile::permissions(outer.path()) | QFileDevice::ExeOther));
        const QString closed = outer.file(QStringLiteral("closed"));
        const QString file = outer.write(QStringLiteral("closed/Склад.kbp"), bytesOf(paths().TemplateDatabaseFile));
        // The inner folder loses all permissions after the file is written into it.
        QVERIFY(QFile::setPermissions(closed, QFileDevice::Permissions()));
        editProject(5, QStringLiteral("Склад"));
        ProjectModified = false;
        const Shown before = Shown::now();
        ModalScript script;
        script.press(QMessageBox::Ok);
        // The running copy takes a later copy's request once it serves, here
        // as the user who may not enter the folder.
        const QString name = QStringLiteral("KerboTest-") + QUuid::createUuid().toString(QUuid::Id128);
        shell::SingleInstance first(name);
        // This process serves the requests from a later copy.
        QVERIFY(first.tryBecomeFirst());
        std::future<shell::SingleInstance::HandOver> answer;
        if (handedOver) {
            QString passed;
            {
                const AsNobody nobody;
                // Run under the other ids too: the name of a file that cannot be reached is still
                // passed as given.
                passed = ProjectToPass({file});
            }
            QCOMPARE(passed, file);
            // The hand-over waits for an answer that ServeLaterCopies gives on this thread, so it
            // runs on another thread, with a 20-second deadline.
            answer = std::async(std::launch::async, [&first, passed] {
                return shell::SingleInstance::handOverTo(first.socketPath(), passed, QDeadlineTimer(20000));
            });
            // Waits until the request is queued before it is served under the other ids.
            QTRY_COMPARE(first.waitingRequests(), 1);
        }
        {
            const AsNobody nobody;
            // If the file is visible under the current identity, the folder is not closed to it
            // and the test is skipped.
            if (shell::KindOf(file) != shell::FileKind::Missing)
                QSKIP("this user enters every folder");
            if (handedOver)
                ServeLaterCopies(first);
            else
                dropOnTheWindow(file);
            QTRY_VERIFY(script.done());
        }
        if (handedOver)
            QCOMPARE(answer.get(), shell::SingleInstance::HandOver::Taken);
        QCOMPARE(script.texts().value(0),
                 QStringLiteral("Невозможно открыть файл «%1»: нет доступа к его папке «%2».").arg(file, closed));
        QVERIFY(Shown::now() == before);
        // Gives the owner back its rights, so the scratch folder can be removed.
        QVERIFY(QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    // A NUL byte in a damaged value does not cut the message short.
    void aDamagedValueIsQuotedWhole()
    {
        // FieldVal2 becomes the text 1, NUL, 5.
        const QString file = damagedProject(program->file(QStringLiteral("nul.kbp")),
                                            QStringLiteral("UPDATE FieldVal SET FieldVal2='1'||char(0)||'5'"));
        QVERIFY(!file.isEmpty());
        ModalScript script;
        script.press(QMessageBox::Ok);
        QVERIFY(!OpenProject(file));
        QVERIFY(script.done());
        // The NUL appears as U+2400, the visible symbol for null, followed by 5 and the field
        // name.
        QCOMPARE(script.texts().value(0),
                 QStringLiteral("Файл «%1» не является файлом проекта KERBO или повреждён: недопустимое значение "
                                "«1\u24005» в поле «FieldVal2».")
                     .arg(file));
    }

    void aFailedSaveKeepsTheEarlierFileAndTheState_data()
    {
        QTest::addColumn<QString>("target");
        // A file used as a folder, a missing folder, and a path under /proc, where no file can be
        // created.
        QTest::newRow("folder is a file") << "plain.txt/a.kbp";
        QTest::newRow("no such folder") << "missing/a.kbp";
        QTest::newRow("proc") << "/proc/kerbo-test.kbp";
    }

    void aFailedSaveKeepsTheEarlierFileAndTheState()
    {
        QFETCH(QString, target);
        // plain.txt serves the first row; the other rows ignore it.
        program->dir().write(QStringLiteral("plain.txt"), "text");
        // Absolute targets are used as given; the others go below the program folder.
        const QString file = target.startsWith(u'/') ? target : program->file(target);
        QVERIFY(!saveProjectAs(QStringLiteral("a.kbp"), 5, QStringLiteral("Склад")).isEmpty());
        editProject(7, QStringLiteral("Гараж"));
        ProjectModified = true;
        const Shown before = Shown::now();
        ModalScript script;
        script.press(QMessageBox::Ok);
        QVERIFY(!SaveProject(file));
        QVERIFY(script.done());
        // Only the start of the message is fixed, since the cause differs by target.
        QVERIFY2(script.texts().value(0).startsWith(QStringLiteral("Невозможно сохранить проект в файл «") + file),
                 qPrintable(script.texts().value(0)));
        QVERIFY(Shown::now() == before);
        // No file of any size is left at the target.
        QVERIFY(!QFile::exists(file));
    }

    void aSaveThatCannotCompleteLeavesTheEarlierFile()
    {
        const QString file = saveProjectAs(QStringLiteral("a.kbp"), 5, QStringLiteral("Склад"));
        const QByteArray earlier = bytesOf(file);
        editProject(7, QStringLiteral("Гараж"));
        ProjectModified = true;
        // The working copy cannot be read: the copy cannot be made.
        QFile::remove(paths().TEMPDB);
        ModalScript script;
        script.press(QMessageBox::Ok);
        QVERIFY(!SaveProject(file));
        QVERIFY(script.done());
        QCOMPARE(bytesOf(file), earlier);
        // Only a.kbp in the projects folder: the failed copy left no temporary file.
        QCOMPARE(QDir(projects()).entryList(QDir::Files), QStringList{QStringLiteral("a.kbp")});
        // Still marked as modified, since nothing was saved.
        QVERIFY(ProjectModified);
    }

    void droppedFiles_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("opened");
        // Only the first of two projects opens. An upper-case extension, a list starting with
        // another kind, or an empty list opens nothing.
        QTest::newRow("first of two") << QStringList{"b.kbp", "a.kbp"} << "b.kbp";
        QTest::newRow("capitals") << QStringList{"C.KBP"} << "";
        QTest::newRow("other kind") << QStringList{"a.txt", "b.kbp"} << "";
        QTest::newRow("none") << QStringList{} << "";
    }

    void droppedFiles()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, opened);
        QStringList files;
        for (const QString& name : names) {
            files << projects() + u'/' + name;
            // Each dropped file is a copy of the template, so any of them would open if chosen.
            QFile::copy(paths().TemplateDatabaseFile, files.last());
        }
        editProject(5, QStringLiteral("Склад"));
        // Not modified, so a drop opens without asking.
        ProjectModified = false;
        // WMDropFiles is given the list directly, bypassing the drag events.
        MainForm->WMDropFiles(files);
        QCOMPARE(CurrentProjectFile, opened.isEmpty() ? QString() : projects() + u'/' + opened);
    }

    void aDropFromTheDesktopAsksToSaveUnsavedEdits()
    {
        const QString file = saveProjectAs(QStringLiteral("a.kbp"), 5, QStringLiteral("Склад"));
        QVERIFY(NewProject());
        editProject(7, QStringLiteral("Гараж"));
        ProjectModified = true;
        ModalScript script;
        script.press(QMessageBox::No);
        // This drop goes through the window's drag and drop events, and still asks before
        // replacing the edits.
        dropOnTheWindow(file);
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Сохранить текущий файл?")});
        QCOMPARE(CurrentProjectFile, file);
        QCOMPARE(text(DM->P, "З_Объект"), QStringLiteral("Склад"));
    }

    void aPipeNamedAsAProjectIsRefusedAtOnceAndNeverOpened_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("open dialog") << "open dialog";
        QTest::newRow("dropped") << "dropped";
        QTest::newRow("handed over") << "handed over";
    }

    // Opening a pipe for reading would wait until someone writes into it.
    void aPipeNamedAsAProjectIsRefusedAtOnceAndNeverOpened()
    {
        QFETCH(QString, way);
        // A FIFO under the project's name. The test later asks whether anyone opened it for
        // reading.
        const NamedPipe pipe(projects() + QStringLiteral("/x.kbp"));
        editProject(1000, QStringLiteral("Склад"));
        ProjectModified = false;
        // The stored total is kept, to show that nothing was recalculated from the refused name.
        const Money total = StoredEstimate().EstimateTotal;
        const Shown before = Shown::now();
        ModalScript script;
        if (way == QStringLiteral("open dialog")) {
            // The dialog answers with the pipe, and OK dismisses the refusal.
            script.choose(pipe.fileName()).press(QMessageBox::Ok);
            MainForm->btn_OpenFile->click();
        } else if (way == QStringLiteral("dropped")) {
            script.press(QMessageBox::Ok);
            dropOnTheWindow(pipe.fileName());
        } else {
            script.press(QMessageBox::Ok);
            const QString name = QStringLiteral("KerboTest-") + QUuid::createUuid().toString(QUuid::Id128);
            shell::SingleInstance first(name);
            QVERIFY(first.tryBecomeFirst());
            ServeLaterCopies(first);
            // The name is accepted for passing without the pipe being opened.
            const QString passed = ProjectToPass({pipe.fileName()});
            QCOMPARE(passed, pipe.fileName());
            // A second instance of the same name cannot become first, so it hands the name over as
            // a later copy does.
            shell::SingleInstance second(name);
            QVERIFY(!second.tryBecomeFirst());
            QCOMPARE(testing_support::handOverAsLaterCopy(second.socketPath(), passed),
                     shell::SingleInstance::HandOver::Taken);
            QTRY_VERIFY(script.done());
        }
        QVERIFY(script.done());
        QVERIFY2(refusedAsDamaged(script.texts().value(0), pipe.fileName()), qPrintable(script.texts().value(0)));
        // The refusal came from looking at the file, never from reading it, which would block.
        QVERIFY(!pipe.openedForReading());
        QVERIFY(Shown::now() == before);
        QCOMPARE(StoredEstimate().EstimateTotal, total);
        QCOMPARE(text(DM->P, "З_Объект"), QStringLiteral("Склад"));
        QVERIFY(!DM->CalcDisabled);
    }

    // "Сохранить текущий файл?" answered Yes with a save that did not happen,
    // or not answered at all: the command stops and the work stays.
    void aSaveAskedForAndNotDoneStopsTheCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer");
        // Four commands by four answers: sixteen rows.
        for (const char* command : {"new", "open", "drop", "close"})
            for (const char* answer : {"cancelled save", "failed save", "escape", "box closed"})
                QTest::addRow("%s, %s", command, answer) << command << answer;
    }

    void aSaveAskedForAndNotDoneStopsTheCommand()
    {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        // A second project, used by the drop rows.
        const QString other = saveProjectAs(QStringLiteral("other.kbp"), 3, QStringLiteral("Гараж"));
        QVERIFY(NewProject());
        // Shown, so that a refused close can be seen to leave it visible.
        MainForm->show();
        editProject(1000, QStringLiteral("Склад"));
        ProjectModified = true;
        const Money total = StoredEstimate().EstimateTotal;
        QVERIFY(total > Money());
        const Shown before = Shown::now();

        ModalScript script;
        // /proc refuses new files, so a save chosen there fails.
        const QString unwritable = QStringLiteral("/proc/kerbo-test.kbp");
        if (answer == QStringLiteral("cancelled save"))
            script.press(QMessageBox::Yes).cancel();
        else if (answer == QStringLiteral("failed save"))
            script.press(QMessageBox::Yes).choose(unwritable).press(QMessageBox::Ok);
        // Boxes dismissed by Escape or by closing are handled outside the script's answers, so
        // their texts are gathered here.
        QStringList asked; // the questions left unanswered
        // Only message boxes are recorded; a file dialog dismissed the same way adds no text.
        const auto questionText = [&asked](QWidget* box) {
            if (auto* question = qobject_cast<QMessageBox*>(box))
                asked << question->text();
        };
        if (answer == QStringLiteral("escape"))
            script.handle([&questionText](QWidget* box) {
                questionText(box);
                QTest::keyClick(box, Qt::Key_Escape);
            });
        else if (answer == QStringLiteral("box closed"))
            script.handle([&questionText](QWidget* box) {
                questionText(box);
                box->close();
            });

        if (command == QStringLiteral("new"))
            MainForm->N8Click();
        else if (command == QStringLiteral("open"))
            MainForm->btn_OpenFile->click();
        else if (command == QStringLiteral("drop"))
            MainForm->WMDropFiles({other});
        else
            QVERIFY(!MainForm->close());

        QVERIFY(script.done());
        // The script's texts go first, then those of the boxes it did not answer.
        asked = script.texts() + asked;
        QCOMPARE(asked.value(0), QStringLiteral("Сохранить текущий файл?"));
        // The failed save adds its error box; otherwise only the save question is seen.
        QCOMPARE(asked.size(), answer == QStringLiteral("failed save") ? 2 : 1); // no further question
        QVERIFY(!QFile::exists(unwritable));
        QCOMPARE(CurrentProjectFile, before.file);
        // Still the new project's caption, since NewProject ran before the edits.
        QCOMPARE(MainForm->windowTitle(), kNewCaption);
        QVERIFY(ProjectModified);
        QVERIFY(MainForm->isVisible());
        // The edit is still in the working database, unsaved and unreplaced.
        QCOMPARE(DM->FieldVal.fieldByName(QStringLiteral("FieldVal1")).asFloat(), 1000.0);
        QCOMPARE(text(DM->P, "З_Объект"), QStringLiteral("Склад"));
        QCOMPARE(StoredEstimate().EstimateTotal, total);
        QVERIFY(!DM->CalcDisabled);
    }

    void anOpenedProjectShowsItsOwnVatRate()
    {
        // Here damagedProject only sets a VAT of 18, a value the loader accepts.
        const QString file = damagedProject(program->file(QStringLiteral("vat18.kbp")), QStringLiteral("UPDATE [проект] SET [НДС]=18"));
        QCOMPARE(MainForm->NDSEdit->text(), QStringLiteral("20%"));
        // A new project offers the rates 0 and 20.
        QCOMPARE(MainForm->NDSEdit->keys(), (QStringList{"0", "20"}));
        QVERIFY(OpenProject(file));
        // After opening, the field shows the file's own 18%, not the nearest offered rate.
        QCOMPARE(MainForm->NDSEdit->text(), QStringLiteral("18%"));
        QCOMPARE(DM->P.fieldByName(QStringLiteral("НДС")).asFloat(), 18.0);
    }

    void aProjectWithDamagedContentsIsRefusedUntouched_data() { addDamagedProjectRows(); }

    void aProjectWithDamagedContentsIsRefusedUntouched()
    {
        QFETCH(QString, sql);
        const QString file = damagedProject(program->file(QStringLiteral("damaged.kbp")), sql);
        QVERIFY(!file.isEmpty());
        editProject(1000, QStringLiteral("Склад"));
        const Money total = StoredEstimate().EstimateTotal;
        QVERIFY(total > Money());
        const Shown before = Shown::now();
        ModalScript script;
        // No to the save question, the damaged file in the dialog, then OK to the refusal, so the
        // refusal is the second text.
        script.press(QMessageBox::No).choose(file).press(QMessageBox::Ok);
        // Set after the snapshot, so the save question is asked; the comparisons below leave the
        // flag out.
        ProjectModified = true;
        MainForm->btn_OpenFile->click();
        QVERIFY(script.done());
        QVERIFY2(refusedAsDamaged(script.texts().value(1), file), qPrintable(script.texts().value(1)));
        QCOMPARE(CurrentProjectFile, before.file);
        QCOMPARE(MainForm->windowTitle(), before.caption);
        // The damaged file never reached the working copy.
        QCOMPARE(bytesOf(paths().TEMPDB), before.workingCopy);
        QCOMPARE(StoredEstimate().EstimateTotal, total);
        QCOMPARE(text(DM->P, "З_Объект"), QStringLiteral("Склад"));
        QVERIFY(!DM->CalcDisabled);
    }

    void aNewProjectThatCannotBeMadeLeavesTheOpenProject()
    {
        const QString file = saveProjectAs(QStringLiteral("a.kbp"), 5, QStringLiteral("Склад"));
        const Shown before = Shown::now();
        // Without the template no new project can be made, and the open one has to stay.
        QFile::remove(paths().TemplateDatabaseFile);
        ModalScript script;
        script.press(QMessageBox::Ok);
        QVERIFY(!NewProject());
        QVERIFY(script.texts().value(0).startsWith(QStringLiteral("Невозможно создать новый проект.")));
        QVERIFY(Shown::now() == before);
        QVERIFY(DM->WORK.isConnected());
        QCOMPARE(text(DM->P, "З_Объект"), QStringLiteral("Склад"));
        QCOMPARE(CurrentProjectFile, file);
    }
};

// Start-ups with a template or a project prepared in the program folder.
class ProjectStartTest : public QObject {
    Q_OBJECT

private slots:
    void startsWithTheProjectNamedByTheFirstArgument()
    {
        TempDir elsewhere;
        const QString file = elsewhere.write(QStringLiteral("Склад.kbp"), bytesOf(QStringLiteral(KERBO_PROGRAM_DIR "/DB/dummy.mdb")));
        // Only the first argument opens; the second is ignored.
        TestProgram program({file, QStringLiteral("ignored")});
        QCOMPARE(CurrentProjectFile, file);
        QCOMPARE(MainForm->windowTitle(), QStringLiteral("Kerbo : ") + file);
        QVERIFY(DM->WORK.isConnected());
    }

    void aFirstArgumentThatIsNoFileStartsANewProjectSilently()
    {
        TempDir elsewhere;
        TestProgram program({elsewhere.file(QStringLiteral("nothing.kbp"))});
        QCOMPARE(MainForm->windowTitle(), kNewCaption);
        // A folder given as the argument, like a missing file, starts a new project without any
        // box.
        TestProgram folder({elsewhere.path()});
        QCOMPARE(MainForm->windowTitle(), kNewCaption);
    }

    void aDamagedProjectOnTheCommandLineIsReportedAndANewProjectStands()
    {
        TempDir elsewhere;
        const QString file = elsewhere.write(QStringLiteral("bad.kbp"), "not a database");
        ModalScript script;
        // Set before start-up, because the box appears while the program starts.
        script.press(QMessageBox::Ok);
        TestProgram program({file});
        QVERIFY(script.done());
        QVERIFY(script.texts().value(0).contains(file));
        QCOMPARE(MainForm->windowTitle(), kNewCaption);
        QVERIFY(CurrentProjectFile.isEmpty());
    }

    void aPipeOnTheCommandLineIsRefusedAtOnceAndANewProjectStands()
    {
        TempDir elsewhere;
        const NamedPipe pipe(elsewhere.file(QStringLiteral("x.kbp")));
        // Answers the start-up box with OK and keeps its text and caption.
        testing_support::ModalAnswer told(QMessageBox::Ok);
        TestProgram program({pipe.fileName()});
        QVERIFY(told.seen());
        QVERIFY2(refusedAsDamaged(told.text(), pipe.fileName()), qPrintable(told.text()));
        QVERIFY(!pipe.openedForReading());
        QCOMPARE(MainForm->windowTitle(), kNewCaption);
        QVERIFY(CurrentProjectFile.isEmpty());
    }

    void aProjectWithDamagedContentsOnTheCommandLine_data() { addDamagedProjectRows(); }

    // Told with the file's name as a damaged file is; a new project stands in.
    void aProjectWithDamagedContentsOnTheCommandLine()
    {
        QFETCH(QString, sql);
        TempDir elsewhere;
        const QString file = damagedProject(elsewhere.file(QStringLiteral("damaged.kbp")), sql);
        QVERIFY(!file.isEmpty());
        testing_support::ModalAnswer told(QMessageBox::Ok);
        TestProgram program({file});
        QVERIFY(told.seen());
        QVERIFY2(refusedAsDamaged(told.text(), file), qPrintable(told.text()));
        // The box carries the program's name as its caption.
        QCOMPARE(told.caption(), QStringLiteral("Kerbo"));
        QCOMPARE(MainForm->windowTitle(), kNewCaption);
        QVERIFY(CurrentProjectFile.isEmpty());
        // The project standing in has the default 20% VAT, not the damaged value.
        QCOMPARE(DM->P.fieldByName(QStringLiteral("НДС")).asFloat(), 20.0);
    }

    // The working copy on a disk that then fills up: opening another
    // project, and an edit, say that the disk is full.
    void aFullWorkingCopyDiskIsToldWhenOpeningAndEditing()
    {
        const SmallDisk disk;
        if (!disk.mounted())
            QSKIP(qPrintable(disk.whyNot()));
        TempDir elsewhere;
        const QString other = elsewhere.write(QStringLiteral("Склад.kbp"), bytesOf(QStringLiteral(KERBO_PROGRAM_DIR "/DB/dummy.mdb")));
        // The hook writes config.ini before start-up, so the temporary folder and the working copy
        // lie on the small disk.
        TestProgram program({}, [&disk](const TempDir& dir) {
            dir.write(QStringLiteral("config.ini"),
                      QStringLiteral("[PATHS]\nTEMPPath=%1/\nTEMPDB=%1/tmpbase.mdb\n").arg(disk.path()).toUtf8());
        });
        QCOMPARE(paths().TEMPDB, disk.file(QStringLiteral("tmpbase.mdb")));
        QVERIFY(DM->P.isActive());
        disk.fill();
        {
            ModalScript script;
            script.press(QMessageBox::Ok);
            QVERIFY(!OpenProject(other));
            QVERIFY(script.done());
            // The copy into the full working-copy disk is named with both files and the cause.
            QCOMPARE(script.texts().value(0),
                     QStringLiteral("Невозможно скопировать файл «%1» в рабочую копию проекта «%2»: на диске нет "
                                    "свободного места")
                         .arg(other, paths().TEMPDB));
            QCOMPARE(MainForm->windowTitle(), kNewCaption);
        }
        // An edit that cannot be stored reaches the program's error box.
        testing_support::ModalAnswer told(QMessageBox::Ok);
        // The edit runs from the event loop, so QTRY_VERIFY can wait while the error box it raises
        // is answered.
        QTimer::singleShot(0, [] {
            // 3000 characters need new space on the full disk.
            DM->P.fieldByName(QStringLiteral("З_Объект")).setAsString(QString(3000, u'Ж'));
            DM->P.post();
        });
        QTRY_VERIFY(told.seen());
        QCOMPARE(told.text(),
                 QStringLiteral("Ошибка базы данных «%1»: на диске нет свободного места").arg(paths().TEMPDB));
        QCOMPARE(told.caption(), QStringLiteral("Kerbo"));
        // Drops the edit that could not be stored.
        DM->P.cancel();
    }

    // A full disk under the working copy: an edit that cannot be stored is
    // told once and given back, and the estimator goes on: saves the project
    // elsewhere on that full disk, frees space and edits again. The project
    // saved before stays as it was.
    void aFullWorkingCopyDiskTellsOnceAndLeavesTheWindowUsable()
    {
        const SmallDisk disk;
        if (!disk.mounted())
            QSKIP(qPrintable(disk.whyNot()));
        TempDir elsewhere;
        TestProgram program({}, [&disk](const TempDir& dir) {
            dir.write(QStringLiteral("config.ini"),
                      QStringLiteral("[PATHS]\nTEMPPath=%1/\nTEMPDB=%1/tmpbase.mdb\n").arg(disk.path()).toUtf8());
        });
        TestProgram::setChapterCost(1, 500);
        MainForm->show();
        // The window has to be active for the typing below to reach the field.
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        editProject(5, QStringLiteral("Склад"));
        const QString saved = elsewhere.file(QStringLiteral("a.kbp"));
        {
            ModalScript script;
            script.choose(saved);
            // Saved before the disk fills, as the earlier file that must stay as it was.
            QVERIFY(SaveProject(QString()));
            QVERIFY(script.done());
        }
        const QByteArray savedBytes = bytesOf(saved);
        disk.fill();
        MainForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));

        // The first tab's field, edited by keys as the estimator would.
        auto* area = qobject_cast<widgets::DBNumberEdit*>(MainForm->TabField[0]);
        // Selects the text, types 500 and tabs out; leaving the field is what posts the value.
        const auto typeArea = [area] {
            area->setFocus(Qt::TabFocusReason);
            area->lineEdit()->selectAll();
            QTest::keyClicks(area->lineEdit(), QStringLiteral("500"));
            QTest::keyClick(area->lineEdit(), Qt::Key_Tab);
        };
        testing_support::MessageBoxWatch boxes;
        typeArea();
        QTRY_COMPARE(boxes.texts().size(), 1);
        QTest::qWait(200); // the focus coming back as the box closes tells nothing more
        QCOMPARE(boxes.texts(),
                 QStringList{QStringLiteral("Ошибка базы данных «%1»: на диске нет свободного места").arg(paths().TEMPDB)});
        // The failed post was given back: the table is browsing and the field shows 5 again.
        QCOMPARE(DM->FieldVal.state(), db::State::Browse);
        QCOMPARE(area->value().toDouble(), 5.0);
        QCOMPARE(StoredEstimate().EstimateTotal, Money::fromCount(6000000)); // 500 and VAT

        const QString other = elsewhere.file(QStringLiteral("b.kbp"));
        // A save still succeeds while the working-copy disk is full, and copies the working copy
        // as it stands.
        QVERIFY(SaveProject(other));
        QCOMPARE(bytesOf(other), bytesOf(paths().TEMPDB));
        QCOMPARE(bytesOf(saved), savedBytes);

        // Removing the disk's filler file frees the space.
        QVERIFY(QFile::remove(disk.file(QStringLiteral("filler"))));
        MainForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        typeArea();
        // The same keys now store 500.
        QCOMPARE(DM->FieldVal.fieldByName(QStringLiteral("FieldVal1")).asFloat(), 500.0);
        QCOMPARE(StoredEstimate().EstimateTotal, Money::fromCount(6000000)); // a fixed cost in this workbook
        // Still only the one box from the full disk.
        QCOMPARE(boxes.texts().size(), 1);
        QCOMPARE(bytesOf(saved), savedBytes);
    }

    void aMissingTemplateIsReportedAndNoProjectIsShownAsUsable()
    {
        ModalScript script;
        script.press(QMessageBox::Ok);
        // The hook copies the template into the projects folder as a.kbp and removes it, so
        // start-up cannot make a new project but a.kbp can still be opened.
        TestProgram program({}, [](const TempDir& dir) {
            dir.write(QStringLiteral("Проекты/a.kbp"), bytesOf(dir.file(QStringLiteral("DB/dummy.mdb"))));
            QFile::remove(dir.file(QStringLiteral("DB/dummy.mdb")));
        });
        QVERIFY(script.done());
        QVERIFY2(script.texts().value(0).startsWith(QStringLiteral("Невозможно создать новый проект.")),
                 qPrintable(script.texts().value(0)));
        // A caption without any project part, and neither the WORK connection nor DM->P active.
        QCOMPARE(MainForm->windowTitle(), QStringLiteral("Kerbo"));
        QVERIFY(!DM->WORK.isConnected());
        QVERIFY(!DM->P.isActive());
        MainForm->RecalcTabs(0, true); // nothing to calculate, nothing fails
        {
            ModalScript save;
            save.press(QMessageBox::Ok);
            // A save with no project refuses with a box.
            QVERIFY(!SaveProject(program.file(QStringLiteral("x.kbp"))));
            QVERIFY(save.done());
        }
        // A project can still be opened.
        QVERIFY(OpenProject(program.file(QStringLiteral("Проекты/a.kbp"))));
        QVERIFY(DM->P.isActive());
    }

    // Nothing to report on: the document commands say so in the program's
    // own words, before they ask for anything.
    void withNoProjectOpenTheDocumentCommandsSaySo()
    {
        ModalScript start;
        start.press(QMessageBox::Ok);
        // Without the template, start-up leaves no project open.
        TestProgram program({}, [](const TempDir& dir) { QFile::remove(dir.file(QStringLiteral("DB/dummy.mdb"))); });
        QVERIFY(start.done());
        QVERIFY(!DM->P.isActive());
        // Each report command must show only the no-project text.
        for (QPushButton* command : {MainForm->BTN_Report, MainForm->bsSkinSpeedButton1}) {
            ModalScript script;
            script.press(QMessageBox::Ok);
            command->click();
            QVERIFY(script.done());
            QCOMPARE(script.texts(), QStringList{documents::kNoProjectToReportOn});
        }
        // Neither command wrote a spreadsheet into the temporary folder.
        QVERIFY(QDir(paths().TEMPPath).entryList(QStringList{QStringLiteral("*.xls")}, QDir::Files).isEmpty());
    }
};

int main(int argc, char** argv)
{
    widgets::Application app(argc, argv);
    // The application name goes into the user's own folders, such as the cache folder.
    QApplication::setApplicationName(QStringLiteral("kerbo"));
    ProjectFilesTest files;
    ProjectStartTest start;
    // Both classes run every time, and their results are ORed, so a failure in either makes the
    // exit code non-zero.
    return QTest::qExec(&files, argc, argv) | QTest::qExec(&start, argc, argv);
}

#include "ProjectFiles_test.moc"
