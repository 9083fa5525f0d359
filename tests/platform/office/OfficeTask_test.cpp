// A request's office work off the calling thread: the caller's events go on
// while it waits, the program's data is read on the caller's thread, a
// failure comes back to the caller, and a cancel ends the work at its next
// step.
#include "platform/office/OfficeError.h"
#include "platform/office/OfficeTask.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <semaphore>

using namespace office;
using namespace std::chrono_literals;

TEST(OfficeTask, TheCallerAnswersEventsWhileTheWorkRunsElsewhere)
{
    std::binary_semaphore released(0);
    bool timerRanFirst = false;
    QThread* workThread = nullptr;
    QThread* dataThread = nullptr;
    OfficeTask task([&](OfficeTask& t) {
        workThread = QThread::currentThread();
        // Goes on only once the caller's timer has run in the wait.
        timerRanFirst = released.try_acquire_for(20s);
        dataThread = t.inCallerThread([] { return QThread::currentThread(); });
        EXPECT_EQ(t.inCallerThread([] { return 7; }), 7);
    });
    QTimer::singleShot(0, [&] { released.release(); });
    task.start();
    EXPECT_TRUE(task.wait(-1));
    ASSERT_NO_THROW(task.finish());
    EXPECT_TRUE(timerRanFirst);
    EXPECT_NE(workThread, QThread::currentThread());
    EXPECT_EQ(dataThread, QThread::currentThread());
}

TEST(OfficeTask, FailuresOfTheWorkAndOfTheCallersPartReachTheCaller)
{
    OfficeTask failing([](OfficeTask&) { throw OfficeTimeoutError(QStringLiteral("no answer")); });
    failing.start();
    failing.wait(-1);
    EXPECT_THROW(failing.finish(), OfficeTimeoutError);

    bool afterRead = false;
    OfficeTask readFails([&](OfficeTask& t) {
        t.inCallerThread([] { throw std::runtime_error("field missing"); });
        afterRead = true;
    });
    readFails.start();
    readFails.wait(-1);
    EXPECT_THROW(readFails.finish(), std::runtime_error);
    EXPECT_FALSE(afterRead);
}

TEST(OfficeTask, ACancelEndsTheWorkAtItsNextStep)
{
    std::binary_semaphore go(0);
    int stepsDone = 0;
    QList<int> seen;
    OfficeTask task([&](OfficeTask& t) {
        t.step(0, 3);
        go.acquire();
        ++stepsDone;
        t.step(1, 3);
        ++stepsDone;
    });
    QObject::connect(&task, &OfficeTask::progressed, [&](int done, int total) {
        seen << done << total;
        task.cancel();
        go.release();
    });
    task.start();
    task.wait(-1);
    EXPECT_THROW(task.finish(), OfficeCancelled);
    EXPECT_TRUE(task.cancelled());
    EXPECT_EQ(stepsDone, 1);
    EXPECT_EQ(seen, QList<int>({0, 3}));
}

TEST(OfficeTask, AWaitWithALimitReturnsBeforeTheWorkEnds)
{
    std::binary_semaphore go(0);
    OfficeTask task([&](OfficeTask&) { go.acquire(); });
    task.start();
    EXPECT_FALSE(task.wait(10));
    EXPECT_FALSE(task.ended());
    go.release();
    EXPECT_TRUE(task.wait(-1));
}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
