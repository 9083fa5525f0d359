#include "mainwindow/InitApplication.h"

#include "chapters/ChapterFrame.h"
#include "chapters/ChapterFrames.h"
#include "chapters/ChapterLayoutFiles.h"
#include "core/DatabaseErrors.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "core/ProjectFiles.h"
#include "core/ProjectState.h"
#include "core/TDM.h"
#include "core/WorkingCopyClaim.h"
#include "mainwindow/ProgramMain.h"
#include "mainwindow/TMainForm.h"
#include "platform/format/FormatSettings.h"
#include "platform/ini/IniFile.h"
#include "platform/sheet/biff/XlsFile.h"
#include "refbooks/TConfigForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString readConnectionTemplate(const QString& basesPath)
{
    const QString fileName = basesPath + QStringLiteral("connection.str");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw StartupError(QStringLiteral("Невозможно прочитать файл подключения к базам данных: %1").arg(fileName).toStdString());
    QString line = ini::decodeText(file.readLine()).trimmed();
    if (line.count(QStringLiteral("%s")) != 1)
        throw StartupError(QStringLiteral("Файл подключения к базам данных повреждён: %1").arg(fileName).toStdString());
    const QString problem = ConnectionTemplateProblem(line);
    if (!problem.isEmpty())
        throw StartupError(QStringLiteral("Файл подключения к базам данных %1: %2.").arg(fileName, problem).toStdString());
    return line;
}

void loadSkin(const QString& skinFolder)
{
    QFile sheet(skinFolder + QStringLiteral("2010Silver_Aero/skin.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

} // namespace

void InitApplication(const QString& programFolder, const QStringList& arguments)
{
    ProjectModified = false;
    ProjectPartyChosen = false;

    for (int m = 0; m < 12; ++m)
        format::settings().longMonthNames[m] = GenitiveMonthNames()[m];

    // A relative project name means the folder the program was started in,
    // which stops being the current folder right below.
    const QString project = ProjectToPass(arguments);
    Paths& p = paths();
    p.AppPath = QDir(programFolder).absolutePath() + u'/';
    QDir::setCurrent(p.AppPath);

    const ini::IniFile& config = OpenConfig(p.AppPath + QStringLiteral("config.ini"));
    readConfiguredPaths(config, p);
    // Nothing of the working copy is touched while another copy uses it.
    if (!ClaimWorkingCopy(WorkingCopyClaim(), p.TEMPDB))
        throw StartupError(WorkingCopyTakenMessage(p.AppPath, p.TEMPDB, project).toStdString());
    p.ConnectionTemplate = readConnectionTemplate(p.BasesPath);

    if (config.readBool(QStringLiteral("ИНТЕРФЕЙС"), QStringLiteral("SkinEnabled"), false))
        loadSkin(p.SkinFolder);

    // Without its workbook the program still starts, but calculates nothing.
    const QString calculationWorkbook = p.BasesPath + QStringLiteral("calc.xls");
    DM->UnloadedCalculationWorkbook.clear();
    try {
        LoadCalculationWorkbook(DM->XLSCalculator, calculationWorkbook);
    } catch (const std::exception&) {
        DM->UnloadedCalculationWorkbook = calculationWorkbook;
        ShowMessage(QStringLiteral("невозможно загрузить файл вычислений: ") + calculationWorkbook);
    }

    DM->CalcDisabled = true;
    try {
        ConnectReferenceDatabases();
    } catch (...) {
        DM->CalcDisabled = false;
        throw;
    }
    DM->CalcDisabled = false;
    // Without the core database there are no defaults for a project: the
    // missing file has been reported, and the program cannot go on.
    if (!DM->CORE.isConnected())
        throw StartupError("");

    MainForm->FillVatList();
    if (ConfigForm)
        QObject::connect(ConfigForm, &TConfigForm::vatListChanged, MainForm, &TMainForm::FillVatList,
                         Qt::UniqueConnection);
    // The chapters' captions and lists; their parameter panels stay locked
    // until the main window's edit mode.
    for (int n = 1; n <= 9; ++n)
        LoadTabStrings(n, ChapterFrameOf(n)->RzTabControl);
    MainForm->SetChapterPanelsEnabled(false);

    // The project named on the command line, or a new one; a file that
    // cannot be opened has been reported, and a new project stands in.
    if (!project.isEmpty() && OpenProject(project))
        return;
    NewProject();
}
