#include "core/ProjectFiles.h"

#include "core/DatabaseErrors.h"
#include "core/Log.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "core/ProjectState.h"
#include "core/ProjectValues.h"
#include "core/RecalcTabs.h"
#include "core/TemporaryFolder.h"
#include "core/WorkingCopyJournal.h"
#include "core/TDM.h"
#include "platform/db/Error.h"
#include "platform/shell/FileCopy.h"
#include "platform/shell/SystemErrorText.h"
#include "core/TUSER_DATA.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

// The calculation stays locked while a routine loads or posts the project.
class CalculationLock {
public:
    CalculationLock() { DM->CalcDisabled = true; }
    ~CalculationLock() { DM->CalcDisabled = false; }
    CalculationLock(const CalculationLock&) = delete;
    CalculationLock& operator=(const CalculationLock&) = delete;
};

class SuspendedControls {
public:
    explicit SuspendedControls(db::Query& query)
        : query_(query)
    {
        query_.disableControls();
    }
    ~SuspendedControls() { query_.enableControls(); }
    SuspendedControls(const SuspendedControls&) = delete;
    SuspendedControls& operator=(const SuspendedControls&) = delete;

private:
    db::Query& query_;
};

ProjectView*& installedView()
{
    static ProjectView* view = nullptr;
    return view;
}

ProjectView& view()
{
    static ProjectView silent;
    return installedView() ? *installedView() : silent;
}

void showGauge(int value)
{
    view().showProgress(value);
}

void hideGauge()
{
    view().hideProgress();
}

void setCaption(const QString& project)
{
    view().setCaption(AppCaption + QStringLiteral(" : ") + project);
}

void showFirstChapter()
{
    view().showFirstChapter();
}

QStringList numbered(const QString& stem)
{
    QStringList names;
    for (int n = 1; n <= 9; ++n)
        names << stem + QString::number(n);
    return names;
}

// The fields that the program reads without looking first, per project query.
QStringList requiredFields(const QString& query)
{
    if (query == QStringLiteral("FieldVal"))
        return numbered(QStringLiteral("FieldVal"));
    if (query == QStringLiteral("TCh"))
        return numbered(QStringLiteral("En"));
    if (query == QStringLiteral("P"))
        return {QStringLiteral("Договорный коэфф"), QStringLiteral("Договорный коэфф вкл"),
                QStringLiteral("Действ коэфф инфляции"), QStringLiteral("НДС")};
    return {};
}

// The queries whose one record the program reads as it stands: a project
// without it is no project (the other tables get their row on the first edit).
bool recordRequired(const QString& query)
{
    return query == QStringLiteral("P");
}

QString notAProject(const QString& fileName)
{
    return QStringLiteral("Файл «%1» не является файлом проекта KERBO или повреждён").arg(fileName);
}

// What a project's name stands for when it is no file to read.
QString notAFile(shell::FileKind kind)
{
    switch (kind) {
    case shell::FileKind::Pipe:
        return QStringLiteral("это именованный канал, а не файл");
    case shell::FileKind::Socket:
        return QStringLiteral("это сокет, а не файл");
    case shell::FileKind::Device:
        return QStringLiteral("это устройство, а не файл");
    case shell::FileKind::Folder:
        return QStringLiteral("это папка, а не файл");
    default:
        return QStringLiteral("это не обычный файл");
    }
}

// Replaces the working copy by the staged file, with WORK closed; stale
// journals of the old working copy must not be played into the new one.
// Returns 0, or the system's error number of the failure.
int replaceWorkingCopy(const QString& staged, const QString& target)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(target + QString::fromLatin1(suffix));
    return std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) == 0 ? 0 : errno;
}

// A byte copy of the working copy into target that replaces target only
// when complete; a failure says why, with the file it concerns.
void writeCopy(const QString& workingCopy, const QString& target)
{
    const auto failure = [&target](const QString& reason) {
        return ProjectFileError(
            QStringLiteral("Невозможно сохранить проект в файл «%1»: %2").arg(target, reason).toStdString());
    };
    try {
        shell::CopyFile(workingCopy, target);
    } catch (const shell::NotARegularFile&) {
        throw failure(QStringLiteral("рабочая копия проекта «%1» не является файлом").arg(workingCopy));
    } catch (const shell::FileError& error) {
        const QString cause = shell::systemErrorText(error.errorNumber());
        if (error.fileName() == workingCopy)
            throw failure(QStringLiteral("рабочая копия проекта «%1» не читается: %2").arg(workingCopy, cause));
        throw failure(cause);
    }
}

