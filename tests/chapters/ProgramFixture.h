#pragma once

#include "support/TempDir.h"

#include <QString>

#include <memory>

class TPreloadForm;

// The program as it runs after start-up, in a scratch program folder holding
// copies of the installed bases: every single instance created in its order,
// the environment set up, and a new project's database open. Frees the
// instances when it goes.
class ProgramFixture {
public:
    ProgramFixture();
    ~ProgramFixture();
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    // A file of the scratch program folder.
    QString file(const QString& name) const { return dir_.file(name); }

    // Loads the calculation workbook as its description in data/workbooks
    // gives it into DM, and recalculates.
    static void loadCalcWorkbook();

    // The main window's quantities and switches (Tab<n>Field, ACheck<n>),
    // bound to the project; made in the main window when it has none of its
    // own.
    static QWidget* mainControl(const QString& name);

private:
    testing_support::TempDir dir_;
    std::unique_ptr<TPreloadForm> preload_;
};
