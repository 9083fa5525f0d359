#pragma once

#include "TestProgram.h"
#include "platform/format/FormatSettings.h"

// The process's decimal separator as a desktop would set it, for as long as
// it lives: a comma, as on a Russian desktop, or the character given in
// KERBO_TEST_DECIMAL_SEPARATOR ("." as under C.UTF-8), so the same suites
// run under both (the list keys of the layout file are "1,15" either way).
class DesktopDecimalSeparator {
public:
    DesktopDecimalSeparator();
    ~DesktopDecimalSeparator();
    DesktopDecimalSeparator(const DesktopDecimalSeparator&) = delete;
    DesktopDecimalSeparator& operator=(const DesktopDecimalSeparator&) = delete;

    static QChar separator();

private:
    format::Settings saved_;
};

// The program started in a scratch folder (see TestProgram) under the
// desktop's decimal separator. By default a fresh copy of the empty project is then open,
// whatever project the start-up made, so every chapter row is as the empty
// project holds it; AsStarted keeps the start-up's new project.
class ProgramFixture : private DesktopDecimalSeparator, public TestProgram {
public:
    enum class Project { Empty, AsStarted };
    explicit ProgramFixture(Project project = Project::Empty);
};
