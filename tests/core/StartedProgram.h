#pragma once

#include "support/TempDir.h"

#include <QString>

#include <memory>

class TPreloadForm;

namespace testing_support {

// Copies the installed bases of the program folder (databases, workbooks,
// settings) into the folder's "DB/".
void copyInstalledBases(const TempDir& dir);

// The program started as it starts for a user, in a scratch program folder
// with copies of the installed bases: every single instance created, the
// reference databases connected, the calculation workbook loaded. Released
// (every instance freed) when it goes.
class StartedProgram {
public:
    StartedProgram();
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    const TempDir& folder() const { return dir_; }

    // Makes a fresh copy of the empty project the working database and opens
    // every project query on it, as a new project begins.
    void openEmptyProject();

private:
    TempDir dir_;
    std::unique_ptr<TPreloadForm> preload_;
};

} // namespace testing_support
