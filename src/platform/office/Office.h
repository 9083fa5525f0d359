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
// with the user's documents.
//
// Every wait on the office is bounded by the limits of its settings. When a
// limit passes, an office that holds no document of the user's is ended (its
// own processes killed, nothing else) and the waiting call raises
// OfficeTimeoutError. One that holds the user's documents is never ended
// unasked: the overdue listener, when one is set, is told and the wait goes
// on until answerOverdue(); without a listener we stop waiting on it and
// leave it running (OfficeLeftRunningError).
// Use it from one thread at a time, except where a member says "any thread".
class Office {
public:
    static Office& instance();

    // Takes effect at the next start; call before first use (tests point the
    // program at a scratch profile, a pipe of their own or a missing office).
    void configure(const OfficeSettings& settings);
    const OfficeSettings& settings() const;

    // Connects to our running office or starts one.
    // Throws OfficeStartError when the office cannot be started or reached,
    // OfficeTimeoutError when it did not answer in time and was ended (the
    // next call starts a new one), OfficeLeftRunningError when it did not
    // answer and was left running.
    void ensureRunning();
    // Our office's launcher process id (0 when none is known). The real
    // office is a child of it.
    qint64 pid() const;
    // True when the launcher or the real office lives (a connection is not tried).
    bool processAlive();

    // Closes the office's documents unasked (also the user's: the program
    // calls this only through endIfIdle), asks the office to terminate and
    // waits up to waitMs for it; only an office that does not go is killed.
    // Nothing happens when no office is known.
    void end(int waitMs = 10000);
    // Ends the office when it shows no document to the user (the user closed
    // them all or a failed request left nothing to show).
    void endIfIdle();
    // Forgets the office without ending it, as a program run that ends while
    // the user works in the office does; the next use adopts it again.
    void detach();
    // Kills the office's processes at once and forgets it: for tests that
    // need a dead office, and for an office found gone or not answering.
    void killNow();
    // Async-signal-safe: kills the processes of the office last started.
    static void killFromSignalHandler() noexcept;

    // Any thread. True unless the office was last seen showing no document
    // to the user (an office adopted from an earlier run counts as showing
    // some until it answers: that run left it only then).
    bool holdsUserDocuments() const;
    // Any thread. Ends the office at once, whatever it holds: its own
    // processes are killed and every wait on it returns.
    void endNow();
    // Any thread. Stops waiting on the office and leaves it running: our
    // connection is dropped, every wait on it returns, and the next use
    // connects again.
    void letGo();

    // Told, on the watchdog's thread, when a wait passes its limit while the
    // office holds the user's documents; must only pass the question on
    // (the wait goes on until answerOverdue()). Told once per question.
    class OverdueListener {
    public:
        virtual ~OverdueListener() = default;
        virtual void officeOverdue() = 0;
    };
    // Any thread; null removes it (a question left open is then answered by
    // letting the office go). The listener must outlive its setting.
    void setOverdueListener(OverdueListener* listener);
    // Any thread: the user's answer about an overdue office: end it, or wait
    // on (every overdue wait gets its full limit again). Nothing happens
    // when no wait is overdue any more.
    void answerOverdue(bool endOffice);

    struct Impl;
    Impl& impl();

private:
    Office();
    ~Office();
    std::unique_ptr<Impl> impl_;
};

} // namespace office
