#pragma once

#include <QEventLoop>
#include <QObject>

#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

class QThread;

namespace office {

// One request to our office, run on a thread of its own while the thread
// that started it waits in wait(), processing its own events: the program's
// windows go on answering however long the office takes (each wait on the
// office is bounded, see Office). The work reports its steps and ends at the
// next one once cancelled.
//
//   OfficeTask task([&](OfficeTask& t) {
//       WordApplication word;                    // office calls: on the task's thread
//       auto steps = t.inCallerThread([&] { return readTheProject(); });
//       for (int i = 0; i < n; ++i) {
//           t.step(i, n);                        // raises OfficeCancelled after cancel()
//           ...
//       }
//   });
//   task.start();
//   task.wait(-1);
//   task.finish();                               // raises what the work raised
//
// The caller starts no other office work until the task has ended.
class OfficeTask : public QObject {
    Q_OBJECT
public:
    using Work = std::function<void(OfficeTask&)>;
    explicit OfficeTask(Work work);
    // Cancels a task still running and waits for it, processing events.
    ~OfficeTask() override;
    OfficeTask(const OfficeTask&) = delete;
    OfficeTask& operator=(const OfficeTask&) = delete;

    void start();
    // Processes the calling thread's events (as flags allow) until the work
    // has ended or ms have passed (negative: no limit); true when it ended.
    bool wait(int ms, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
    bool ended() const { return ended_; }
    // Once ended: raises what the work raised, if anything.
    void finish();

    // Any thread: the work ends at its next step with OfficeCancelled.
    void cancel();
    bool cancelled() const { return cancelled_; }

    // From the work: raises OfficeCancelled once the task is cancelled.
    void throwIfCancelled() const;
    // From the work: step `done` of `total` begins (progressed is emitted);
    // raises OfficeCancelled once the task is cancelled.
    void step(int done, int total);
    // From the work: runs f on the thread in wait() (where the program's data
    // lives) and returns its result; what f raises is raised here.
    template <class F>
    auto inCallerThread(F&& f) -> std::invoke_result_t<F&>;

signals:
    void progressed(int done, int total);

private:
    void runInCallerThread(const std::function<void()>& f);

    Work work_;
    QThread* thread_ = nullptr;
    std::atomic<bool> ended_{false};
    std::atomic<bool> cancelled_{false};
    std::exception_ptr failure_;
};

template <class F>
auto OfficeTask::inCallerThread(F&& f) -> std::invoke_result_t<F&>
{
    using Result = std::invoke_result_t<F&>;
    if constexpr (std::is_void_v<Result>) {
        runInCallerThread([&] { f(); });
    } else {
        std::optional<Result> result;
        runInCallerThread([&] { result.emplace(f()); });
        return std::move(*result);
    }
}

} // namespace office
