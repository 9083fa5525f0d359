#include "mainwindow/ProgramMain.h"

#include "chapters/ChapterFrames.h"
#include "chapters/ChapterLayoutFiles.h"
#include "chapters/TFrmTab1.h"
#include "chapters/TFrmTab2.h"
#include "chapters/TFrmTab3.h"
#include "chapters/TFrmTab4.h"
#include "chapters/TFrmTab5.h"
#include "chapters/TFrmTab6.h"
#include "chapters/TFrmTab7.h"
#include "chapters/TFrmTab8.h"
#include "chapters/TFrmTab9.h"
#include "chapters/THintForm.h"
#include "chapters/TfrmValueListEditor.h"
#include "mainwindow/DesktopIntegration.h"
#include "mainwindow/InitApplication.h"
#include "mainwindow/MessageBoxes.h"
#include "mainwindow/ProgramTitle.h"
#include "mainwindow/ProjectHandOver.h"
#include "mainwindow/StartDecision.h"
#include "mainwindow/TAboutBox.h"
#include "core/ProjectFiles.h"
#include "core/QtTranslations.h"
#include "core/TDM.h"
#include "core/WorkingCopyClaim.h"
#include "mainwindow/TKoeffCalcFrm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TPreloadForm.h"
#include "documents/TKeyForm.h"
#include "documents/UserTemplates.h"
#include "platform/format/FormatSettings.h"
#include "platform/shell/FileCopy.h"
#include "platform/shell/SharedFileClaim.h"
#include "platform/shell/SingleInstance.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/Application.h"
#include "core/TUSER_DATA.h"
#include "refbooks/TAGENTS_Form.h"
#include "refbooks/TConfigForm.h"
#include "refbooks/TFIRMS_Form.h"
#include "refbooks/TNotepadForm.h"

#include <QFileInfo>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

// One entry of the creation order: what to create, and the bar's value right
// after it (0 leaves the bar as it is).
struct CreationStep {
    const char* name;
    std::function<void()> create;
    int progress;
};

std::vector<std::function<void()>>& releaseActions()
{
    static std::vector<std::function<void()>> actions;
    return actions;
}

template <typename T>
std::function<void()> instance(T*& global)
{
    return [&global] {
        global = new T();
        releaseActions().push_back([&global] {
            delete global;
            global = nullptr;
        });
    };
}

// Hands frame n to the main window: its place in the window's chapter area,
// its hint popup and focus parking, and the chapter routines the window runs
// (defaults of a new project, saving the defaults, writing the factors of an
// opened project); the layout files get the window's quantities and switches.
void RegisterChapterFrame(int n)
{
    ChapterFrame* frame = ChapterFrameOf(n);
    MainForm->ChapterFrames.at(static_cast<std::size_t>(n - 1)) = frame;
    QObject::connect(frame, &ChapterFrame::hintMenuRequested, MainForm, &TMainForm::PopupHint);
    QObject::connect(frame, &ChapterFrame::focusParkRequested, MainForm,
                     [] { MainForm->NullFocus->setFocus(Qt::OtherFocusReason); });
    MainForm->LoadChapterDefaults = [](int chapter) { LoadTabDefaults(chapter, ChapterFrameOf(chapter)->RzTabControl); };
    MainForm->SaveChapterDefaults = [](int chapter) { SaveTabDefaults(chapter, ChapterFrameOf(chapter)->RzTabControl); };
    MainForm->WriteChapterFactors = [](int chapter) { ChapterFrameOf(chapter)->ApplySettings(nullptr); };
    SetChapterQuantityControls(
        [](int c) { return MainForm ? MainForm->TabField.at(static_cast<std::size_t>(c - 1)) : nullptr; },
        [](int c) -> QCheckBox* { return MainForm ? MainForm->ACheck.at(static_cast<std::size_t>(c - 1)) : nullptr; });
}

// A chapter frame, handed to the main window as soon as it exists.
template <typename T>
std::function<void()> chapterFrame(T*& global, int n)
{
    return [create = instance(global), n] {
        create();
        RegisterChapterFrame(n);
    };
}

// Chapter frame 1 is laid out at its start-up height before any other frame exists.
std::function<void()> firstChapterFrame()
{
    return [create = chapterFrame(FrmTab1, 1)] {
        create();
        FrmTab1->resize(FrmTab1->width(), 1000);
        FrmTab1->RebuildGUI();
    };
}

