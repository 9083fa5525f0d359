#pragma once

// Private to the office layer: a time limit on one wait on our office.

#include <functional>
#include <memory>

namespace office {

struct Watch;

// While a limit lives, a watchdog thread keeps its deadline. UNO bridges
// have no time limit of their own: when a deadline passes the wait becomes
// overdue, and the overdue handler decides (see Office) whether to end the
// office, to stop waiting on it, or to ask the user first; until then the
// wait goes on. Ending the office, or dropping our connection to it, makes a
// blocked call (or connection) return with an exception at once; expired()
// then tells the caller why. Limits may nest and may live on any thread.
class CallLimit {
public:
    explicit CallLimit(int limitMs);
    ~CallLimit();
    CallLimit(const CallLimit&) = delete;
    CallLimit& operator=(const CallLimit&) = delete;

    // True once the wait was cut short: the office was ended or let go
    // while it lived (its limit passed, or the user ended the wait).
    bool expired() const;
    // True when it was cut short by ending the office.
    bool officeEnded() const;

    // What becomes of the waits: those overdue wait their full limit again,
    // or every wait living is cut short as the office is ended or let go.
    enum class Verdict { WaitAgain, OfficeEnded, OfficeLetGo };
    static void settle(Verdict verdict);
    // True while a wait is overdue and no verdict has been given.
    static bool anyOverdue();
    // Called on the watchdog's thread each time waits become overdue.
    static void setOverdueHandler(std::function<void()> handler);

private:
    std::unique_ptr<Watch> watch_;
};

} // namespace office
