#include <gtest/gtest.h>

#include <atomic>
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
        queue.async([&, index] {
            if (++running > 1) {
                overlapped = true;
            }
            order.push_back(index);
            --running;
        });
    }
    queue.sync([] {});
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(order.size(), 50u);
    for (int index = 0; index < 50; ++index) {
        EXPECT_EQ(order[index], index);
    }
}

TEST(SerialQueue, SyncReturnsResultAndKnowsItsOwnThread) {
    const ThreadedSerialQueueFactory threaded;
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

TEST(QueuedExecutor, HoldsWorkUntilRun) {
    QueuedExecutor executor;
    int ran = 0;
    executor.submit([&] {
        ++ran;
        executor.submit([&] { ++ran; });
    });
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(executor.runAll(), 2u);
    EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace lumora::platform
