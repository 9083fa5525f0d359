/*
 * Tests start-up and the small program-wide services around it. Most tests copy the installed
 * bases into a TempDir, sometimes removing or spoiling one file. They then run
 * CreateInstancesAndInit with a TPreloadForm and check the progress, connections, messages and
 * workbook. Each test that runs it calls ReleaseInstances afterwards, so the next one starts with
 * no instances. ModalAnswer answers the message box a call raises with its given button and
 * records the box's text, icon, caption and buttons.
 */
#include "core/InitApplication.h"
#include "core/Log.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "core/ProgramMain.h"
#include "core/ProgramVersion.h"
#include "core/ShellOpen.h"
#include "core/TAboutBox.h"
#include "core/TDM.h"
#include "refbooks/TUSER_DATA.h"
#include "core/TMainForm.h"
#include "core/TPreloadForm.h"
#include "platform/format/FormatSettings.h"
#include "platform/sheet/model/Workbook.h"
#include "platform/widgets/Application.h"
#include "support/ProgramTestMain.h"
#include "support/ModalAnswer.h"
#include "support/TempDir.h"
#include "TestProgram.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using testing_support::ModalAnswer;
using testing_support::TempDir;

using testing_support::copyInstalledBases;

class StartupTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void progressRunsFromZeroToHundredInOrder()
    {
        TempDir dir;
        copyInstalledBases(dir);
        TPreloadForm preload;
        // The label starts with the initial text and sits inside the progress bar.
        QCOMPARE(preload.ProgressLabel->text(), QStringLiteral("   Инициализация..."));
        QCOMPARE(preload.ProgressLabel->parentWidget(), preload.PreloadProgress);
        // The starting value is recorded before connecting, since valueChanged reports only later
        // changes.
        QList<int> values{preload.progress()};
        connect(preload.PreloadProgress, &QProgressBar::valueChanged, this, [&values](int v) { values << v; });
        CreateInstancesAndInit(preload, dir.path(), {});
        // The list must be exactly this, so a progress step that is skipped, repeated or out of
        // order fails.
        QCOMPARE(values, (QList<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 100}));
        QVERIFY(MainForm);
        QVERIFY(DM->CORE.isConnected());
        QVERIFY(USER_DATA->CORE.isConnected());
        QVERIFY(USER_DATA->HINTS.isActive());
        // Start-up also fills the format settings. Index 2 is the third month, in its genitive
        // form.
        QCOMPARE(format::settings().longMonthNames[2], QStringLiteral("Марта"));
        QCOMPARE(paths().ConnectionTemplate, QStringLiteral("file:%s?mode=rw"));
        ReleaseInstances();
        // ReleaseInstances sets the global MainForm back to null.
        QVERIFY(!MainForm);
    }

    void startupWithoutConnectionFileEndsWithAMessage()
    {
        // No bases are copied, so connection.str is missing and start-up throws a StartupError
        // whose message names the file.
        TempDir dir;
        TPreloadForm preload;
        bool raised = false;
        try {
            CreateInstancesAndInit(preload, dir.path(), {});
        } catch (const StartupError& error) {
            raised = QString::fromUtf8(error.what()).contains(QStringLiteral("connection.str"));
        }
        // Called even after the throw, to free whatever start-up created before it failed.
        ReleaseInstances();
        QVERIFY(raised);
    }

    void missingCoreDatabaseEndsStartupAfterItsMessage()
    {
        TempDir dir;
        copyInstalledBases(dir);
        QFile::remove(dir.file(QStringLiteral("DB/core.mdb")));
        TPreloadForm preload;
        // Created before start-up so it can answer the error box shown during it.
        ModalAnswer ok(QMessageBox::Ok);
        QString reason = QStringLiteral("not raised");
        try {
            CreateInstancesAndInit(preload, dir.path(), {});
        } catch (const StartupError& error) {
            reason = QString::fromUtf8(error.what());
        }
        ReleaseInstances();
        QCOMPARE(ok.text(), QStringLiteral("Невозможно подключить ядро, файл отсутствует!"));
        QCOMPARE(reason, QString()); // reported once, by the box above
    }

    void missingReferenceDatabaseIsReportedAndSkipsTheLaterOnes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message"); // %1: the customers database file
        QTest::addColumn<bool>("customersConnected");
        // For customers, %1 takes the customers database path. The hints message has no %1, so arg
        // leaves it unchanged.
        QTest::newRow("customers") << "DB/agents.mdb" << "Невозможно подключить справочники, файл %1 отсутствует!"
                                   << false;
        QTest::newRow("hints") << "DB/hints.mdb" << "Невозможно подключить справочники, файл отсутствует!" << true;
    }

    void missingReferenceDatabaseIsReportedAndSkipsTheLaterOnes()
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
        QCOMPARE(ok.text(), message.arg(paths().AgentsDatabaseFile));
        QCOMPARE(ok.icon(), QMessageBox::Critical);
        QVERIFY(DM->CORE.isConnected());
        // Missing agents.mdb leaves AGENTS and SQLCmd closed, while missing hints.mdb leaves them
        // open. HINTS is closed in both cases.
        QCOMPARE(USER_DATA->AGENTS.isActive(), customersConnected);
        QCOMPARE(USER_DATA->SQLCmd.isActive(), customersConnected);
        QVERIFY(!USER_DATA->HINTS.isActive());
        // A missing reference database does not lock the calculation.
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
        // Start-up sets these workbook options: maxChange 0.01, precision as displayed, and two
        // default decimals on the first sheet.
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
        // An empty row leaves the file removed, while the other writes bytes that are not a
        // workbook under the same name.
        if (!content.isEmpty())
            dir.write(QStringLiteral("DB/calc.xls"), content);
        TPreloadForm preload;
        ModalAnswer ok(QMessageBox::Ok);
        CreateInstancesAndInit(preload, dir.path(), {});
        // BasesPath must end with a separator, since the file name is appended to it directly.
        QCOMPARE(ok.text(), QStringLiteral("невозможно загрузить файл вычислений: ") + paths().BasesPath
                                + QStringLiteral("calc.xls"));
        QCOMPARE(ok.icon(), QMessageBox::NoIcon);
        // The databases are connected after it, and every cost reads 0.
        QVERIFY(DM->CORE.isConnected());
        // In place of the unreadable file, the workbook holds a single sheet on which the chapter
        // cost cell F48 reads 0.
        QCOMPARE(DM->XLSCalculator.sheetCount(), 1);
        QCOMPARE(DM->XLSCalculator.sheet(0).number(QStringLiteral("F48")), 0.0);
        ReleaseInstances();
    }

    // The returned numbers are the Windows dialog codes: OK 1, a box closed with Escape 2, Yes 6,
    // No 7.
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
            // The escaped box still offered both Yes and No.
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
            // ShowMessage uses a lowercase caption, unlike the "Kerbo" of the other boxes.
            QCOMPARE(ok.caption(), QStringLiteral("kerbo"));
            QCOMPARE(ok.buttons(), QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        }
    }

    void errorLeavingAHandlerIsShownAndTheProgramGoesOn()
    {
        QStringList reported;
        // Captures the reported text instead of showing it. It is reset to nullptr before the
        // checks, so a failing check does not leave the reporter holding a reference to the
        // destroyed list.
        widgets::Application::setErrorReporter([&reported](const QString& text) { reported << text; });
        QPushButton button;
        int clicks = 0;
        connect(&button, &QPushButton::clicked, this, [&clicks] {
            ++clicks;
            throw std::runtime_error("Не могу загрузить файл шаблона");
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        // A second click proves the first exception left the button and its handler working.
        QTest::mouseClick(&button, Qt::LeftButton);
        widgets::Application::setErrorReporter(nullptr);
        QCOMPARE(clicks, 2);
        QCOMPARE(reported, (QStringList{QStringLiteral("Не могу загрузить файл шаблона"),
                                        QStringLiteral("Не могу загрузить файл шаблона")}));
    }

    void logKeepsEveryLine()
    {
        // Only DM and MainForm are created, by hand and without start-up. Both are deleted and set
        // back to null before the final call.
        DM = new TDM;
        MainForm = new TMainForm;
        AddLogLine(QStringLiteral("Вызвана справка"));
        AddLogLine(QStringLiteral("Вызвана справка"));
        // Identical lines are both kept, not merged.
        QCOMPARE(MainForm->LogList->count(), 2);
        QVERIFY(!MainForm->LogList->isVisible());
        delete MainForm;
        MainForm = nullptr;
        delete DM;
        DM = nullptr;
        // With MainForm null, AddLogLine must return without effect.
        AddLogLine(QStringLiteral("no window: nothing happens"));
    }

    void aboutBoxShowsTheVersionAndClosesOnItsMark()
    {
        // The version is four dot-separated numbers.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(GetProgramVersion()).hasMatch());
        TAboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("О программе"));
        box.show();
        // The title changes to the version only once the box is shown.
        QCOMPARE(box.windowTitle(), QStringLiteral("Kerbo v") + GetProgramVersion());
        QCOMPARE(box.size(), QSize(300, 404));
        // A click on Image2 accepts the box and closes it.
        QTest::mouseClick(box.Image2, Qt::LeftButton);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }

    void shellOpenRefusesAnEmptyName()
    {
        // An empty file name must throw std::logic_error.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, ShellOpen(nullptr, QStringLiteral("open"), QString()));
    }
};

KERBO_PROGRAM_TEST_MAIN(StartupTest)

#include "Startup_test.moc"
