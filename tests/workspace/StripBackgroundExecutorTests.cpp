/*
 * Checks that closing a strip's background executor drops its queued work, waits for its running
 * work and refuses later work, while the shared executor underneath keeps going.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/Executor.h"
#include "support/QueuedExecutor.h"
#include "workspace/StripBackgroundExecutor.h"

namespace lumora::testing {
namespace {

TEST(StripBackgroundExecutorTest, WorkQueuedWhenTheStripClosesIsDropped) {
    platform::QueuedExecutor shared;
    bool ran = false;
    {
        StripBackgroundExecutor strip(shared);
        strip.submit([&] { ran = true; });
        strip.submit([&] { ran = true; });
    }
    // The shared executor outlives the strip and still holds its work.
    EXPECT_EQ(shared.runAll(), 2u);
    // The shared queue still counts both tasks, yet neither body runs, because the strip that
    // submitted them has closed.
    EXPECT_FALSE(ran);
}

TEST(StripBackgroundExecutorTest, ClosingWaitsForWorkAlreadyRunning) {
    platform::ThreadPoolExecutor shared(1);
    StripBackgroundExecutor strip(shared);
    std::promise<void> started;
    std::promise<void> release;
    std::atomic<bool> finished = false;
    strip.submit([&, go = release.get_future().share()] {
        started.set_value();
        go.wait();
        finished = true;
    });
    // Without this wait, close() could come before the task starts and drop it instead of waiting
    // for it.
    started.get_future().wait();

    std::atomic<bool> finishedWhenClosed = false;
    std::thread closer([&] {
        strip.close();
        finishedWhenClosed = finished.load();
    });
    release.set_value();
    closer.join();

    EXPECT_TRUE(finishedWhenClosed);
    // Closed for good: later work never starts.
    std::promise<void> probe;
    bool ranAfterClose = false;
    strip.submit([&] { ranAfterClose = true; });
    shared.submit([&] { probe.set_value(); });
    // The pool's single worker gets the probe after the late task, so a late task that did start
    // would have run by now.
    probe.get_future().wait();
    EXPECT_FALSE(ranAfterClose);
}

}  // namespace
}  // namespace lumora::testing
