#include "CallLimit.h"

#include "platform/office/OfficeProcess.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <signal.h>

namespace office {

using Clock = std::chrono::steady_clock;

struct Watch {
    Clock::time_point deadline;
    std::atomic<bool> expired{false};
};

namespace {

// One thread for the whole process, started at the first limit. Never
// destroyed: its thread waits on it until the process ends.
class Watchdog {
public:
    static Watchdog& instance()
    {
        static Watchdog* watchdog = new Watchdog;
        return *watchdog;
    }

    void add(Watch* watch)
    {
        const std::lock_guard lock(mutex_);
        watches_.push_back(watch);
        changed_.notify_one();
    }

    void remove(Watch* watch)
    {
        const std::lock_guard lock(mutex_);
        std::erase(watches_, watch);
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
                if (watch->expired)
                    continue;
                if (watch->deadline <= now) {
                    watch->expired = true;
                    overdue = true;
                } else {
                    next = next ? std::min(*next, watch->deadline) : watch->deadline;
                }
            }
            const pid_t group = OfficeProcess::currentGroup();
            if (overdue && group > 0)
                ::kill(-group, SIGKILL);
            if (next)
                changed_.wait_until(lock, *next);
            else
                changed_.wait(lock);
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Watch*> watches_;
};

} // namespace

CallLimit::CallLimit(int limitMs) : watch_(std::make_unique<Watch>())
{
    watch_->deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    Watchdog::instance().add(watch_.get());
}

CallLimit::~CallLimit()
{
    Watchdog::instance().remove(watch_.get());
}

bool CallLimit::expired() const
{
    return watch_->expired;
}

} // namespace office
