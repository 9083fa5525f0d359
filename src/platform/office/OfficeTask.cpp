/*
 * Runs the work on a new thread while wait() spins the caller's event loop, so queued calls from
 * the work reach the caller: progress, inCallerThread and the end notice. The thread records any
 * exception and sets ended_; finish() joins it and rethrows.
 */
#include "platform/office/OfficeTask.h"

#include "platform/office/OfficeError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

namespace office {

OfficeTask::OfficeTask(Work work) : work_(std::move(work)) {}

OfficeTask::~OfficeTask()
{
    if (!thread_)
        return;
    cancel();
    wait(-1);
    thread_->wait();
    delete thread_;
}

void OfficeTask::start()
{
    thread_ = QThread::create([this] {
        try {
            work_(*this);
        } catch (...) {
            failure_ = std::current_exception();
        }
        ended_ = true;
        // Wakes wait() in the caller's thread.
        QMetaObject::invokeMethod(this, [] {}, Qt::QueuedConnection);
    });
    thread_->start();
}

bool OfficeTask::wait(int ms, QEventLoop::ProcessEventsFlags flags)
{
    const QDeadlineTimer deadline = ms < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(ms);
    // Our own loop rather than QEventLoop::exec(), which returns at once
    // while the application quits: the work may still need this thread.
    QTimer wake; // an event when the time is up
    // The timer's event wakes the loop at the deadline; without it an idle loop could sleep past
    // ms.
    if (ms >= 0) {
        wake.setSingleShot(true);
        wake.start(ms);
    }
    while (!ended_ && !deadline.hasExpired())
        QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
    return ended_;
}

void OfficeTask::finish()
{
    thread_->wait();
    // exchange clears the failure, so a second finish() does not raise it again.
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

void OfficeTask::cancel()
{
    cancelled_ = true;
}

void OfficeTask::throwIfCancelled() const
{
    if (cancelled_)
        throw OfficeCancelled();
}

void OfficeTask::step(int done, int total)
{
    throwIfCancelled();
    emit progressed(done, total);
}

void OfficeTask::runInCallerThread(const std::function<void()>& f)
{
    std::exception_ptr failure;
    // Blocks the work thread until the caller thread runs f, which happens only while that thread
    // processes events, as in wait(). The captured references stay valid for the same reason.
    QMetaObject::invokeMethod(
        this,
        [&] {
            try {
                f();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace office