// The creation order of the program's windows and data modules. Entries
// without a creator are the subsystems that this build does not carry yet;
// the bar still moves at their place.
std::vector<CreationStep> creationOrder()
{
    return {
        {"DM", instance(DM), 0},
        {"USER_DATA", instance(USER_DATA), 10},
        {"MainForm", instance(MainForm), 0},
        {"HintForm", instance(HintForm), 20},
        {"FrmTab1", firstChapterFrame(), 30},
        {"FrmTab2", chapterFrame(FrmTab2, 2), 40},
        {"FrmTab3", chapterFrame(FrmTab3, 3), 50},
        {"FrmTab4", chapterFrame(FrmTab4, 4), 0},
        {"FrmTab5", chapterFrame(FrmTab5, 5), 0},
        {"FrmTab6", chapterFrame(FrmTab6, 6), 0},
        {"FrmTab7", chapterFrame(FrmTab7, 7), 0},
        {"FrmTab8", chapterFrame(FrmTab8, 8), 0},
        {"FrmTab9", chapterFrame(FrmTab9, 9), 0},
        {"frmValueListEditor", instance(frmValueListEditor), 0},
        {"ConfigForm", instance(ConfigForm), 60},
        {"NotepadForm", instance(NotepadForm), 70},
        {"AboutBox", instance(AboutBox), 80},
        {"AGENTS_Form", instance(AGENTS_Form), 0},
        {"FIRMS_Form", instance(FIRMS_Form), 0},
        {"KeyForm", instance(KeyForm), 90},
        {"KoeffCalcFrm", instance(KoeffCalcFrm), 95},
    };
}

// Holds this process's claim to be the one running copy.
shell::SingleInstance* singleInstance = nullptr;

// How long a later copy waits for the running copy to take its project: long
// enough for a start-up on a slow machine.
constexpr std::chrono::seconds kHandOverPatience{30};

} // namespace

QString ProjectToPass(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return QString();
    const QString file = QFileInfo(arguments.first()).absoluteFilePath();
    switch (shell::KindOf(file)) {
    case shell::FileKind::Folder:
        return QString();
    case shell::FileKind::Missing:
        // A file in a folder closed to the user is passed on all the same:
        // the open says why it cannot be read.
        return shell::FolderWithoutAccess(file).isEmpty() ? QString() : file;
    default:
        return file;
    }
}

void ServeLaterCopies(shell::SingleInstance& instance)
{
    QObject::connect(&instance, &shell::SingleInstance::raiseRequested, MainForm, &TMainForm::bringForward);
    // As the open command: unsaved edits are asked about first, though never
    // on top of a window the user has not finished with.
    auto* handOver = new ProjectHandOver(
        MainForm,
        [](const QString& file) {
            if (AskToSaveChanges())
                OpenProject(file);
        },
        &instance);
    QObject::connect(&instance, &shell::SingleInstance::openRequested, MainForm, [handOver](const QString& file) {
        MainForm->bringForward();
        handOver->take(file);
    });
    // Copies of other sessions find this one through the working copy.
    WorkingCopyClaim().setContact(instance.socketPath());
    instance.serve();
}

void CreateInstancesAndInit(TPreloadForm& preload, const QString& programFolder, const QStringList& arguments)
{
    InstallMessageBoxes();
    for (const CreationStep& step : creationOrder()) {
        if (step.create)
            step.create();
        if (step.progress > 0)
            preload.setProgress(step.progress);
    }
    InitApplication(programFolder, arguments);
    preload.setProgress(100);
}

void ReleaseInstances()
{
    auto& actions = releaseActions();
    while (!actions.empty()) {
        actions.back()();
        actions.pop_back();
    }
    ReleaseConfig();
    WorkingCopyClaim().release();
}

int ProgramMain(int argc, char** argv)
{
    widgets::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kerbo"));
    QApplication::setWindowIcon(ProgramIcon());
    format::initFromSystemLocale();
    InstallMessageBoxes();
    InstallQtTranslations();

    try {
        // A copy that does not run hands the project named here to the
        // running one, or says why it was not opened, and ends without a
        // window of its own.
        const QString programFolder = QApplication::applicationDirPath();
        const QString project = ProjectToPass(QApplication::arguments().mid(1));
        singleInstance = new shell::SingleInstance(AppCaption, qApp);
        const StartDecision decision = DecideStart(*singleInstance, WorkingCopyClaim(), programFolder, project,
                                                   QDeadlineTimer(kHandOverPatience));
        if (decision.outcome != StartDecision::Outcome::Start) {
            const QString refusal = StartRefusal(decision, programFolder, project, kHandOverPatience);
            if (refusal.isEmpty())
                return 0;
            ShowError(refusal);
            return 1;
        }
    } catch (const std::exception& error) {
        ShowMessage(QString::fromUtf8(error.what()));
        return 1;
    }

    // A double click on a project file in the file manager starts this
    // program with the file.
    InstallDesktopIntegration(QCoreApplication::applicationFilePath());

    try {
        auto preload = std::make_unique<TPreloadForm>();
        preload->show();
        preload->setProgress(0);
        QStringList arguments = QApplication::arguments();
        arguments.removeFirst();
        CreateInstancesAndInit(*preload, QApplication::applicationDirPath(), arguments);
    } catch (const std::exception& error) {
        // An empty text: the failure has been reported where it happened.
        if (*error.what())
            ShowMessage(QString::fromUtf8(error.what()));
        ReleaseInstances();
        return 1;
    }

    ServeLaterCopies(*singleInstance);
    MainForm->show();
    const int code = app.exec();
    documents::DocumentsFinalization();
    ReleaseInstances();
    return code;
}
