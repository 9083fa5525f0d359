/*
 * Tests the documents button of a started program that runs its own headless office, with a fresh
 * program and templates folder for each test and one office shared by the whole test case. Each
 * test queues steps in a ModalScript for the modal windows that a click opens, clicks, and then
 * checks that every step ran. It also checks which message boxes and error reports appeared and
 * whether the office process lived. The office tests first make a request that works, so the
 * office runs, and keep its process id. They then edit the project and hold the real office
 * process stopped while a request meets it.
 */
#include "TestProgram.h"
// The documents button of the started program: its right-click menu offers
// the templates folder, and a click posts the estimate and opens the
// template dialog on the templates folder with the templates' one filter.
// A request to an office that stopped answering leaves the window answering
// and the project intact, and "Отмена" ends it at once. An office that shows
// the user's documents is ended only when the user says so.

#include "ModalScript.h"
#include "core/ProjectState.h"
#include "core/TDM.h"
#include "documents/OfficeWaitDialog.h"
#include "documents/UserTemplates.h"
#include "mainwindow/TMainForm.h"
#include "platform/office/Office.h"
#include "platform/office/OfficeTestEnvironment.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/DBEdit.h"
#include "support/ProgramTestMain.h"

#include <QAction>
#include <QFrame>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The one template that init writes into the templates folder. Every request chooses it, and the
// expected texts name it.
const QString kTemplate = QStringLiteral("Служебная записка.txt");
// Text of the box closed by OK after a cancelled request. Both cancel tests expect it as the last
// box.
const QString kNotMade = QStringLiteral("Документ по шаблону «Служебная записка.txt» не создан.");
// The question asked while the wait window stays open and the office does not answer in time.
// Answering No waits again, and the last test gets the question twice.
const QString kNotAnswering = QStringLiteral(
    "LibreOffice не отвечает.\n\n"
    "Закрыть LibreOffice? Несохранённые изменения в открытых в нём документах будут потеряны.\n\n"
    "Нажмите «Нет», чтобы подождать ещё.");
// The question asked when "Отмена" is pressed while the office shows the user's document. An
// office without the user's document is ended without asking.
const QString kStillBusy = QStringLiteral(
    "LibreOffice занят и не прерывает заполнение документа.\n\n"
    "Закрыть LibreOffice? Несохранённые изменения в открытых в нём документах будут потеряны.\n\n"
    "Нажмите «Нет», чтобы оставить его открытым.");

// The wait window's step: presses "Отмена" when told to.
std::function<void(QWidget*)> waitWindow(bool cancel)
{
    // Any modal window other than the wait window is closed. With cancel false, the wait window is
    // left alone.
    return [cancel](QWidget* modal) {
        auto* wait = qobject_cast<documents::OfficeWaitDialog*>(modal);
        if (!wait)
            modal->close();
        else if (cancel)
            QTest::mouseClick(wait->findChild<QPushButton*>(QStringLiteral("BTN_Cancel")), Qt::LeftButton);
    };
}

} // namespace

// Each slot runs on a program that init builds and cleanup destroys. officeProfile and the office
// outlive them until cleanupTestCase.
class DocumentsButtonTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestProgram> program;
    QTemporaryDir officeProfile;
    // Error reports caught by the reporter that init installs in place of showing them.
    QStringList messages;

    // The path handed to the script's choose step, inside the program's own files.
    QString templateFile() const { return program->file(QStringLiteral("Шаблоны документов/") + kTemplate); }

    void clickDocuments() { QTest::mouseClick(MainForm->bsSkinSpeedButton1, Qt::LeftButton); }

    // A request that fills the template without a message, on a running office.
    void requestWorks()
    {
        // Cleared so that a report from an earlier step in the same test does not fail this
        // request.
        messages.clear();
        ModalScript script;
        script.choose(templateFile());
        clickDocuments();
        QVERIFY(script.done());
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
        // A working request leaves the office process running, and the later tests need that
        // process to take its id.
        QVERIFY(office::Office::instance().processAlive());
    }

    // An edit of the project that the request posts and must keep.
    void editProject()
    {
        // Typed through the widget, so checkProjectIntact's look at the P record shows whether the
        // request posted the edit.
        MainForm->CONF_OBJECT->setText(QStringLiteral("Склад № 3"));
    }

    void checkProjectIntact()
    {
        // No modal window is left open, the window takes input again, the edit stands in both
        // widget and record, and the project was never saved to a file.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(MainForm->isEnabled());
        QCOMPARE(MainForm->CONF_OBJECT->text(), QStringLiteral("Склад № 3"));
        QCOMPARE(DM->P.fieldByName(QStringLiteral("З_Объект")).asString(), QStringLiteral("Склад № 3"));
        QVERIFY(CurrentProjectFile.isEmpty());
    }

