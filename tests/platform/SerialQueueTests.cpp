/*
 * Checks the ordering rules of serial queues and of an executor that holds its work until told to
 * run. The queue tests submit work with async, then use sync both to run code on the queue and as
 * a barrier before reading what earlier work wrote. The results are mostly plain variables, so the
 * tests themselves lean on the queue running one piece at a time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "platform/Executor.h"
#include "platform/SerialQueue.h"
#include "platform/SerialQueueFactory.h"
#include "support/InlineSerialQueue.h"
#include "support/QueuedExecutor.h"

namespace lumora::platform {
namespace {

TEST(SerialQueue, RunsWorkOneAtATimeInSubmissionOrder) {
    const auto owned = ThreadedSerialQueueFactory().makeSerialQueue("lumora.test.order");
    SerialQueue& queue = *owned;
    std::vector<int> order;
    std::atomic<int> running{0};
    bool overlapped = false;
    for (int index = 0; index < 50; ++index) {
        // The index is captured by value because the loop moves on before the work runs.
        queue.async([&, index] {
            if (++running > 1) {
                overlapped = true;
            }
            order.push_back(index);
            --running;
        });
    }
    // Returns only after all 50 pieces queued before it, so the plain vector and flag can be read
    // from this thread.
    queue.sync([] {});
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(order.size(), 50u);
    for (int index = 0; index < 50; ++index) {
        EXPECT_EQ(order[index], index);
    }
}

TEST(SerialQueue, SyncReturnsResultAndKnowsItsOwnThread) {
    const ThreadedSerialQueueFactory threaded;
    // The threaded and the inline queue must keep the same contract, so both go through the same
    // checks.
    const std::vector<const SerialQueueFactory*> factories = {&threaded,
                                                              &inlineSerialQueueFactory()};
    for (const auto* factory : factories) {
        const auto owned = factory->makeSerialQueue("lumora.test.sync");
        SerialQueue& queue = *owned;
        EXPECT_FALSE(queue.isCurrent());
        const bool inside = queue.syncResult([&] { return queue.isCurrent(); });
        EXPECT_TRUE(inside);
        EXPECT_EQ(queue.syncResult([] { return 42; }), 42);
    }
}

// A sync on an idle queue runs on the caller's thread; it still waits for work queued before it,
// keeps work queued during it waiting, and the queue it runs for is the current one.
TEST(SerialQueue, SyncKeepsTheQueueSerialWhereverItRuns) {
    const ThreadedSerialQueueFactory factory;
    const auto ownedA = factory.makeSerialQueue("lumora.test.a");
    const auto ownedB = factory.makeSerialQueue("lumora.test.b");
    SerialQueue& a = *ownedA;
    SerialQueue& b = *ownedB;

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<int> order;
    // Holds the queue busy until the promise is set.
    a.async([&, released] {
        released.wait();
        order.push_back(1);
    });
    // The caller may reach its sync before or after the release. Either way 2 must follow 1, since
    // the async was queued first.
    std::thread caller([&] { a.sync([&] { order.push_back(2); }); });
    release.set_value();
    caller.join();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    bool overlapped = false;
    std::atomic<bool> inside{false};
    a.sync([&] {
        inside = true;
        // Sees inside as true only if it runs while the sync's body is still going; the yield
        // gives another thread the chance to do so wrongly.
        a.async([&] { overlapped = inside.load(); });
        std::this_thread::yield();
        inside = false;
    });
    // Waits for the async queued above, so overlapped is final when it is read.
    a.sync([] {});
    EXPECT_FALSE(overlapped);

    struct Seen {
        bool aInA = false, aInB = false, bInB = false, aAfterB = false;
    } seen;
    // The innermost sync decides which queue is current: inside b's work a is not current,
    // although a's work is still on the stack, and a becomes current again once b's sync returns.
    a.sync([&] {
        seen.aInA = a.isCurrent();
        b.sync([&] {
            seen.aInB = a.isCurrent();
            seen.bInB = b.isCurrent();
        });
        seen.aAfterB = a.isCurrent();
    });
    EXPECT_TRUE(seen.aInA);
    EXPECT_FALSE(seen.aInB);
    EXPECT_TRUE(seen.bInB);
    EXPECT_TRUE(seen.aAfterB);
    EXPECT_FALSE(a.isCurrent());
    EXPECT_FALSE(b.isCurrent());
}

TEST(QueuedExecutor, HoldsWorkUntilRun) {
    QueuedExecutor executor;
    int ran = 0;
    executor.submit([&] {
        ++ran;
        executor.submit([&] { ++ran; });
    });
    EXPECT_EQ(ran, 0);
    // The count includes work submitted while running: the outer piece and the one it adds make 2.
    EXPECT_EQ(executor.runAll(), 2u);
    EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace lumora::platform
