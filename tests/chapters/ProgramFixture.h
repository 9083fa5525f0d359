#pragma once

#include "TestProgram.h"
#include "platform/format/FormatSettings.h"

// The process's number format with a decimal comma, as on a Russian desktop,
// for as long as it lives (the list keys of the layout file are "1,15").
class DecimalComma {
public:
    DecimalComma();
    ~DecimalComma();
    DecimalComma(const DecimalComma&) = delete;
    DecimalComma& operator=(const DecimalComma&) = delete;

private:
    format::Settings saved_;
};

// The program started in a scratch folder (see TestProgram) under a
// decimal comma. By default a fresh copy of the empty project is then open,
// whatever project the start-up made, so every chapter row is as the empty
// project holds it; AsStarted keeps the start-up's new project.
class ProgramFixture : private DecimalComma, public TestProgram {
public:
    enum class Project { Empty, AsStarted };
    explicit ProgramFixture(Project project = Project::Empty);
};
