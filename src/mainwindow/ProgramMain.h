#pragma once

#include <QString>
#include <QStringList>

class TPreloadForm;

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