// Says which setting to change when the working copy's folder is closed to
// the user; nothing when the failure has another cause.
std::string workingFolderAdvice(const QString& workingCopy)
{
    const QString folder = QFileInfo(workingCopy).absolutePath();
    return CanCreateFilesIn(folder) ? std::string() : ("\n" + TemporaryFolderAdvice(folder)).toStdString();
}

// Why a project file could not be copied into the working copy: the file
// itself could not be read, or the working copy's folder took no copy.
std::string copyFailure(const QString& source, const QString& workingCopy, const shell::FileError& error)
{
    const QString cause = shell::systemErrorText(error.errorNumber());
    if (error.fileName() == source)
        return QStringLiteral("Невозможно открыть файл «%1»: %2").arg(source, cause).toStdString();
    return QStringLiteral("Невозможно скопировать файл «%1» в рабочую копию проекта «%2»: %3")
               .arg(source, workingCopy, cause)
               .toStdString()
        + workingFolderAdvice(workingCopy);
}

// A database failure while a copy of a project file is checked: a file that
// is no project, or one that cannot be used for a cause the user can act on.
ProjectFileError unusableProject(const QString& fileName, const db::Error& error)
{
    switch (ProblemOfDatabaseError(error)) {
    case shell::FileProblem::NotADatabase:
    case shell::FileProblem::Damaged:
    case shell::FileProblem::Other:
        return ProjectFileError((notAProject(fileName) + u'.').toStdString());
    default:
        return ProjectFileError(
            QStringLiteral("Невозможно открыть файл «%1»: %2").arg(fileName, DescribeDatabaseError(error)).toStdString());
    }
}

// Copies the fields of one party record into another by position, from
// field `first` on; records of one kind have the same fields in one order.
void copyParty(db::Query& from, db::Query& to, int first)
{
    if (!to.isEditing())
        to.edit();
    if (!from.isActive() || from.isEmpty())
        return;
    const int count = std::min(from.fieldCount(), to.fieldCount());
    for (int i = first; i < count; ++i)
        to.field(i).setValue(from.field(i).value());
}

void fillCustomer()
{
    db::Query& from = USER_DATA->DEFAULT_AGENT;
    db::Query& to = DM->PA;
    // The customer keeps the template's ID.
    copyParty(from, to, 1);
    if (from.isActive() && !from.isEmpty()) {
        const QString fullName = from.fieldByName(QStringLiteral("Полное наименование")).asString();
        to.fieldByName(QStringLiteral("Полное наименование"))
            .setAsString(fullName.isEmpty() ? from.fieldByName(QStringLiteral("Наименование")).asString() : fullName);
    }
    to.post();
}

void fillContractor()
{
    db::Query& to = DM->FA;
    copyParty(USER_DATA->DEFAULT_FIRM, to, 0);
    to.post();
    to.close();
    to.open();
}

void fillProjectRecord()
{
    db::Query& defaults = DM->DEFAULTS;
    db::Query& project = DM->P;
    const auto copy = [&](const char* name) {
        const QString field = QString::fromUtf8(name);
        project.fieldByName(field).setValue(defaults.fieldByName(field).value());
    };
    copy("Письмо");
    copy("Действ коэфф инфляции");
    copy("Договорный коэфф");
    copy("Договорный коэфф вкл");
    copy("НДС");
    const QDate today = QDate::currentDate();
    project.fieldByName(QStringLiteral("Номер договора")).setAsString(QStringLiteral("1"));
    project.fieldByName(QStringLiteral("Дата договора")).setAsDate(today);
    project.fieldByName(QStringLiteral("Дата")).setAsDate(today);
    project.fieldByName(QStringLiteral("Номер")).setAsString(QStringLiteral("1"));
    copy("П_Фирма");
    project.post();
}

template <typename Action>
void forEachChapter(Action action)
{
    for (int n = 1; n <= 9; ++n)
        action(n);
}

