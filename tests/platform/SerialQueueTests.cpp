#include <gtest/gtest.h>

#include <atomic>

#include "platform/Executor.h"
#include "platform/SerialQueue.h"
#include "support/QueuedExecutor.h"

namespace lumora::platform {
namespace {

TEST(SerialQueue, RunsWorkOneAtATimeInSubmissionOrder) {
    SerialQueue queue("lumora.test.order");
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
    for (auto mode : {SerialQueue::Mode::threaded, SerialQueue::Mode::inlineForTests}) {
        SerialQueue queue("lumora.test.sync", mode);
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
