/*
 * Starts the program in a fixed order. It resets the project flags, sets the long month names and
 * fixes the program folder as the current directory. It then reads config.ini and the connection
 * template, may load the skin, loads the calculation workbook and connects the reference
 * databases. Last it fills the main window's lists and the chapter frames and opens a project.
 * Fatal problems leave as StartupError, while a missing calculation workbook is only reported. The
 * configuration reader stays in a function-local holder that Config reads and ReleaseConfig
 * empties.
 */
#include "core/InitApplication.h"

#include "chapters/ChapterFrame.h"
#include "chapters/ChapterFrames.h"
#include "chapters/ChapterLayoutFiles.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "core/ProjectFiles.h"
#include "core/ProjectState.h"
#include "core/TDM.h"
#include "core/TMainForm.h"
#include "platform/format/FormatSettings.h"
#include "platform/ini/IniFile.h"
#include "platform/sheet/biff/XlsFile.h"
#include "refbooks/TConfigForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

std::unique_ptr<ini::IniFile>& configHolder()
{
    // Filled by InitApplication; it lives until ReleaseConfig.
    static std::unique_ptr<ini::IniFile> holder;
    return holder;
}

QString readConnectionTemplate(const QString& basesPath)
{
    const QString fileName = basesPath + QStringLiteral("connection.str");
    QFile file(fileName);
    // Without a readable template no database can be opened, so start-up stops here.
    if (!file.open(QIODevice::ReadOnly))
        throw StartupError(QStringLiteral("Невозможно прочитать файл подключения к базам данных: %1").arg(fileName).toStdString());
    // Only the first line counts; it is decoded the way the ini reader decodes text, then trimmed.
    QString line = ini::decodeText(file.readLine()).trimmed();
    // The template must hold exactly one %s, where the database file name goes: file:%s?mode=rw
    // passes, while file:%s%s and a line without %s fail.
    if (line.count(QStringLiteral("%s")) != 1)
        throw StartupError(QStringLiteral("Файл подключения к базам данных повреждён: %1").arg(fileName).toStdString());
    return line;
}

void loadSkin(const QString& skinFolder)
{
    QFile sheet(skinFolder + QStringLiteral("2010Silver_Aero/skin.qss"));
    // A missing or unreadable skin file is skipped, and the default look stays.
    if (sheet.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

} // namespace

const QStringList& GenitiveMonthNames()
{
    static const QStringList names = {
        QStringLiteral("Января"), QStringLiteral("Февраля"), QStringLiteral("Марта"),    QStringLiteral("Апреля"),
        QStringLiteral("Мая"),    QStringLiteral("Июня"),    QStringLiteral("Июля"),     QStringLiteral("Августа"),
        QStringLiteral("Сентября"), QStringLiteral("Октября"), QStringLiteral("Ноября"), QStringLiteral("Декабря")};
    return names;
}

void LoadCalculationWorkbook(sheet::Workbook& workbook, const QString& fileName)
{
    try {
        sheet::biff::XlsFile().load(fileName, QString(), workbook);
    } catch (...) {
        // Leaves one empty sheet behind, so the costs read 0 instead of failing on a missing
        // sheet.
        if (workbook.sheetCount() == 0)
            workbook.addSheet(QStringLiteral("Sheet1"));
        throw;
    }
    sheet::WorkbookOptions options = workbook.options();
    options.maxChange = 0.01;
    options.precisionAsDisplayed = true;
    workbook.setOptions(options);
    workbook.sheet(0).setDefaultDecimals(2);
}

ini::IniFile* Config()
{
    return configHolder().get();
}

void ReleaseConfig()
{
    configHolder().reset();
}

void InitApplication(const QString& programFolder, const QStringList& arguments)
{
    ProjectModified = false;
    ProjectPartyChosen = false;

    // Copies the twelve genitive names, index 0 to 11, into the process-wide format, so that long
    // dates use them.
    for (int m = 0; m < 12; ++m)
        format::settings().longMonthNames[m] = GenitiveMonthNames()[m];

    Paths& p = paths();
    p.AppPath = QDir(programFolder).absolutePath() + u'/';
    // Relative paths then resolve against the program folder, and the trailing slash lets file
    // names be appended directly.
    QDir::setCurrent(p.AppPath);

    // Must come before readConfiguredPaths and every later step, which take their folders from
    // this reader.
    configHolder() = std::make_unique<ini::IniFile>(p.AppPath + QStringLiteral("config.ini"));
    const ini::IniFile& config = *configHolder();
    readConfiguredPaths(config, p);
    // Read after the paths, because the file lies in the bases folder.
    p.ConnectionTemplate = readConnectionTemplate(p.BasesPath);

    if (config.readBool(QStringLiteral("ИНТЕРФЕЙС"), QStringLiteral("SkinEnabled"), false))
        loadSkin(p.SkinFolder);

    // Without its workbook the program still starts: every cost reads 0.
    const QString calculationWorkbook = p.BasesPath + QStringLiteral("calc.xls");
    try {
        LoadCalculationWorkbook(DM->XLSCalculator, calculationWorkbook);
    } catch (const std::exception&) {
        ShowMessage(QStringLiteral("невозможно загрузить файл вычислений: ") + calculationWorkbook);
    }

    // CalcDisabled stays true for the whole connection step and is set back to false on both the
    // normal and the throwing path.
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

    // Fills the list once now; UniqueConnection keeps it refilled whenever the configuration
    // form's list changes, without a second connection to the same slot.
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
    if (!arguments.isEmpty() && QFileInfo(arguments.first()).isFile() && OpenProject(arguments.first()))
        return;
    // Reached when no argument is given, when the first argument is not an existing file, or when
    // OpenProject returned false.
    NewProject();
}
