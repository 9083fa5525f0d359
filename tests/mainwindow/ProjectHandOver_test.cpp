// A project handed over by a later copy while a question of the running
// one is open waits for it: no second question opens on top, and the
// project opens through the usual question about unsaved edits once no modal
// window is left, or not at all when the program closes meanwhile.

#include "ModalScript.h"
#include "TestProgram.h"
#include "core/ProjectState.h"
#include "mainwindow/ProgramMain.h"
#include "mainwindow/ProjectHandOver.h"
#include "mainwindow/TMainForm.h"
#include "platform/shell/SingleInstance.h"
#include "support/ProgramTestMain.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using testing_support::ScopedEnvironment;
using testing_support::TempDir;

namespace {

QByteArray emptyProject()
{
    QFile file(QStringLiteral(KERBO_PROGRAM_DIR "/DB/dummy.mdb"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The running copy, serving later copies, and one later copy, with a
// runtime folder of their own.
struct TwoCopies {
    TwoCopies()
        : first(QStringLiteral("Kerbo"))
        , later(QStringLiteral("Kerbo"))
    {
        env.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        if (!first.tryBecomeFirst() || later.tryBecomeFirst())
            throw std::runtime_error("the two copies did not sort themselves out");
        ServeLaterCopies(first);
    }

    TempDir runtime;
    ScopedEnvironment env;
    shell::SingleInstance first;
    shell::SingleInstance later;
};

// A step of the script: notes the question and which project was open
// when it came, then answers it.
std::function<void(QWidget*)> note(QStringList& seen, QMessageBox::StandardButton answer)
{
    return [&seen, answer](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        seen << (box ? box->text() : modal->objectName()) + QStringLiteral(" | ") + CurrentProjectFile;
        if (box && box->button(answer))
            box->button(answer)->click();
        else
            modal->close();
    };
}

} // namespace

class ProjectHandOverTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aProjectHandedOverDuringTheExitQuestionWaitsForIt_data()
    {
        QTest::addColumn<bool>("exit");
        QTest::newRow("the user stays") << false;
        QTest::newRow("the program closes") << true;
    }

    void aProjectHandedOverDuringTheExitQuestionWaitsForIt()
    {
        QFETCH(bool, exit);
        TestProgram program;
        TwoCopies copies;
        const QString project = program.dir().write(QStringLiteral("Проекты/Склад.kbp"), emptyProject());
        MainForm->show();
        ProjectModified = true; // a quantity was edited
        const QString before = CurrentProjectFile;

        QSignalSpy arrived(&copies.first, &shell::SingleInstance::openRequested);
        QStringList seen;
        bool handedOver = false;
        bool questionOnTop = false;
        ModalScript script;
        script
            .handle([&](QWidget* question) {
                // Without an answer yet, the user starts the program with another project.
                seen << qobject_cast<QMessageBox*>(question)->text() + QStringLiteral(" | ") + CurrentProjectFile;
                handedOver = testing_support::handOverAsLaterCopy(copies.later.socketPath(), project)
                                 == shell::SingleInstance::HandOver::Taken
                             && QTest::qWaitFor([&arrived] { return arrived.count() == 1; }, 10000);
                questionOnTop = QApplication::activeModalWidget() == question;
                qobject_cast<QMessageBox*>(question)->button(QMessageBox::No)->click();
            })
            .handle(note(seen, exit ? QMessageBox::Yes : QMessageBox::No))
            .handle(note(seen, QMessageBox::No))
            .handle(note(seen, QMessageBox::No)); // only were a question stacked

        QCOMPARE(MainForm->close(), exit);
        QVERIFY(handedOver);
        QVERIFY(questionOnTop);

        const QString save = QStringLiteral("Сохранить текущий файл? | ") + before;
        const QString quit = QStringLiteral("Выйти из программы? | ") + before;
        if (exit) {
            // Closing dropped the project; nothing more is asked.
            for (int turn = 0; turn < 3; ++turn)
                QCoreApplication::processEvents();
            QCOMPARE(seen, (QStringList{save, quit}));
            QCOMPARE(CurrentProjectFile, before);
        } else {
            QTRY_COMPARE(CurrentProjectFile, project);
            QCOMPARE(seen, (QStringList{save, quit, save}));
            QVERIFY(!ProjectModified);
        }
    }

    // Of projects handed over while a window is open, the last one opens,
    // after the window, and after every window opened over it, has closed.
    void theLastOfSeveralWaitingProjectsOpensOnceEveryWindowIsClosed()
    {
        QStringList opened;
        QWidget window;
        window.show();
        ProjectHandOver handOver(&window, [&opened](const QString& file) { opened << file; });
        QStringList seen;
        ModalScript script;
        script
            .handle([&](QWidget* outer) {
                handOver.take(QStringLiteral("/a.kbp"));
                QMessageBox inner(QMessageBox::Question, QStringLiteral("Kerbo"), QStringLiteral("inner"),
                                  QMessageBox::Ok, outer);
                handOver.take(QStringLiteral("/b.kbp"));
                inner.exec();
                seen << QStringLiteral("inner closed: ") + opened.join(u',');
                qobject_cast<QMessageBox*>(outer)->button(QMessageBox::Ok)->click();
            })
            .handle(note(seen, QMessageBox::Ok));
        QMessageBox outer(QMessageBox::Question, QStringLiteral("Kerbo"), QStringLiteral("outer"), QMessageBox::Ok,
                          &window);
        outer.exec();
        QVERIFY(handOver.waiting());
        QTRY_COMPARE(opened, QStringList{QStringLiteral("/b.kbp")});
        QCOMPARE(seen, (QStringList{QStringLiteral("inner | "), QStringLiteral("inner closed: ")}));
        QVERIFY(script.done());
    }
};

KERBO_PROGRAM_TEST_MAIN(ProjectHandOverTest)

#include "ProjectHandOver_test.moc"
