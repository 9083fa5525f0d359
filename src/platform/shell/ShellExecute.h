#pragma once

#include <QString>

#include <stdexcept>

namespace shell {

// Raised when the desktop cannot run or open what it was given. The text
// names the file and says why, with the system's own words where it has
// them; reason() lets a caller act on the kind of failure.
class ShellError : public std::runtime_error {
public:
    enum class Reason {
        Missing,     // the file does not exist
        NoHandler,   // the desktop has no program for this kind of file
        CannotStart, // the program, or the desktop's opener, could not be started
        Failed,      // the desktop's opener reported another failure
    };

    ShellError(Reason reason, const QString& text);
    Reason reason() const noexcept { return reason_; }

private:
    Reason reason_;
};

// Opens a file, folder or web address with the desktop's handler for it
// (through xdg-open), or starts a program with its parameters
// (blank-separated, quotes group). A program is a file with the execute
// permission that is not a folder. directory: the working folder of what is
// started (may be empty).
//
// Never waits for the opened program itself: it waits until the desktop has
// handed the request over, at most handOverMs milliseconds. A failure that
// the desktop reports within that time (no such file, no program for this
// kind of file, the program failed) raises ShellError; an opener still busy
// after it is taken as having started the handler.
void execute(const QString& file, const QString& parameters = {}, const QString& directory = {});

// How long execute() waits for the desktop's answer.
inline constexpr int kHandOverMs = 3000;

} // namespace shell
