/*
 * Drives the login item manager against a fake whose status and failure the test sets and whose
 * counters show what was asked of it. A table covers requests to switch the item on or off, and a
 * second test covers picking up a status changed from outside.
 */
#include <gtest/gtest.h>

#include "loginitem/LoginItemManager.h"
#include "support/FakeLoginItem.h"

namespace lumora::testing {
namespace {

using platform::LoginItemStatus;

TEST(LoginItemManagerTest, SetEnabledRegistersOnlyWhatDiffers) {
    // One request: the status before it, the wanted state, the failure the fake reports, then the
    // expected status, number of calls and error. Registering and unregistering are counted
    // together.
    struct Case {
        const char* name;
        LoginItemStatus start;
        bool wish;
        std::optional<std::string> failure;
        LoginItemStatus end;
        int calls;
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {"enable", LoginItemStatus::notRegistered, true, {}, LoginItemStatus::enabled, 1, {}},
        {"disable", LoginItemStatus::enabled, false, {}, LoginItemStatus::notRegistered, 1, {}},
        {"approval pending counts as enabled",
         LoginItemStatus::requiresApproval,
         true,
         {},
         LoginItemStatus::requiresApproval,
         0,
         {}},
        {"failure is kept for the row", LoginItemStatus::notRegistered, true, "disk full",
         LoginItemStatus::notRegistered, 1, "disk full"},
        {"no program to register", LoginItemStatus::notFound, true, "not found",
         LoginItemStatus::notFound, 1, "not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::FakeLoginItem item;
        item.current = c.start;
        LoginItemManager manager(item);
        // A failed earlier attempt leaves an error, which every request clears first.
        item.failure = "earlier";
        // Asking for the opposite of the present state forces a real attempt. It fails, so the
        // status stays at the row's start value.
        manager.setEnabled(!manager.isEnabled());
        ASSERT_EQ(manager.errorMessage(), "earlier");
        item.failure = c.failure;
        // The failed attempt above may have raised the counters, so only the difference is
        // compared.
        const int before = item.registrations + item.unregistrations;
        manager.setEnabled(c.wish);
        EXPECT_EQ(manager.status(), c.end);
        EXPECT_EQ(item.registrations + item.unregistrations - before, c.calls);
        // The pending approval row makes no call, yet the earlier error must be gone there too.
        EXPECT_EQ(manager.errorMessage(), c.error);
    }
}

TEST(LoginItemManagerTest, RefreshReadsWhatTheDesktopHasAndTellsObservers) {
    platform::FakeLoginItem item;
    LoginItemManager manager(item);
    int changes = 0;
    auto subscription = manager.changes().subscribe([&] { ++changes; });
    manager.refreshStatus();
    EXPECT_EQ(changes, 0) << "nothing changed";
    // Changed behind the manager's back; the refresh has to notice it and tell observers once.
    item.current = LoginItemStatus::enabled;
    manager.refreshStatus();
    EXPECT_EQ(manager.status(), LoginItemStatus::enabled);
    EXPECT_TRUE(manager.isEnabled());
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace lumora::testing
