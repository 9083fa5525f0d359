/*
 * Keeps the deadlines of waits on the office on one detached watchdog thread. Each CallLimit owns
 * a Watch, which it adds to the shared Watchdog when built and removes when destroyed. The thread
 * marks Waiting watches past their deadline as Overdue and calls the overdue handler with its lock
 * released. A later settle either restarts the overdue waits or moves every open wait to a final
 * state, which expired() and officeEnded() read back. Every read and write of a watch's state
 * happens under the watchdog's mutex.
 */
#include "CallLimit.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace office {

using Clock = std::chrono::steady_clock;

// A watch goes from Waiting to Overdue on the thread, and settle moves it back to Waiting or on to
// OfficeEnded or OfficeLetGo. Nothing in this file moves a watch out of either final state.
struct Watch {
    enum class State { Waiting, Overdue, OfficeEnded, OfficeLetGo };
    std::chrono::milliseconds limit;
    Clock::time_point deadline;
    State state = State::Waiting; // guarded by the watchdog's mutex
};

namespace {

// One thread for the whole process, started at the first limit. Never
// destroyed: its thread waits on it until the process ends.
class Watchdog {
public:
    static Watchdog& instance()
    {
        // The watchdog is allocated and never deleted, because the detached thread uses it until
        // the process ends. The function-local static is initialised once even if several threads
        // get here first.
        static Watchdog* watchdog = new Watchdog;
        return *watchdog;
    }

    void add(Watch* watch)
    {
        const std::lock_guard lock(mutex_);
        watches_.push_back(watch);
        // This wakes the thread so it works out its wait again, since the new deadline may come
        // before the one it is sleeping until.
        changed_.notify_one();
    }

    void remove(Watch* watch)
    {
        const std::lock_guard lock(mutex_);
        // Once the watch is removed, the thread no longer reaches it, so CallLimit's destructor
        // can free it right after this call.
        std::erase(watches_, watch);
    }

    Watch::State state(const Watch* watch)
    {
        const std::lock_guard lock(mutex_);
        return watch->state;
    }

    void settle(CallLimit::Verdict verdict)
    {
        const std::lock_guard lock(mutex_);
        for (Watch* watch : watches_) {
            switch (verdict) {
            case CallLimit::Verdict::WaitAgain:
                if (watch->state == Watch::State::Overdue) {
                    watch->state = Watch::State::Waiting;
                    // The restart counts from now, not from the old deadline: a 5000 ms limit
                    // settled at time t next falls due at t + 5000 ms.
                    watch->deadline = Clock::now() + watch->limit;
                }
                break;
            case CallLimit::Verdict::OfficeEnded:
            case CallLimit::Verdict::OfficeLetGo:
                // An ending verdict reaches every living wait, including those still within their
                // limit.
                if (watch->state == Watch::State::Waiting || watch->state == Watch::State::Overdue)
                    watch->state = verdict == CallLimit::Verdict::OfficeEnded ? Watch::State::OfficeEnded
                                                                              : Watch::State::OfficeLetGo;
                break;
            }
        }
        // The thread must scan again, because restarted deadlines change when it should next wake.
        changed_.notify_one();
    }

    bool anyOverdue()
    {
        const std::lock_guard lock(mutex_);
        return std::any_of(watches_.begin(), watches_.end(),
                           [](const Watch* watch) { return watch->state == Watch::State::Overdue; });
    }

    void setHandler(std::function<void()> handler)
    {
        const std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }

private:
    Watchdog()
    {
        std::thread([this] { run(); }).detach();
    }

    void run()
    {
        std::unique_lock lock(mutex_);
        while (true) {
            const Clock::time_point now = Clock::now();
            bool overdue = false;
            std::optional<Clock::time_point> next;
            for (Watch* watch : watches_) {
                if (watch->state != Watch::State::Waiting)
                    continue;
                if (watch->deadline <= now) {
                    watch->state = Watch::State::Overdue;
                    overdue = true;
                } else {
                    // The earliest deadline still ahead decides how long the thread sleeps.
                    next = next ? std::min(*next, watch->deadline) : watch->deadline;
                }
            }
            // With no handler set, overdue watches stay Overdue and the thread sleeps; only settle
            // moves them on.
            if (overdue && handler_) {
                // The handler settles the waits (through this watchdog) or
                // passes the question on.
                const std::function<void()> handler = handler_;
                // The lock is released so the handler can call settle, which locks the same mutex,
                // without deadlock.
                lock.unlock();
                handler();
                lock.lock();
                // The loop scans again instead of sleeping, because the handler may have changed
                // states and other deadlines may already have passed.
                continue;
            }
            // Early or spurious wakeups do no harm, because every pass scans all the watches
            // again.
            if (next)
                changed_.wait_until(lock, *next);
            else
                changed_.wait(lock);
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Watch*> watches_;
    std::function<void()> handler_;
};

} // namespace

CallLimit::CallLimit(int limitMs) : watch_(std::make_unique<Watch>())
{
    watch_->limit = std::chrono::milliseconds(limitMs);
    // The deadline counts from construction, so a limit should be made just before the wait it
    // guards.
    watch_->deadline = Clock::now() + watch_->limit;
    Watchdog::instance().add(watch_.get());
}

CallLimit::~CallLimit()
{
    Watchdog::instance().remove(watch_.get());
}

bool CallLimit::expired() const
{
    const Watch::State state = Watchdog::instance().state(watch_.get());
    // Both final states count as cut short; a wait still Overdue does not.
    return state == Watch::State::OfficeEnded || state == Watch::State::OfficeLetGo;
}

bool CallLimit::officeEnded() const
{
    return Watchdog::instance().state(watch_.get()) == Watch::State::OfficeEnded;
}

void CallLimit::settle(Verdict verdict)
{
    // This is static: the verdict applies to every living limit on every thread, not only to this
    // one.
    Watchdog::instance().settle(verdict);
}

bool CallLimit::anyOverdue()
{
    return Watchdog::instance().anyOverdue();
}

void CallLimit::setOverdueHandler(std::function<void()> handler)
{
    Watchdog::instance().setHandler(std::move(handler));
}

} // namespace office
