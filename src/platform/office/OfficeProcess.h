#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace office {

// The office's launcher process. It runs in a session (and process group) of
// its own, so that the real office it starts (soffice.bin, a child of the
// launcher) can be ended together with it.
class OfficeProcess {
public:
    OfficeProcess() = default;
    // Adopts a process started earlier (its id read back from a file); only
    // an office whose command line holds the marker (our pipe name) is taken.
    static OfficeProcess adopt(pid_t pid, const QString& marker);
    // Starts the program; throws OfficeStartError when it cannot be run.
    static OfficeProcess spawn(const QString& program, const QStringList& arguments);

    pid_t pid() const { return pid_; }
    bool valid() const { return pid_ > 0; }
    // True while the launcher runs; an ended child of ours is reaped here.
    bool alive();
    // Waits up to timeoutMs for the launcher to end.
    bool waitForExit(int timeoutMs);
    // Kills the whole process group and reaps the launcher; forgets the id.
    void killGroup();
    // The process group of the office last started or adopted, or 0: read by
    // signal handlers, which may only kill.
    static pid_t currentGroup() noexcept;

private:
    explicit OfficeProcess(pid_t pid) : pid_(pid) {}
    pid_t pid_ = 0;
};

} // namespace office