// The switches as the window shows them go into the project's switch record.
void storeSwitches()
{
    db::Query& switches = DM->TCh;
    if (!switches.isActive())
        return;
    SuspendedControls suspended(switches);
    switches.edit();
    for (int n = 1; n <= 9; ++n) {
        if (const std::optional<bool> on = view().chapterSwitch(n))
            switches.fieldByName(QStringLiteral("En%1").arg(n)).setAsBoolean(*on);
    }
    switches.post();
    PostByMoving(DM->WORK);
}

void postProjectRecords()
{
    for (db::Query* query : {&DM->FieldVal, &DM->P, &DM->PA, &DM->FA}) {
        if (!query->isActive())
            continue;
        query->edit();
        query->post();
        query->first();
    }
}

} // namespace

void InstallProjectView(ProjectView* installed)
{
    installedView() = installed;
}

ProjectView& InstalledProjectView()
{
    return view();
}

void PostByMoving(db::Connection& connection)
{
    for (db::Query* query : connection.queries()) {
        if (!query->isActive())
            continue;
        try {
            query->last();
            query->first();
        } catch (const std::exception&) {
            // One dataset's failure does not keep the others from posting.
        }
    }
}

void CheckProjectDatabase(const QString& fileName, const QString& shownName)
{
    const QString& shown = shownName.isEmpty() ? fileName : shownName;
    try {
        db::Connection probe(QStringLiteral("CHECK"));
        // Immutable: a database in WAL mode would otherwise get its -shm and
        // -wal files made beside the user's file.
        probe.setConnectionString(
            db::Connection::connectionString(QStringLiteral("file:%s?mode=ro&immutable=1"), fileName));
        probe.open();
        for (const db::Query* query : DM->WORK.queries()) {
            db::Query copy(probe, query->name());
            copy.setSql(query->sql());
            copy.setMaxRecords(query->maxRecords());
            copy.open();
            if (recordRequired(query->name()) && copy.isEmpty())
                throw ProjectFileError(
                    (notAProject(shown) + QStringLiteral(": в нём нет записи с реквизитами проекта.")).toStdString());
            for (const QString& field : requiredFields(query->name())) {
                if (!copy.findField(field))
                    throw ProjectFileError(
                        (notAProject(shown) + QStringLiteral(": нет поля «%1».").arg(field)).toStdString());
            }
            // A value of the wrong kind or out of range would stop the load half-way.
            if (const QString fault = ProjectValueFault(copy); !fault.isEmpty())
                throw ProjectFileError((notAProject(shown) + QStringLiteral(": %1.").arg(fault)).toStdString());
        }
    } catch (const db::Error& error) {
        throw unusableProject(shown, error);
    }
}

