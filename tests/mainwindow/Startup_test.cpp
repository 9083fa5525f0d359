/*
 * These tests start the program on a temporary program folder through CreateInstancesAndInit with
 * a preload form, and end it with ReleaseInstances. That call comes before each test returns
 * normally, so the globals MainForm, DM and USER_DATA are clear for the next test. Fatal problems
 * arrive as a StartupError, and reported ones as message boxes that ModalAnswer answers and
 * records. RunningCopy, DecideStart and StartRefusal cover a later copy meeting a running one, by
 * its one-copy lock or by the working copy's file claim. The rest checks the message box return
 * numbers, errors thrown from slots, the log list, the about box and ShellOpen.
 */
#include "core/EstimateCalculation.h"
#include "core/ProjectFiles.h"
#include "mainwindow/InitApplication.h"
#include "core/Log.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "mainwindow/ProgramMain.h"
#include "mainwindow/StartDecision.h"
#include "core/ProgramVersion.h"
#include "core/ProjectState.h"
#include "core/ShellOpen.h"
#include "mainwindow/TAboutBox.h"
#include "core/TDM.h"
#include "core/TUSER_DATA.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TPreloadForm.h"
#include "platform/format/FormatSettings.h"
#include "platform/shell/SharedFileClaim.h"
#include "platform/shell/SingleInstance.h"
#include "platform/sheet/model/Workbook.h"
#include "platform/widgets/Application.h"
#include "support/ProgramTestMain.h"
#include "support/MessageBoxWatch.h"
#include "support/ModalAnswer.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "ModalScript.h"
#include "TestProgram.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocalSocket>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

using testing_support::ModalAnswer;
using testing_support::TempDir;

using testing_support::copyInstalledBases;

namespace {

// Seeded with 17, so every run writes the same 8192 bytes; the damaged-database rows write them
// over a base file.
QByteArray randomBytes()
{
    QByteArray bytes(8192, Qt::Uninitialized);
    QRandomGenerator generator(17);
    for (char& b : bytes)
        b = char(generator.bounded(256));
    return bytes;
}

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The content written as every project file these tests open.
QByteArray emptyProject()
{
    return readAll(QStringLiteral(KERBO_PROGRAM_DIR "/DB/dummy.mdb"));
}

// Starts the program on a program folder expecting it to stop: why it did
// (empty when it did not, or when it had told the user already).
QString startupFailure(const TempDir& dir)
{
    TPreloadForm preload;
    QString reason;
    try {
        // The empty list passes no project.
        CreateInstancesAndInit(preload, dir.path(), {});
    } catch (const StartupError& error) {
        reason = QString::fromUtf8(error.what());
    }
    // Called in both outcomes so that the next test starts with no instances.
    ReleaseInstances();
    return reason;
}

// A fresh UUID on each call keeps the test's one-copy lock apart from any copy running under the
// program's usual name.
QString uniqueInstanceName()
{
    return QStringLiteral("KerboTest-") + QUuid::createUuid().toString(QUuid::Id128);
}

// The running copy, serving later copies, under an instance name and in a
// runtime folder of its own.
struct RunningCopy {
    RunningCopy()
        : name(uniqueInstanceName())
        , instance(name)
    {
        // Set before tryBecomeFirst, so the instance works inside this temporary runtime folder.
        env.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        if (!instance.tryBecomeFirst())
            throw std::runtime_error("another copy runs under the test's own name");
        ServeLaterCopies(instance);
    }

