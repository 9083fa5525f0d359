#pragma once

#include "ProgramFixture.h"

#include <QObject>

#include <memory>

// A QtTest suite on the running program: every test function gets a fresh
// ProgramFixture with the project given here, ended after the function.
class ProgramTestCase : public QObject {
    Q_OBJECT
public:
    explicit ProgramTestCase(ProgramFixture::Project project = ProgramFixture::Project::Empty)
        : project_(project)
    {
    }

protected:
    std::unique_ptr<ProgramFixture> program;

private slots:
    void init() { program = std::make_unique<ProgramFixture>(project_); }
    void cleanup() { program.reset(); }

private:
    ProgramFixture::Project project_;
};