void CopyToTempDatabase(const QString& source, const QString& target)
{
    // Looked at as the user is (not as access() does, with the real user).
    if (shell::KindOf(source) == shell::FileKind::Missing) {
        const QString closed = shell::FolderWithoutAccess(source);
        if (!closed.isEmpty())
            throw ProjectFileError(
                QStringLiteral("Невозможно открыть файл «%1»: нет доступа к его папке «%2».").arg(source, closed).toStdString());
        throw ProjectFileError(QStringLiteral("Файл «%1» не найден.").arg(source).toStdString());
    }
    // The copy is made first and checked, not the user's file: what is
    // checked is then what is used.
    const QString staged = target + QStringLiteral(".new");
    QFile::remove(staged);
    try {
        shell::CopyFile(source, staged);
    } catch (const shell::NotARegularFile& refused) {
        throw ProjectFileError((notAProject(source) + QStringLiteral(": %1.").arg(notAFile(refused.kind()))).toStdString());
    } catch (const shell::FileError& error) {
        throw ProjectFileError(copyFailure(source, target, error));
    }
    try {
        CheckProjectDatabase(staged, source);
        // A project from a read-only place is still edited in its working copy.
        QFile::setPermissions(staged, QFile::permissions(staged) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        UseRollbackJournal(staged);
    } catch (const db::Error& error) {
        QFile::remove(staged);
        throw unusableProject(source, error);
    } catch (...) {
        QFile::remove(staged);
        throw;
    }

    const bool wasOpen = DM->WORK.isConnected();
    DM->WORK.close();
    if (const int error = replaceWorkingCopy(staged, target); error != 0) {
        QFile::remove(staged);
        if (wasOpen)
            OpenProjectDatabase(target);
        throw ProjectFileError(QStringLiteral("Невозможно заменить рабочую копию проекта «%1»: %2")
                                   .arg(target, shell::systemErrorText(error))
                                   .toStdString()
                               + workingFolderAdvice(target));
    }
    AddLogLine(QStringLiteral("TEMP_DB: ") + source + QStringLiteral(" -> ") + target);
}

bool AskToSaveChanges()
{
    if (!ProjectModified && !ProjectPartyChosen)
        return true;
    switch (AskYesNo(QStringLiteral("Сохранить текущий файл?"))) {
    case IDYES:
        return SaveProject(CurrentProjectFile);
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool NewProject()
{
    if (!AskToSaveChanges())
        return false;
    showGauge(0);
    const Paths& p = paths();
    try {
        CopyToTempDatabase(p.TemplateDatabaseFile, p.TEMPDB);
    } catch (const ProjectFileError& error) {
        hideGauge();
        ShowError(QStringLiteral("Невозможно создать новый проект.\n") + QString::fromUtf8(error.what()));
        return false;
    }
    CurrentProjectFile.clear();
    setCaption(QStringLiteral("Новый проект"));
    OpenProjectDatabase(p.TEMPDB);

    DM->P.edit();
    view().setProgress(10);
    fillCustomer();
    view().setProgress(25);
    fillContractor();
    view().setProgress(50);
    fillProjectRecord();
    view().setProgress(75);
    forEachChapter([](int n) { view().loadChapterDefaults(n); });
    view().setProgress(100);

    ProjectModified = false;
    ProjectPartyChosen = false;
    showFirstChapter();
    DM->CalcDisabled = false;
    RecalcTabs(0, true);
    hideGauge();
    return true;
}

bool OpenProject(const QString& fileName)
{
    {
        CalculationLock lock;
        QString file = fileName;
        if (file.isEmpty()) {
            if (!AskToSaveChanges())
                return false;
            DM->CalcDisabled = true; // a save releases it
            file = view().chooseProjectToOpen(paths().Documents);
            if (file.isEmpty())
                return false;
        }
        view().setProgressFormat(QStringLiteral("Загрузка... %p%"));
        showGauge(25);
        try {
            CopyToTempDatabase(file, paths().TEMPDB);
        } catch (const ProjectFileError& error) {
            hideGauge();
            ShowError(QString::fromUtf8(error.what()));
            return false;
        }
        CurrentProjectFile = file;
        view().setProgress(50);
        setCaption(CurrentProjectFile);
        OpenProjectDatabase(paths().TEMPDB);
        view().setProgress(75);
        showFirstChapter();
        view().setProgress(100);
        hideGauge();
    }
    // The rows were loaded with the calculation locked: the workbook and the
    // total still hold the previous project's figures until they are written
    // and recalculated here.
    forEachChapter([](int n) { view().writeChapterFactors(n); });
    RecalcTabs(0, true);
    ProjectModified = false;
    ProjectPartyChosen = false;
    return true;
}

bool SaveProject(const QString& fileName)
{
    if (!DM->WORK.isConnected()) {
        ShowError(QStringLiteral("Нет открытого проекта: сохранять нечего."));
        return false;
    }
    PostByMoving(DM->WORK);
    if (fileName.isEmpty() || CurrentProjectFile.isEmpty()) {
        const bool hadFile = !CurrentProjectFile.isEmpty();
        if (!hadFile)
            CurrentProjectFile = paths().Documents + QStringLiteral("/Новый проект.kbp");
        const QString chosen = view().chooseProjectToSave(CurrentProjectFile);
        const bool saved = !chosen.isEmpty() && SaveProject(chosen);
        // A project without a file keeps none until a save succeeds, so that
        // a later plain save asks again instead of writing the proposed name.
        if (!saved && !hadFile)
            CurrentProjectFile.clear();
        return saved;
    }
    {
        CalculationLock lock;
        storeSwitches();
        postProjectRecords();
    }
    try {
        writeCopy(paths().TEMPDB, fileName);
    } catch (const ProjectFileError& error) {
        ShowError(QString::fromUtf8(error.what()));
        return false;
    }
    CurrentProjectFile = fileName;
    setCaption(fileName);
    ProjectModified = false;
    ProjectPartyChosen = false;
    return true;
}
