/*
 * Checks that posting to a name reaches that name's observers in the order they registered, and
 * that an observer's registration lasts only as long as its token.
 */
#include <gtest/gtest.h>

#include "platform/NotificationCenter.h"

namespace lumora::platform {
namespace {

TEST(NotificationCenter, DeliversByNameInRegistrationOrderUntilTokenGoes) {
    NotificationCenter center;
    std::vector<std::string> received;
    auto first = center.addObserver("A", [&](const Notification& note) {
        received.push_back("first:" + std::any_cast<std::string>(note.object));
    });
    // Optional, so that reset() can destroy the token between the two posts.
    std::optional<ObserverToken> second =
        center.addObserver("A", [&](const Notification&) { received.push_back("second"); });
    auto other = center.addObserver("B", [&](const Notification&) { received.push_back("B"); });

    center.post("A", std::string("root"));
    second.reset();
    center.post("A", std::string("again"));

    EXPECT_EQ(received, (std::vector<std::string>{"first:root", "second", "first:again"}));
}

TEST(NotificationCenter, ObserverRemovedDuringPostIsNotCalled) {
    NotificationCenter center;
    int laterCalls = 0;
    // Declared first so the earlier observer can capture it, but filled second: registration order
    // makes the earlier one run first and drop this token while the same post is still under way.
    ObserverToken later;
    auto earlier = center.addObserver("A", [&](const Notification&) { later.reset(); });
    later = center.addObserver("A", [&](const Notification&) { ++laterCalls; });
    center.post("A");
    EXPECT_EQ(laterCalls, 0);
}

}  // namespace
}  // namespace lumora::platform
