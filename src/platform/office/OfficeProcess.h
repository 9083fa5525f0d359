#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

#include <sys/types.h>

namespace office {

// Our office's own processes: the launcher we start (soffice, which runs
// oosplash) and the real office it runs (soffice.bin, its child). Each is
// held by a process file descriptor (pidfd) taken while its identity was
// certain, so a signal reaches that very process or none: never a process
// group (programs the office starts, such as a browser opened from a
// hyperlink, share it) and never a process id that may have been reused
// since. Thread-safe.
class OfficeProcess {
public:
    ~OfficeProcess();
    OfficeProcess(const OfficeProcess&) = delete;
    OfficeProcess& operator=(const OfficeProcess&) = delete;

    // Starts the program in a session of its own, its standard descriptors
    // on /dev/null and no other descriptor of this process inherited.
    // Throws OfficeStartError when it cannot be run.
    static std::shared_ptr<OfficeProcess> spawn(const QString& program, const QStringList& arguments);
    // The running process `pid`, when it is an office launcher or office
    // whose command line holds the marker (our pipe name); else null.
    static std::shared_ptr<OfficeProcess> adopt(pid_t pid, const QString& marker);

    // The launcher's process id.
    pid_t pid() const { return launcher_.pid; }
    // True while the launcher or the real office runs; an ended launcher
    // that is our child is reaped here.
    bool alive();
    // Waits up to timeoutMs for both to end.
    bool waitForExit(int timeoutMs);
    // Takes hold of the real office, found as the launcher's child: call
    // once the office answers (the launcher may have restarted it before).
    void holdRealOffice();
    // Kills the launcher and the real office, nothing else; does not wait.
    void kill() noexcept;
    // Async-signal-safe: kills the processes of the office last started or
    // adopted in this process.
    static void killLatestFromSignalHandler() noexcept;

private:
    struct Handle {
        pid_t pid = 0;
        int fd = -1; // a pidfd: refers to this process even after its id is reused
    };
    OfficeProcess(Handle launcher, bool ourChild);
    static bool ended(const Handle& handle);

    mutable std::mutex mutex_;
    Handle launcher_;
    Handle real_;
    bool unreaped_; // our child, not yet reaped
};

} // namespace office
