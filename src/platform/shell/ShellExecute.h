#pragma once

#include <QString>

#include <stdexcept>

namespace shell {

// Raised when the desktop cannot run or open what it was given; the message
// is the system's text for the failure.
class ShellError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Opens a file, folder or web address with the desktop's handler for it, or
// starts a program with its parameters (blank-separated, quotes group). A
// program is a file with the execute permission that is not a folder.
// Returns once the request is handed over; never waits for the program.
// directory: the working folder for a started program (may be empty).
// Throws ShellError when the file does not exist or nothing can be started.
void execute(const QString& file, const QString& parameters = {}, const QString& directory = {});

} // namespace shell