    QString name;
    // Members are destroyed in reverse order, so the instance goes first, then env restores
    // XDG_RUNTIME_DIR, and only then is the folder removed.
    TempDir runtime;
    testing_support::ScopedEnvironment env;
    shell::SingleInstance instance;
};

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void progressRunsFromZeroToHundredInOrder()
    {
        TempDir dir;
        copyInstalledBases(dir);
        TPreloadForm preload;
        QCOMPARE(preload.ProgressLabel->text(), QStringLiteral("   Инициализация..."));
        QCOMPARE(preload.ProgressLabel->parentWidget(), preload.PreloadProgress);
        // The value before init is recorded first; each valueChanged afterwards appends one more.
        QList<int> values{preload.progress()};
        connect(preload.PreloadProgress, &QProgressBar::valueChanged, this, [&values](int v) { values << v; });
        CreateInstancesAndInit(preload, dir.path(), {});
        // Steps of ten up to 90, then 95 and 100: a stage that is skipped, repeated or out of
        // order breaks the comparison.
        QCOMPARE(values, (QList<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 100}));
        QVERIFY(MainForm);
        QVERIFY(DM->CORE.isConnected());
        QVERIFY(USER_DATA->CORE.isConnected());
        QVERIFY(USER_DATA->HINTS.isActive());
        QCOMPARE(format::settings().longMonthNames[2], QStringLiteral("Марта"));
        QCOMPARE(paths().ConnectionTemplate, QStringLiteral("file:%s?mode=rw"));
        // Releasing must also clear the MainForm global, not only free the window.
        ReleaseInstances();
        QVERIFY(!MainForm);
    }

    void startupWithoutConnectionFileEndsWithAMessage()
    {
        TempDir dir;
        TPreloadForm preload;
        bool raised = false;
        try {
            // An empty folder has no DB/connection.str, so the StartupError must name that file.
            CreateInstancesAndInit(preload, dir.path(), {});
        } catch (const StartupError& error) {
            raised = QString::fromUtf8(error.what()).contains(QStringLiteral("connection.str"));
        }
        ReleaseInstances();
        QVERIFY(raised);
    }

    void coreDatabaseProblemEndsStartupAfterItsMessage_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << false << QStringLiteral("Невозможно подключить ядро, файл %1 отсутствует!");
        QTest::newRow("damaged") << true
                                 << QStringLiteral("Невозможно подключить ядро, файл %1: файл не является базой данных или повреждён");
    }

    void coreDatabaseProblemEndsStartupAfterItsMessage()
    {
        QFETCH(bool, damaged);
        QFETCH(QString, message);
        TempDir dir;
        copyInstalledBases(dir);
        // The damaged row overwrites core.mdb with random bytes; the missing row deletes it.
        if (damaged)
            dir.write(QStringLiteral("DB/core.mdb"), randomBytes());
        else
            QFile::remove(dir.file(QStringLiteral("DB/core.mdb")));
        TPreloadForm preload;
        // Answers the error box with Ok and keeps its text for the comparison below.
        ModalAnswer ok(QMessageBox::Ok);
        // This text stays when nothing is thrown, so the final check needs a StartupError to be
        // raised, and one whose text is empty.
        QString reason = QStringLiteral("not raised");
        try {
            CreateInstancesAndInit(preload, dir.path(), {});
        } catch (const StartupError& error) {
            reason = QString::fromUtf8(error.what());
        }
        ReleaseInstances();
        QCOMPARE(ok.text(), message.arg(dir.file(QStringLiteral("DB/core.mdb"))));
        QCOMPARE(reason, QString()); // reported once, by the box above
    }

    void damagedOptionalDatabaseIsReportedLikeAMissingOneAndStartupGoesOn_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("customersConnected");
        QTest::newRow("customers") << "DB/agents.mdb" << false;
        QTest::newRow("hints") << "DB/hints.mdb" << true;
    }

    void damagedOptionalDatabaseIsReportedLikeAMissingOneAndStartupGoesOn()
    {
        QFETCH(QString, file);
        QFETCH(bool, customersConnected);
        TempDir dir;
        copyInstalledBases(dir);
        // The optional base is overwritten rather than removed, and the start must report it and
        // carry on.
        dir.write(file, randomBytes());
        TPreloadForm preload;
        ModalAnswer ok(QMessageBox::Ok);
        CreateInstancesAndInit(preload, dir.path(), {});
        QCOMPARE(ok.text(), QStringLiteral("Невозможно подключить справочники, файл %1: файл не является базой данных "
                                           "или повреждён").arg(dir.file(file)));
        // With agents.mdb damaged, the customers connection and table stay closed while hints
        // opens; with hints.mdb damaged it is the reverse.
        QCOMPARE(USER_DATA->CORE.isConnected(), customersConnected);
        QCOMPARE(USER_DATA->AGENTS.isActive(), customersConnected);
        QCOMPARE(USER_DATA->HINTS.isActive(), !customersConnected);
        // The start went on to a new project.
        QVERIFY(DM->P.isActive());
        QVERIFY(!DM->CalcDisabled);
        ReleaseInstances();
    }

    void connectionTemplateThatCannotWriteEndsStartupSayingWhy_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("said");
        QTest::newRow("read-only") << QByteArray("file:%s?mode=ro") << "«ro» (только чтение)";
        QTest::newRow("unknown") << QByteArray("file:%s?cache=shared&mode=rwx") << "неизвестный режим доступа «rwx»";
    }

    void connectionTemplateThatCannotWriteEndsStartupSayingWhy()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, said);
        TempDir dir;
        copyInstalledBases(dir);
        // The single template line replaces connection.str, and startupFailure expects the start
        // to throw.
        dir.write(QStringLiteral("DB/connection.str"), line + '\n');
        const QString reason = startupFailure(dir);
        // The reason must name the file, say what is wrong with the mode, and mention mode=rw.
        QVERIFY2(reason.contains(dir.file(QStringLiteral("DB/connection.str"))), qPrintable(reason));
        QVERIFY2(reason.contains(said), qPrintable(reason));
        QVERIFY2(reason.contains(QStringLiteral("mode=rw")), qPrintable(reason));
    }

    void relativeProjectArgumentMeansTheStartingFolder()
    {
        TempDir start;
        start.write(QStringLiteral("p.kbp"), readAll(QStringLiteral(KERBO_PROGRAM_DIR "/DB/dummy.mdb")));
        const QString startedIn = QDir::currentPath();
        // Changing the current folder makes the relative p.kbp resolve against start rather than
        // against the program folder dir.
        QDir::setCurrent(start.path());
        TempDir dir;
        copyInstalledBases(dir);
        TPreloadForm preload;
        CreateInstancesAndInit(preload, dir.path(), {QStringLiteral("p.kbp")});
        QCOMPARE(CurrentProjectFile, start.file(QStringLiteral("p.kbp")));
        QCOMPARE(MainForm->windowTitle(), QStringLiteral("Kerbo : ") + start.file(QStringLiteral("p.kbp")));
        ReleaseInstances();
        // Restored after release, so later tests see the original current folder.
        QDir::setCurrent(startedIn);
        // A relative name that does not exist in the current folder yields an empty string, so
        // nothing is passed.
        QCOMPARE(ProjectToPass({QStringLiteral("no-such.kbp")}), QString());
    }

    void unwritableTemporaryFolderMovesTheWorkingCopyToTheUsersOwn()
    {
        TempDir cache;
        const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
        // Points the cache at a temporary folder, so the fallback location is known:
        // <cache>/kerbo/tmp/.
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        TempDir dir;
        copyInstalledBases(dir);
        // Below a regular file nothing can be made, also by the superuser.
        const QString closed = dir.write(QStringLiteral("DB/closed"), "x") + QStringLiteral("/tmp/");
        // Both TEMPPath and TEMPDB lie below the regular file DB/closed, for example
        // DB/closed/tmp/tmpbase.mdb, which cannot be created.
        dir.write(QStringLiteral("config.ini"),
                  QStringLiteral("[PATHS]\nTEMPPath=%1\nTEMPDB=%1tmpbase.mdb\n").arg(closed).toUtf8());
        TPreloadForm preload;
        CreateInstancesAndInit(preload, dir.path(), {});
        // For a cache at /c, the expected values are /c/kerbo/tmp/ and /c/kerbo/tmp/tmpbase.mdb.
        const QString own = cache.path() + QStringLiteral("/kerbo/tmp/");
        QCOMPARE(paths().TEMPPath, own);
        QCOMPARE(paths().TEMPDB, own + QStringLiteral("tmpbase.mdb"));
        QVERIFY(DM->P.isActive());
        QCOMPARE(DM->WORK.connectionString(), QStringLiteral("file:%1?mode=rw").arg(own + QStringLiteral("tmpbase.mdb")));
        QCOMPARE(MainForm->windowTitle(), QStringLiteral("Kerbo : Новый проект"));
        ReleaseInstances();
        qputenv("XDG_CACHE_HOME", savedCache);
    }

    void workingCopyThatCannotBeMadeAnywhereNamesTheFolderAndTheSetting()
    {
        TempDir cache;
        // The cache path itself is a regular file, so the fallback folder below it cannot be made
        // either.
        const QString closedCache = cache.write(QStringLiteral("closed"), "x");
        const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", closedCache.toUtf8());
        TempDir dir;
        copyInstalledBases(dir);
        const QString closed = dir.write(QStringLiteral("DB/closed"), "x") + QStringLiteral("/tmp/");
        dir.write(QStringLiteral("config.ini"),
                  QStringLiteral("[PATHS]\nTEMPPath=%1\nTEMPDB=%1tmpbase.mdb\n").arg(closed).toUtf8());
        TPreloadForm preload;
        ModalAnswer ok(QMessageBox::Ok);
        CreateInstancesAndInit(preload, dir.path(), {});
        // The text is taken and the environment restored before the checks, so a failing check
        // leaves XDG_CACHE_HOME as it was.
        const QString text = ok.text();
        ReleaseInstances();
        qputenv("XDG_CACHE_HOME", savedCache);
        QVERIFY2(text.startsWith(QStringLiteral("Невозможно создать новый проект.")), qPrintable(text));
        // The box must name the fallback folder, and the TEMPDB setting in [PATHS] of config.ini.
        QVERIFY2(text.contains(QStringLiteral("«%1/kerbo/tmp»").arg(closedCache)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("TEMPDB")) && text.contains(QStringLiteral("[PATHS]"))
                     && text.contains(dir.file(QStringLiteral("config.ini"))),
                 qPrintable(text));
    }

    void laterCopyHandsItsProjectToTheRunningOne()
    {
        TestProgram program;
        RunningCopy first;
        const QString project = program.dir().write(QStringLiteral("Проекты/Склад.kbp"), emptyProject());

        // As a second copy started in the projects folder with "Склад.kbp".
        const QString startedIn = QDir::currentPath();
        // The projects folder becomes current, so the bare name resolves there, as it would for a
        // copy started in it.
        QDir::setCurrent(program.file(QStringLiteral("Проекты")));
        const QString passed = ProjectToPass({QStringLiteral("Склад.kbp")});
        QDir::setCurrent(startedIn);
        QCOMPARE(passed, project);

        // With unsaved edits, opening the handed-over project first asks about saving, and No
        // drops the edits.
        ProjectModified = true;
        ModalAnswer no(QMessageBox::No);
        shell::SingleInstance second(first.name);
        // The name is already held by first, so second can only act as a later copy.
        QVERIFY(!second.tryBecomeFirst());
        // Taken only says the file was accepted; the running copy opens it later in its event
        // loop, hence QTRY_COMPARE.
        QCOMPARE(testing_support::handOverAsLaterCopy(second.socketPath(), passed), shell::SingleInstance::HandOver::Taken);
        QTRY_COMPARE(CurrentProjectFile, project);
        QCOMPARE(no.text(), QStringLiteral("Сохранить текущий файл?"));
        QVERIFY(!ProjectModified);
        QCOMPARE(MainForm->windowTitle(), QStringLiteral("Kerbo : ") + project);

        // A copy without a file only brings the window forward.
        QSignalSpy raised(&first.instance, &shell::SingleInstance::raiseRequested);
        // An empty file name emits raiseRequested once and leaves the open project unchanged.
        QCOMPARE(testing_support::handOverAsLaterCopy(second.socketPath(), QString()), shell::SingleInstance::HandOver::Taken);
        QTRY_COMPARE(raised.count(), 1);
        QCOMPARE(CurrentProjectFile, project);
    }

    // Another copy of the program, of another session, another user or this
    // process, holds the working copy of the program folder: the start ends
    // saying so, before anything of the working copy is touched.
    void startupOnAWorkingCopyInUseEndsSayingSoAndTouchesNothing()
    {
        TempDir dir;
        copyInstalledBases(dir);
        // Content the start must leave byte for byte.
        const QString workingCopy = dir.write(QStringLiteral("DB/tmp/tmpbase.mdb"), "the other copy's project");
        shell::SharedFileClaim other;
        // other holds the claim on the working copy, as another running copy would.
        QVERIFY(other.tryClaim(workingCopy));
        const QString reason = startupFailure(dir);
        QVERIFY2(reason.startsWith(QStringLiteral("Программа уже запущена с этой папкой программы: «%1».").arg(dir.path())),
                 qPrintable(reason));
        QVERIFY2(reason.contains(workingCopy), qPrintable(reason));
        QCOMPARE(readAll(workingCopy), QByteArray("the other copy's project"));
        // Apart from the working copy and its .lock file, nothing is created in DB/tmp.
        QCOMPARE(QDir(dir.file(QStringLiteral("DB/tmp"))).entryList(QDir::Files),
                 (QStringList{"tmpbase.mdb", "tmpbase.mdb.lock"}));
    }

    // Started from another session (no runtime folder, so another one-copy
    // lock), a copy finds the working copy held by this user's running copy
    // and hands it its project; it never runs on the working copy itself.
    void aCopyOfAnotherSessionHandsItsProjectToTheCopyOnTheWorkingCopy()
    {
        TestProgram program;
        RunningCopy running;
        const QString a = program.dir().write(QStringLiteral("Проекты/A.kbp"), emptyProject());
        const QString b = program.dir().write(QStringLiteral("Проекты/B.kbp"), emptyProject());
        // a is the running copy's open project.
        QVERIFY(OpenProject(a));

        TempDir otherTemporary;
        testing_support::ScopedEnvironment env;
        env.unset("XDG_RUNTIME_DIR").set("TMPDIR", QFile::encodeName(otherTemporary.path()));
        shell::SingleInstance later(running.name);
        shell::SharedFileClaim claim;
        // DecideStart may take up to 20000 ms to reach a decision.
        const StartDecision decision = testing_support::runAsLaterCopy(
            [&] { return DecideStart(later, claim, program.dir().path(), b, QDeadlineTimer(20000)); });
        QCOMPARE(int(decision.outcome), int(StartDecision::Outcome::HandedOver));
        // A copy that hands over gives up the claim it tried for the working copy.
        QVERIFY(!claim.held());
        QTRY_COMPARE(CurrentProjectFile, b);
        // a still holds its original content: the handover did not save over it.
        QCOMPARE(readAll(a), emptyProject());
    }

    // A copy of another user cannot be reached: the later copy ends at once,
    // saying that the program already runs with this program folder.
    void aCopyOfAnotherUserOnTheWorkingCopyIsToldOfAndLeftAlone()
    {
        TestProgram program;
        const QString workingCopy = paths().TEMPDB;
        // The lock note is written by hand with a uid and this process's live pid, so the working
        // copy looks held by a copy of another user.
        QFile note(shell::SharedFileClaim::lockFileOf(workingCopy));
        QVERIFY(note.open(QIODevice::WriteOnly | QIODevice::Truncate));
        note.write("uid=65534\npid=" + QByteArray::number(QCoreApplication::applicationPid()) + '\n');
        note.close();
        const QByteArray before = readAll(workingCopy);
        const QString b = program.dir().write(QStringLiteral("Проекты/B.kbp"), emptyProject());
        TempDir runtime;
        testing_support::ScopedEnvironment env;
        env.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        shell::SingleInstance later(uniqueInstanceName());
        shell::SharedFileClaim claim;
        // A unique instance name and a runtime folder of its own leave only the working copy's
        // lock to decide, which gives WorkingCopyTaken.
        const StartDecision decision = DecideStart(later, claim, program.dir().path(), b, QDeadlineTimer(20000));
        QCOMPARE(int(decision.outcome), int(StartDecision::Outcome::WorkingCopyTaken));
        // StartRefusal builds the text told to the user: it starts with the program folder, names
        // the working copy and ends saying that b was not opened.
        const QString told = StartRefusal(decision, program.dir().path(), b, std::chrono::seconds(30));
        QVERIFY2(told.startsWith(QStringLiteral("Программа уже запущена с этой папкой программы: «%1».")
                                     .arg(program.dir().path())),
                 qPrintable(told));
        QVERIFY2(told.contains(workingCopy) && told.endsWith(QStringLiteral("Файл «%1» не открыт.").arg(b)),
                 qPrintable(told));
        QCOMPARE(readAll(workingCopy), before);
        QVERIFY(CurrentProjectFile.isEmpty());
    }

    // The running copy is busy (this thread does not run its event loop):
    // the later copy tells its user that the project was not opened, and the
    // running copy, free again, does not open it behind the user's back.
    void aProjectTheRunningCopyDoesNotTakeInTimeIsToldNotOpened()
    {
        TestProgram program;
        RunningCopy running;
        const QString b = program.dir().write(QStringLiteral("Проекты/B.kbp"), emptyProject());

        shell::SingleInstance later(running.name);
        shell::SharedFileClaim claim;
        // A 300 ms deadline: while DecideStart runs, this thread runs no event loop, so the
        // running copy cannot answer and the outcome is Unanswered.
        const StartDecision decision = DecideStart(later, claim, program.dir().path(), b, QDeadlineTimer(300));
        QCOMPARE(int(decision.outcome), int(StartDecision::Outcome::Unanswered));
        // The 30 seconds passed in appear in the text as "30 с".
        QCOMPARE(StartRefusal(decision, program.dir().path(), b, std::chrono::seconds(30)),
                 QStringLiteral("Файл «%1» не открыт: программа уже запущена, но не ответила за 30 с — она ещё "
                                "запускается или занята. Когда она освободится, откройте файл снова.")
                     .arg(b));
        // Without a file there is nothing to tell.
        QVERIFY(StartRefusal(decision, program.dir().path(), QString(), std::chrono::seconds(30)).isEmpty());

        // Waits until the running copy has dropped the later copy's socket, then runs pending
        // events; the project must still not have been opened.
        QTRY_VERIFY(running.instance.findChildren<QLocalSocket*>().isEmpty());
        QCoreApplication::processEvents();
        QVERIFY(CurrentProjectFile.isEmpty());
    }

    void missingReferenceDatabaseIsReportedWithItsFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message"); // %1: the customers database file
        QTest::addColumn<bool>("customersConnected");
        QTest::newRow("customers") << "DB/agents.mdb" << "Невозможно подключить справочники, файл %1 отсутствует!"
                                   << false;
        QTest::newRow("hints") << "DB/hints.mdb" << "Невозможно подключить справочники, файл %1 отсутствует!" << true;
    }

    void missingReferenceDatabaseIsReportedWithItsFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(bool, customersConnected);
        TempDir dir;
        copyInstalledBases(dir);
        QFile::remove(dir.file(file));
        TPreloadForm preload;
        ModalAnswer ok(QMessageBox::Ok);
        CreateInstancesAndInit(preload, dir.path(), {});
        QCOMPARE(ok.text(), message.arg(dir.file(file)));
        // Database errors carry the Critical icon.
        QCOMPARE(ok.icon(), QMessageBox::Critical);
        QVERIFY(DM->CORE.isConnected());
        QCOMPARE(USER_DATA->AGENTS.isActive(), customersConnected);
        // SQLCmd follows the customers base as AGENTS does.
        QCOMPARE(USER_DATA->SQLCmd.isActive(), customersConnected);
        // Each optional base is connected whatever became of the other.
        QCOMPARE(USER_DATA->HINTS.isActive(), !customersConnected);
        QVERIFY(!DM->CalcDisabled);
        ReleaseInstances();
    }

    void calculationWorkbookIsLoadedAndSetUp()
    {
        TempDir dir;
        copyInstalledBases(dir);
        TPreloadForm preload;
        CreateInstancesAndInit(preload, dir.path(), {});
        const sheet::Workbook& calc = DM->XLSCalculator;
        // At least two sheets, a known label in B14, and calculation options of 0.01 maximum
        // change with precision as displayed.
        QVERIFY(calc.sheetCount() >= 2);
        QCOMPARE(calc.sheet(0).text(QStringLiteral("B14")), QStringLiteral("Площадь защищаемых помещений"));
        QCOMPARE(calc.options().maxChange, 0.01);
        QVERIFY(calc.options().precisionAsDisplayed);
        QCOMPARE(calc.sheet(0).defaultDecimals(), 2);
        ReleaseInstances();
    }

    void unreadableCalculationWorkbookIsReportedAndStartupGoesOn_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a workbook") << QByteArray("not an Excel file");
    }

    void unreadableCalculationWorkbookIsReportedAndStartupGoesOn()
    {
        QFETCH(QByteArray, content);
        TempDir dir;
        copyInstalledBases(dir);
        // Removed first; the not-a-workbook row then writes plain text in its place.
        QFile::remove(dir.file(QStringLiteral("DB/calc.xls")));
        if (!content.isEmpty())
            dir.write(QStringLiteral("DB/calc.xls"), content);
        TPreloadForm preload;
        ModalAnswer ok(QMessageBox::Ok);
        CreateInstancesAndInit(preload, dir.path(), {});
        QCOMPARE(ok.text(), QStringLiteral("невозможно загрузить файл вычислений: ") + paths().BasesPath
                                + QStringLiteral("calc.xls"));
        // NoIcon, unlike the Critical icon of the database errors.
        QCOMPARE(ok.icon(), QMessageBox::NoIcon);
        // The databases are connected after it, and every cost reads 0.
        QVERIFY(DM->CORE.isConnected());
        // After the failure the workbook has a single sheet.
        QCOMPARE(DM->XLSCalculator.sheetCount(), 1);
        QCOMPARE(DM->XLSCalculator.sheet(0).number(QStringLiteral("F48")), 0.0);
        ReleaseInstances();
    }

    void outOfRangeDefaultsStartAProjectThatReopens_data()
    {
        QTest::addColumn<QByteArray>("quantity");
        // From 1e13 up to 1e308, each row puts one of these values into the chapter default.
        for (const char* quantity : {"1e13", "1e15", "1e17", "1e308"})
            QTest::newRow(quantity) << QByteArray(quantity);
    }

    // A chapter default that no quantity can take is passed over silently:
    // the program starts, and the project it makes opens again.
    void outOfRangeDefaultsStartAProjectThatReopens()
    {
        QFETCH(QByteArray, quantity);
        testing_support::MessageBoxWatch boxes;
        // The lambda edits the copied program folder before the start, replacing Tab1Field's
        // default of 0 with the row's quantity.
        TestProgram program({}, [&quantity](const TempDir& dir) {
            QByteArray defaults = dir.read(QStringLiteral("DB/autoexec.ini"));
            QVERIFY(defaults.contains("Tab1Field=0"));
            dir.write(QStringLiteral("DB/autoexec.ini"), defaults.replace("Tab1Field=0", "Tab1Field=" + quantity));
        });
        QVERIFY(DM->P.isActive());
        // The field keeps 0 and the stored total is empty Money.
        QCOMPARE(DM->FieldVal.fieldByName(QStringLiteral("FieldVal1")).asFloat(), 0.0);
        QCOMPARE(StoredEstimate().EstimateTotal, Money());
        const QString file = program.file(QStringLiteral("Проекты/Новый.kbp"));
        // SaveProject shows a file dialog, and the script chooses the file in it; done() proves
        // the dialog was met.
        ModalScript saveAs;
        saveAs.choose(file);
        QVERIFY(SaveProject(file));
        QVERIFY(saveAs.done());
        QVERIFY(OpenProject(file));
        QCOMPARE(CurrentProjectFile, file);
        // Runs queued events so that any deferred box would appear; none may have.
        QCoreApplication::processEvents();
        QCOMPARE(boxes.texts(), QStringList());
    }

    void messageBoxesAnswerWithTheirNumbers()
    {
        {
            ModalAnswer yes(QMessageBox::Yes);
            // The numbers as the test shows them: Yes gives 6, No 7, Escape 2 and Ok 1.
            QCOMPARE(AskYesNo(QStringLiteral("Сохранить текущий файл?")), 6);
            QCOMPARE(yes.caption(), QStringLiteral("Kerbo"));
            QCOMPARE(yes.text(), QStringLiteral("Сохранить текущий файл?"));
            QCOMPARE(yes.icon(), QMessageBox::NoIcon);
        }
        {
            ModalAnswer no(QMessageBox::No);
            QCOMPARE(AskQuestion(QStringLiteral("?")), 7);
            QCOMPARE(no.icon(), QMessageBox::Question);
        }
        {
            // Escape answers neither Yes nor No.
            auto closed = ModalAnswer::escape();
            QCOMPARE(AskYesNo(QStringLiteral("Выйти из программы?")), 2);
            QVERIFY(closed.seen());
            // Even when closed by Escape, the box offered both Yes and No.
            QCOMPARE(closed.buttons(), (QList<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::No}));
        }
        {
            auto closed = ModalAnswer::escape();
            QCOMPARE(AskQuestion(QStringLiteral("?")), 2);
        }
        {
            ModalAnswer ok(QMessageBox::Ok);
            QCOMPARE(ShowError(QStringLiteral("Невозможно подключить ядро, файл отсутствует!")), 1);
            QCOMPARE(ok.icon(), QMessageBox::Critical);
            QCOMPARE(ok.caption(), QStringLiteral("Kerbo"));
        }
        {
            ModalAnswer ok(QMessageBox::Ok);
            ShowMessage(QStringLiteral("cant save x"));
            QCOMPARE(ok.caption(), QStringLiteral("Kerbo"));
            QCOMPARE(ok.buttons(), QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        }
    }

    void errorLeavingAHandlerIsShownAndTheProgramGoesOn()
    {
        QStringList reported;
        // An error thrown out of a slot goes to this reporter and the event loop goes on, so two
        // clicks give two reports.
        widgets::Application::setErrorReporter([&reported](const QString& text) { reported << text; });
        QPushButton button;
        int clicks = 0;
        connect(&button, &QPushButton::clicked, this, [&clicks] {
            ++clicks;
            throw std::runtime_error("Не могу загрузить файл шаблона");
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        // Reset before the checks, so later tests do not report into this local list.
        widgets::Application::setErrorReporter(nullptr);
        QCOMPARE(clicks, 2);
        QCOMPARE(reported, (QStringList{QStringLiteral("Не могу загрузить файл шаблона"),
                                        QStringLiteral("Не могу загрузить файл шаблона")}));
    }

    void logKeepsEveryLine()
    {
        // Only DM and MainForm are created, without CreateInstancesAndInit.
        DM = new TDM;
        MainForm = new TMainForm;
        AddLogLine(QStringLiteral("Вызвана справка"));
        AddLogLine(QStringLiteral("Вызвана справка"));
        QCOMPARE(MainForm->LogList->count(), 2);
        // Both identical lines are kept even though the list is hidden.
        QVERIFY(!MainForm->LogList->isVisible());
        delete MainForm;
        MainForm = nullptr;
        delete DM;
        DM = nullptr;
        // With MainForm null, the call must simply return.
        AddLogLine(QStringLiteral("no window: nothing happens"));
    }

    void aboutBoxShowsTheVersionAndClosesOnItsMark()
    {
        // The version must be four dot-separated numbers.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(GetProgramVersion()).hasMatch());
        TAboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("О программе"));
        box.show();
        // The title is replaced when the box is shown, and the box takes a fixed 300 by 404 size.
        QCOMPARE(box.windowTitle(), QStringLiteral("Kerbo v") + GetProgramVersion());
        QCOMPARE(box.size(), QSize(300, 404));
        // A click on Image2 accepts the box and hides it.
        QTest::mouseClick(box.Image2, Qt::LeftButton);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }

    void shellOpenRefusesAnEmptyName()
    {
        // An empty file name throws std::logic_error.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, ShellOpen(nullptr, QStringLiteral("open"), QString()));
    }
};

KERBO_PROGRAM_TEST_MAIN(StartupTest)

#include "Startup_test.moc"
