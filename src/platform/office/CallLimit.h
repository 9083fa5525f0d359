#pragma once

// Private to the office layer: a time limit on one wait on our office.

#include <memory>

namespace office {

struct Watch;

// While a limit lives, a watchdog thread keeps its deadline. When the
// deadline passes, the watchdog kills our office's process group: UNO
// bridges have no time limit of their own, and a killed office makes a
// blocked call (or connection) return with an exception at once. expired()
// then tells the caller why. Limits may nest and may live on any thread.
class CallLimit {
public:
    explicit CallLimit(int limitMs);
    ~CallLimit();
    CallLimit(const CallLimit&) = delete;
    CallLimit& operator=(const CallLimit&) = delete;

    // True once the watchdog ended the office for this limit.
    bool expired() const;

private:
    std::unique_ptr<Watch> watch_;
};

} // namespace office
