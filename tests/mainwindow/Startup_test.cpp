#include "core/DatabaseErrors.h"
#include "mainwindow/InitApplication.h"
#include "core/Log.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "mainwindow/ProgramMain.h"
#include "core/ProgramVersion.h"
#include "core/ProjectState.h"
#include "core/ShellOpen.h"
#include "mainwindow/TAboutBox.h"
#include "core/TDM.h"
#include "core/TUSER_DATA.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TPreloadForm.h"
#include "platform/db/Error.h"
#include "platform/format/FormatSettings.h"
#include "platform/shell/SingleInstance.h"
#include "platform/sheet/model/Workbook.h"
#include "platform/widgets/Application.h"
#include "support/ProgramTestMain.h"
#include "support/ModalAnswer.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "TestProgram.h"

#include <QDir>
#include <QFile>
#include <QLabel>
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

QByteArray randomBytes()
{
    QByteArray bytes(8192, Qt::Uninitialized);
    QRandomGenerator generator(17);
    for (char& b : bytes)
        b = char(generator.bounded(256));
    return bytes;
}

QByteArray readAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
        QList<int> values{preload.progress()};
        connect(preload.PreloadProgress, &QProgressBar::valueChanged, this, [&values](int v) { values << v; });
        CreateInstancesAndInit(preload, dir.path(), {});
        QCOMPARE(values, (QList<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 100}));
        QVERIFY(MainForm);
        QVERIFY(DM->CORE.isConnected());
        QVERIFY(USER_DATA->CORE.isConnected());
        QVERIFY(USER_DATA->HINTS.isActive());
        QCOMPARE(format::settings().longMonthNames[2], QStringLiteral("Марта"));
        QCOMPARE(paths().ConnectionTemplate, QStringLiteral("file:%s?mode=rw"));
        ReleaseInstances();
        QVERIFY(!MainForm);
    }

    void startupWithoutConnectionFileEndsWithAMessage()
    {
        TempDir dir;
        TPreloadForm preload;
        bool raised = false;
        try {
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
                                 << QStringLiteral("Невозможно подключить ядро, файл %1: файл не является базой данных или повреждён "
                                                   "(file is not a database)");
    }

    void coreDatabaseProblemEndsStartupAfterItsMessage()
    {
        QFETCH(bool, damaged);
        QFETCH(QString, message);
        TempDir dir;
        copyInstalledBases(dir);
        if (damaged)
            dir.write(QStringLiteral("DB/core.mdb"), randomBytes());
        else
            QFile::remove(dir.file(QStringLiteral("DB/core.mdb")));
        TPreloadForm preload;
        ModalAnswer ok(QMessageBox::Ok);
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
        dir.write(file, randomBytes());
        TPreloadForm preload;
        ModalAnswer ok(QMessageBox::Ok);
        CreateInstancesAndInit(preload, dir.path(), {});
        QCOMPARE(ok.text(), QStringLiteral("Невозможно подключить справочники, файл %1: файл не является базой данных "
                                           "или повреждён (file is not a database)").arg(dir.file(file)));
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
        dir.write(QStringLiteral("DB/connection.str"), line + '\n');
        TPreloadForm preload;
        QString reason;
        try {
            CreateInstancesAndInit(preload, dir.path(), {});
        } catch (const StartupError& error) {
            reason = QString::fromUtf8(error.what());
        }
        ReleaseInstances();
        QVERIFY2(reason.contains(dir.file(QStringLiteral("DB/connection.str"))), qPrintable(reason));
        QVERIFY2(reason.contains(said), qPrintable(reason));
        QVERIFY2(reason.contains(QStringLiteral("mode=rw")), qPrintable(reason));
    }

    void databaseErrorsAreExplainedInTheUsersWords_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("meaning");
        QTest::newRow("not a database") << 26 << "file is not a database" << "не является базой данных";
        QTest::newRow("read-only") << 8 << "attempt to write a readonly database" << "только для чтения";
        QTest::newRow("unknown mode") << 1 << "no such access mode: rwx" << "неизвестный режим доступа «rwx»";
        QTest::newRow("cannot open") << 14 << "unable to open database file" << "нет доступа";
    }

    void databaseErrorsAreExplainedInTheUsersWords()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, meaning);
        const QString text = DescribeDatabaseError(db::Error(code, code, message));
        QVERIFY2(text.contains(meaning), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("(%1)").arg(message)), qPrintable(text));
    }

    void relativeProjectArgumentMeansTheStartingFolder()
    {
        TempDir start;
        start.write(QStringLiteral("p.kbp"), readAll(QStringLiteral(KERBO_PROGRAM_DIR "/DB/dummy.mdb")));
        const QString startedIn = QDir::currentPath();
        QDir::setCurrent(start.path());
        TempDir dir;
        copyInstalledBases(dir);
        TPreloadForm preload;
        CreateInstancesAndInit(preload, dir.path(), {QStringLiteral("p.kbp")});
        QCOMPARE(CurrentProjectFile, start.file(QStringLiteral("p.kbp")));
        QCOMPARE(MainForm->windowTitle(), QStringLiteral("Kerbo : ") + start.file(QStringLiteral("p.kbp")));
        ReleaseInstances();
        QDir::setCurrent(startedIn);
        QCOMPARE(ProjectToPass({QStringLiteral("no-such.kbp")}), QString());
    }

    void unwritableTemporaryFolderMovesTheWorkingCopyToTheUsersOwn()
    {
        TempDir cache;
        const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        TempDir dir;
        copyInstalledBases(dir);
        // Below a regular file nothing can be made, also by the superuser.
        const QString closed = dir.write(QStringLiteral("DB/closed"), "x") + QStringLiteral("/tmp/");
        dir.write(QStringLiteral("config.ini"),
                  QStringLiteral("[PATHS]\nTEMPPath=%1\nTEMPDB=%1tmpbase.mdb\n").arg(closed).toUtf8());
        TPreloadForm preload;
        CreateInstancesAndInit(preload, dir.path(), {});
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
        const QString text = ok.text();
        ReleaseInstances();
        qputenv("XDG_CACHE_HOME", savedCache);
        QVERIFY2(text.startsWith(QStringLiteral("Невозможно создать новый проект.")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("«%1/kerbo/tmp»").arg(closedCache)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("TEMPDB")) && text.contains(QStringLiteral("[PATHS]"))
                     && text.contains(dir.file(QStringLiteral("config.ini"))),
                 qPrintable(text));
    }

    void laterCopyHandsItsProjectToTheRunningOne()
    {
        TestProgram program;
        TempDir runtime;
        testing_support::ScopedEnvironment env;
        env.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const QString name = QStringLiteral("KerboTest-") + QUuid::createUuid().toString(QUuid::Id128);
        shell::SingleInstance first(name);
        QVERIFY(first.tryBecomeFirst());
        ServeLaterCopies(first);
        const QString project = program.dir().write(QStringLiteral("Проекты/Склад.kbp"),
                                                    readAll(QStringLiteral(KERBO_PROGRAM_DIR "/DB/dummy.mdb")));

        // As a second copy started in the projects folder with "Склад.kbp".
        const QString startedIn = QDir::currentPath();
        QDir::setCurrent(program.file(QStringLiteral("Проекты")));
        const QString passed = ProjectToPass({QStringLiteral("Склад.kbp")});
        QDir::setCurrent(startedIn);
        QCOMPARE(passed, project);

        ProjectModified = true;
        ModalAnswer no(QMessageBox::No);
        shell::SingleInstance second(name);
        QVERIFY(!second.tryBecomeFirst());
        QVERIFY(second.askFirstToOpen(passed));
        QTRY_COMPARE(CurrentProjectFile, project);
        QCOMPARE(no.text(), QStringLiteral("Сохранить текущий файл?"));
        QVERIFY(!ProjectModified);
        QCOMPARE(MainForm->windowTitle(), QStringLiteral("Kerbo : ") + project);

        // A copy without a file only brings the window forward.
        QSignalSpy raised(&first, &shell::SingleInstance::raiseRequested);
        QVERIFY(second.askFirstToRaise());
        QTRY_COMPARE(raised.count(), 1);
        QCOMPARE(CurrentProjectFile, project);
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
        QCOMPARE(ok.icon(), QMessageBox::Critical);
        QVERIFY(DM->CORE.isConnected());
        QCOMPARE(USER_DATA->AGENTS.isActive(), customersConnected);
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
        QFile::remove(dir.file(QStringLiteral("DB/calc.xls")));
        if (!content.isEmpty())
            dir.write(QStringLiteral("DB/calc.xls"), content);
        TPreloadForm preload;
        ModalAnswer ok(QMessageBox::Ok);
        CreateInstancesAndInit(preload, dir.path(), {});
        QCOMPARE(ok.text(), QStringLiteral("невозможно загрузить файл вычислений: ") + paths().BasesPath
                                + QStringLiteral("calc.xls"));
        QCOMPARE(ok.icon(), QMessageBox::NoIcon);
        // The databases are connected after it, and every cost reads 0.
        QVERIFY(DM->CORE.isConnected());
        QCOMPARE(DM->XLSCalculator.sheetCount(), 1);
        QCOMPARE(DM->XLSCalculator.sheet(0).number(QStringLiteral("F48")), 0.0);
        ReleaseInstances();
    }

    void messageBoxesAnswerWithTheirNumbers()
    {
        {
            ModalAnswer yes(QMessageBox::Yes);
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
            QCOMPARE(ok.caption(), QStringLiteral("kerbo"));
            QCOMPARE(ok.buttons(), QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        }
    }

    void errorLeavingAHandlerIsShownAndTheProgramGoesOn()
    {
        QStringList reported;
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
        widgets::Application::setErrorReporter(nullptr);
        QCOMPARE(clicks, 2);
        QCOMPARE(reported, (QStringList{QStringLiteral("Не могу загрузить файл шаблона"),
                                        QStringLiteral("Не могу загрузить файл шаблона")}));
    }

    void logKeepsEveryLine()
    {
        DM = new TDM;
        MainForm = new TMainForm;
        AddLogLine(QStringLiteral("Вызвана справка"));
        AddLogLine(QStringLiteral("Вызвана справка"));
        QCOMPARE(MainForm->LogList->count(), 2);
        QVERIFY(!MainForm->LogList->isVisible());
        delete MainForm;
        MainForm = nullptr;
        delete DM;
        DM = nullptr;
        AddLogLine(QStringLiteral("no window: nothing happens"));
    }

    void aboutBoxShowsTheVersionAndClosesOnItsMark()
    {
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(GetProgramVersion()).hasMatch());
        TAboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("О программе"));
        box.show();
        QCOMPARE(box.windowTitle(), QStringLiteral("Kerbo v") + GetProgramVersion());
        QCOMPARE(box.size(), QSize(300, 404));
        QTest::mouseClick(box.Image2, Qt::LeftButton);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }

    void shellOpenRefusesAnEmptyName()
    {
        QVERIFY_THROWS_EXCEPTION(std::logic_error, ShellOpen(nullptr, QStringLiteral("open"), QString()));
    }
};

KERBO_PROGRAM_TEST_MAIN(StartupTest)

#include "Startup_test.moc"
