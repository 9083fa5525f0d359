#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace db {
class Connection;
}

// Project files: a project is a byte copy of a project database (".kbp").
// The program works on the working copy TEMPDB only; these routines put a
// project into it and copy it back out. They keep CurrentProjectFile and
// ProjectModified (ProjectState.h) and the caption of the window that shows
// the project (ProjectView).

// A project file or the template that cannot be used; the text says why.
class ProjectFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the project routines show and ask of the window that shows the
// project; the main window installs it at start-up. The defaults show
// nothing, choose no file and leave the chapters as stored.
class ProjectView {
public:
    virtual ~ProjectView() = default;
    // The progress gauge: shown with a value (0 to 100), moved on, given its
    // text format, hidden again.
    virtual void showProgress(int) { }
    virtual void setProgress(int) { }
    virtual void setProgressFormat(const QString&) { }
    virtual void hideProgress() { }
    // The window's caption for the open project.
    virtual void setCaption(const QString&) { }
    // Shows chapter 1.
    virtual void showFirstChapter() { }
    // The file the estimator chose to open (initial folder given), or to save
    // (proposing a file name); empty when cancelled.
    virtual QString chooseProjectToOpen(const QString&) { return {}; }
    virtual QString chooseProjectToSave(const QString&) { return {}; }
    // Chapter n's switch as the window shows it (n = 1 to 9); none keeps the stored one.
    virtual std::optional<bool> chapterSwitch(int) { return std::nullopt; }
    // Applies the defaults of chapter n (a new project).
    virtual void loadChapterDefaults(int) { }
    // Writes chapter n's factors into the calculation workbook (an opened project).
    virtual void writeChapterFactors(int) { }
};

// Installs the view (not owned; null puts the silent default back).
void InstallProjectView(ProjectView* view);
// The installed view, or the silent default (for the documents, which show
// their progress and read the switches through it too).
ProjectView& InstalledProjectView();

// The file dialogs' filter.
inline const QString kProjectFilter = QStringLiteral("Проекты KERBO (*.kbp)");

// When the project has unsaved edits, asks "Сохранить текущий файл?" and on
// Yes saves it (asking for a file when it has none). Returns whether the
// command that asked may go on: not when the question was left unanswered,
// nor when a save was asked for and did not happen (cancelled or failed).
bool AskToSaveChanges();

// Starts a new project from the empty template: asks to save unsaved edits,
// fills the project record from the defaults and the parties from the
// default customer and contractor, applies the chapter defaults, shows
// chapter 1 and recalculates. When the template cannot be copied or opened,
// says so and leaves the open project as it was (or none). Returns whether
// a new project is open.
bool NewProject();

// Opens a project file; an empty name asks to save unsaved edits and then
// for a file. A file that is not a project database is refused with a
// message before anything changes. After loading, the quantities and factors
// are written into the calculation workbook and the estimate recalculated.
// Returns whether the file was opened.
bool OpenProject(const QString& fileName);

// Saves the project into a file; an empty name (or no current file yet)
// asks for one, proposing the projects folder's "Новый проект.kbp". The
// target is replaced only by a complete copy; a failure is reported and
// changes nothing. Returns whether the project was saved.
bool SaveProject(const QString& fileName);

// Copies a project database over the working copy `target` (TEMPDB): the
// copy is made beside it and checked first, and only then is WORK closed and
// the working copy replaced. Only a regular file (or a link to one) is read:
// a pipe, a device, a socket or a folder is refused at once, never opened.
// Throws ProjectFileError when the source cannot be copied or is not a
// project database; the working copy and WORK are then untouched.
void CopyToTempDatabase(const QString& source, const QString& target);

// Checks that a file is a project database: a database whose tables answer
// every project query with the fields the program reads, holding values of
// their kinds and ranges (ProjectValueFault). Throws ProjectFileError saying
// what is wrong, under shownName when given (the file a copy was made of).
void CheckProjectDatabase(const QString& fileName, const QString& shownName = QString());

// Moves every open query of the connection to its last and then its first
// record, which posts a pending edit; an error of one query is ignored.
void PostByMoving(db::Connection& connection);
