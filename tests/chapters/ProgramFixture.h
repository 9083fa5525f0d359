#pragma once

#include "StartedProgram.h"

class QWidget;
class QString;

// The program started in a scratch folder (see StartedProgram) with a fresh
// copy of the empty project open, whatever project the start-up made: every
// chapter row as the empty project holds it.
class ProgramFixture : public testing_support::StartedProgram {
public:
    ProgramFixture() { openEmptyProject(); }

    // The main window's quantity or chapter switch (Tab<n>Field, ACheck<n>),
    // bound to the project; made in the main window when it has none of its
    // own.
    static QWidget* mainControl(const QString& name);
};
