#pragma once

#include <QString>
#include <QStringList>

class TPreloadForm;
namespace shell {
class SingleInstance;
}

// The program: one copy per user, the start-up window while every window is
// created and the environment set up, then the main window until it closes.
// Returns the process's exit code.
int ProgramMain(int argc, char** argv);

// Creates the program's single instances in their fixed order, moving the
// start-up window's bar after each as the sequence prescribes, then runs
// InitApplication and sets the bar to 100.
void CreateInstancesAndInit(TPreloadForm& preload, const QString& programFolder, const QStringList& arguments);

// Frees the single instances in the reverse order of their creation.
void ReleaseInstances();

// The project file named on a command line, which a later copy hands to the
// running one and a first copy opens: the first argument made absolute
// (against the folder the copy was started in) when it names something that
// exists and is no folder, or that lies in a folder closed to the user,
// otherwise empty. What is no regular file gets the damaged-file message from
// the open, a file in a closed folder the message that says so.
QString ProjectToPass(const QStringList& arguments);

// The running copy's answers to later copies, from now on: it comes forward,
// and opens the project a copy passes as the open command does (asking to
// save unsaved edits first), once no modal window of the program is open
// (see ProjectHandOver). Copies of other sessions reach it through its claim
// on the working copy.
void ServeLaterCopies(shell::SingleInstance& instance);
