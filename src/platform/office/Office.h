#pragma once

#include "platform/office/OfficeSettings.h"

#include <QString>

#include <memory>

namespace office {

// Our own LibreOffice process, one per program: started on first use with its
// own profile and pipe name and reused while it lives. An office that died,
// or a pipe left behind by one, is noticed at the next use and a new office is
// started. The launcher's process id is kept in the profile folder, so that a
// later run of the program reuses (or ends) an office a former run left open
// with the user's documents. Every wait on the office is bounded by the
// limits of its settings: an office that does not answer in time is ended
// (its process group killed) and the waiting call raises OfficeTimeoutError.
// Not thread-safe: use it from one thread at a time.
class Office {
public:
    static Office& instance();

    // Takes effect at the next start; call before first use (tests point the
    // program at a scratch profile, a pipe of their own or a missing office).
    void configure(const OfficeSettings& settings);
    const OfficeSettings& settings() const;

    // Connects to our running office or starts one.
    // Throws OfficeStartError when the office cannot be started or reached,
    // OfficeTimeoutError when it did not answer in time (it is ended then;
    // the next call starts a new one).
    void ensureRunning();
    // Our office's launcher process id (0 when none is known). The real
    // office is a child of it, in its process group.
    qint64 pid() const;
    // True when the process lives (a connection is not tried).
    bool processAlive();

    // Closes the office's documents unasked (also the user's: the program
    // calls this only through endIfIdle), asks the office to terminate, waits
    // up to waitMs for it, then kills its process group as a fallback.
    // Nothing happens when no office is known.
    void end(int waitMs = 10000);
    // Ends the office when it holds no document (the user closed them all or
    // a failed request left nothing to show).
    void endIfIdle();
    // Forgets the office without ending it, as a program run that ends while
    // the user works in the office does; the next use adopts it again.
    void detach();
    // Kills the office's process group at once and forgets it: for tests
    // that need a dead office, and for an office found gone or not answering.
    void killNow();
    // Async-signal-safe: kills the group of the office last started.
    static void killFromSignalHandler() noexcept;

    struct Impl;
    Impl& impl();

private:
    Office();
    ~Office();
    std::unique_ptr<Impl> impl_;
};

} // namespace office