private slots:
    void initTestCase()
    {
        // The office keeps its profile in officeProfile, which exists for this test case and is
        // removed with it.
        testing_support::UseOwnHeadlessOffice(officeProfile.filePath(QStringLiteral("profile")), QStringLiteral("kerbo-documents-button"));
    }

    // The office is shared by all slots, so it is ended once, after the last one.
    void cleanupTestCase() { office::Office::instance().end(); }

    void init()
    {
        program = std::make_unique<TestProgram>(QStringList(), [](const testing_support::TempDir& dir) {
            // Each program gets a templates folder holding this one single-line template.
            dir.write(QStringLiteral("Шаблоны документов/Служебная записка.txt"), "#ОБЪЕКТ\r\n");
        });
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        messages.clear();
        widgets::Application::setErrorReporter([this](const QString& message) { messages << message; });
    }

    void cleanup()
    {
        // Removed before the program goes, so nothing reported after this test lands in messages.
        widgets::Application::setErrorReporter({});
        program.reset();
    }

    void buttonAndItsMenu()
    {
        QPushButton* button = MainForm->bsSkinSpeedButton1;
        QVERIFY(button);
        QCOMPARE(button->objectName(), QStringLiteral("bsSkinSpeedButton1"));
        QCOMPARE(button->text(), QStringLiteral("Документы"));
        QCOMPARE(button->parentWidget(), static_cast<QWidget*>(MainForm->ReportPanel));
        QVERIFY(button->isVisible());
        QCOMPARE(MainForm->UniPopUp->objectName(), QStringLiteral("UniPopUp"));
        QCOMPARE(MainForm->N5->text(), QStringLiteral("Редактор"));
        // Which items show depends on the control the menu pops up for: the documents button shows
        // N5, and BTN_EditMode hides it.
        MainForm->UniPopUpPopup(button);
        QVERIFY(MainForm->N5->isVisible());
        MainForm->UniPopUpPopup(MainForm->BTN_EditMode);
        QVERIFY(!MainForm->N5->isVisible());
    }

    void clickPostsTheEstimateAndOffersTheTemplates()
    {
        // The spy is taken before the click, so any EstimateTotalChanged raised by posting the
        // estimate is caught.
        QSignalSpy recalculated(DM, &TDM::EstimateTotalChanged);
        ModalScript script;
        script.cancel();
        QTest::mouseClick(MainForm->bsSkinSpeedButton1, Qt::LeftButton);
        QVERIFY(script.done());
        // Cancelling still leaves the estimate recalculated.
        QVERIFY(!recalculated.isEmpty());
        // Compared as canonical paths, so a differently spelled path to the same folder still
        // matches.
        QCOMPARE(QDir(script.dialogFolder()).canonicalPath(), QDir(program->file(QStringLiteral("Шаблоны документов"))).canonicalPath());
        QCOMPARE(script.dialogSelection().size(), 0);
        QCOMPARE(script.dialogFilters(), QStringList{documents::kUserTemplatesFilter});
    }

    void aNameTypedBeforeIsNotOfferedAgain()
    {
        {
            // Typed, then cancelled.
            ModalScript script;
            script.handle([](QWidget* modal) {
                if (auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(QStringLiteral("Договор"));
                static_cast<QDialog*>(modal)->reject();
            });
            QTest::mouseClick(MainForm->bsSkinSpeedButton1, Qt::LeftButton);
            QVERIFY(script.done());
        }
        // A marker that no dialog gives. A dialog without fileNameEdit then fails the comparison
        // instead of passing with an empty name.
        QString offered = QStringLiteral("<not shown>");
        ModalScript script;
        // The second dialog's name field is read before rejecting. It must be empty, not holding
        // the "Договор" typed in the first dialog.
        script.handle([&offered](QWidget* modal) {
            if (auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                offered = name->text();
            static_cast<QDialog*>(modal)->reject();
        });
        QTest::mouseClick(MainForm->bsSkinSpeedButton1, Qt::LeftButton);
        QVERIFY(script.done());
        QCOMPARE(offered, QString());
    }

    void aStoppedOfficeLeavesTheWindowAnsweringAndTheProjectIntact()
    {
        requestWorks(); // our office runs
        office::Office& office = office::Office::instance();
        // Kept to tell, after the request, whether the old process ended and whether a new one
        // replaced it.
        const pid_t group = static_cast<pid_t>(office.pid());
        editProject();

        // Counts 20 ms timer ticks. Ticks counted after the wait window showed prove that the
        // event loop ran during the wait.
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        int ticksAtWait = -1;
        QString waitText;
        QString waitTitle;
        {
            // For as long as this block lasts, the real office process is held stopped.
            testing_support::StoppedProcess stopped(testing_support::RealOfficeProcess(group), 30000);
            QVERIFY(stopped.pid() > 0);
            // Office limits of 1500 and 1500 for this block, far below the 30000 given to the
            // stop.
            const testing_support::OfficeLimits limits(1500, 1500);
            ModalScript script;
            script.choose(templateFile()).handle([&](QWidget* modal) {
                // Only the wait window is recorded. The tick count at that moment is compared with
                // the final count below.
                if (auto* wait = qobject_cast<documents::OfficeWaitDialog*>(modal)) {
                    ticksAtWait = ticks;
                    waitText = wait->findChild<QLabel*>()->text();
                    waitTitle = wait->windowTitle();
                }
            });
            clickDocuments();
            QVERIFY(script.done());
            // The held process ends while the block still holds it, so the program ended it.
            QVERIFY(testing_support::ProcessEnds(stopped.pid()));
        }
        // The progress window showed while the request waited, and the
        // program's timers went on meanwhile.
        QCOMPARE(waitText, QStringLiteral("Заполнение документа по шаблону «%1»…").arg(kTemplate));
        QCOMPARE(waitTitle, QStringLiteral("Kerbo"));
        QVERIFY(ticksAtWait >= 0);
        QVERIFY(ticks > ticksAtWait);
        // Exactly one error report, and it names the template.
        QCOMPARE(messages, QStringList{QStringLiteral("LibreOffice не ответил вовремя, и программа его закрыла. "
                                                      "Документ по шаблону «%1» не создан.")
                                           .arg(kTemplate)});
        QVERIFY(testing_support::ProcessEnds(group));
        checkProjectIntact();

        // A new office, with a new process id, serves the next request, and the edit still stands.
        requestWorks();
        QVERIFY(office.pid() != group);
        checkProjectIntact();
    }

    void cancellingEndsTheWaitAtOnce()
    {
        requestWorks();
        office::Office& office = office::Office::instance();
        const pid_t group = static_cast<pid_t>(office.pid());
        editProject();
        {
            // Stopped for longer than the office's time limits: the request
            // must not wait for them.
            testing_support::StoppedProcess stopped(testing_support::RealOfficeProcess(group), 30000);
            QVERIFY(stopped.pid() > 0);
            ModalScript script;
            // "Отмена" is pressed in the wait window, and then the kNotMade box is closed with OK.
            script.choose(templateFile()).handleStaying(waitWindow(true)).press(QMessageBox::Ok);
            clickDocuments();
            QVERIFY(script.done());
            QCOMPARE(script.texts(), QStringList{kNotMade});
            // The process is not rescued but ended, and the cancel does not wait out the office's
            // limits, which this test leaves unlowered.
            QVERIFY(!stopped.rescued());
            // Holding nothing of the user's, the office was ended.
            QVERIFY(testing_support::ProcessEnds(stopped.pid()));
        }
        // The cancelled request reports through its box alone, not through the error reporter.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
        QVERIFY(testing_support::ProcessEnds(group));
        checkProjectIntact();

        requestWorks();
        checkProjectIntact();
    }

    void cancellingWhileTheOfficeShowsTheUsersDocumentAsksFirst()
    {
        requestWorks();
        QVERIFY(testing_support::TypeInNewDocument(QStringLiteral("Правки пользователя")));
        // This request comes after the user's document is typed, so the program sees the office
        // showing it.
        requestWorks(); // the office is seen showing it
        office::Office& office = office::Office::instance();
        const pid_t group = static_cast<pid_t>(office.pid());
        editProject();
        // No comes first. The office then survives, so the same group is still there to hold
        // stopped for the Yes round, after which a new office replaces it.
        for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            const bool end = answer == QMessageBox::Yes;
            testing_support::StoppedProcess stopped(testing_support::RealOfficeProcess(group), 30000);
            QVERIFY(stopped.pid() > 0);
            ModalScript script;
            script.choose(templateFile()).handleStaying(waitWindow(true)).press(answer).press(QMessageBox::Ok);
            clickDocuments();
            QVERIFY(script.done());
            QCOMPARE(script.texts(), (QStringList{kStillBusy, kNotMade}));
            QVERIFY(!stopped.rescued());
            // With Yes the process must end within the 10000 given. With No, a wait of 0 checks at
            // once that it is still alive.
            QCOMPARE(testing_support::ProcessEnds(stopped.pid(), end ? 10000 : 0), end);
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
            // Resumed so that an office kept after No can serve the next request.
            stopped.resume();
            // Left running, the office serves the next request.
            requestWorks();
            QCOMPARE(office.pid() == group, !end);
        }
        checkProjectIntact();
    }

    void anOfficeShowingTheUsersDocumentIsEndedOnlyWhenTheUserSaysSo()
    {
        requestWorks();
        QVERIFY(testing_support::TypeInNewDocument(QStringLiteral("Правки пользователя")));
        requestWorks();
        office::Office& office = office::Office::instance();
        const pid_t group = static_cast<pid_t>(office.pid());
        editProject();
        QStringList questions;
        QList<bool> officeAlive;
        {
            testing_support::StoppedProcess stopped(testing_support::RealOfficeProcess(group), 30000);
            QVERIFY(stopped.pid() > 0);
            const testing_support::OfficeLimits limits(1500, 1500);
            // Builds a handler that records the box text and whether the held process is alive at
            // that moment, then clicks the given button. Any other window is closed.
            const auto answer = [&](QMessageBox::StandardButton button) {
                return [&, button](QWidget* modal) {
                    auto* box = qobject_cast<QMessageBox*>(modal);
                    questions << (box ? box->text() : QStringLiteral("<not a message box>"));
                    officeAlive << !testing_support::ProcessEnds(stopped.pid(), 0);
                    if (box)
                        box->button(button)->click();
                    else
                        modal->close();
                };
            };
            ModalScript script;
            // Wait on once, then end it.
            script.choose(templateFile()).handleStaying(waitWindow(false)).handle(answer(QMessageBox::No)).handle(answer(QMessageBox::Yes));
            clickDocuments();
            QVERIFY(script.done());
            QVERIFY(!stopped.rescued());
            QVERIFY(testing_support::ProcessEnds(stopped.pid()));
        }
        QCOMPARE(questions, (QStringList{kNotAnswering, kNotAnswering}));
        // The office was alive at both questions, so it was not ended before the user answered
        // Yes.
        QCOMPARE(officeAlive, (QList<bool>{true, true}));
        QCOMPARE(messages, QStringList{QStringLiteral("LibreOffice не ответил вовремя, и программа его закрыла. "
                                                      "Документ по шаблону «%1» не создан.")
                                           .arg(kTemplate)});
        checkProjectIntact();
        requestWorks();
    }
};

KERBO_PROGRAM_TEST_MAIN(DocumentsButtonTest)
#include "DocumentsButton_test.moc"
