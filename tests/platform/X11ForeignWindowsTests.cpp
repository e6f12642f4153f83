#include <gtest/gtest.h>

#include "platform/linux/X11ForeignWindows.h"
#include "support/ManualRunLoop.h"

namespace lumora::platform {
namespace {

// Without a display the reservation must learn that nothing can be moved, and every request
// must fail quietly instead of touching a connection that does not exist.
TEST(X11ForeignWindowsTest, WithoutADisplayNothingConnectsAndEveryRequestFails) {
    TestClock clock;
    ManualRunLoop runLoop{clock};
    X11ForeignWindows windows(runLoop, "unix:65000");
    bool delivered = false;
    EXPECT_FALSE(windows.connect([&](const ForeignWindowEvent&) { delivered = true; }));
    EXPECT_TRUE(windows.applications().empty());
    EXPECT_TRUE(windows.windows(42).empty());
    EXPECT_FALSE(windows.describe(1));
    EXPECT_FALSE(windows.frame(1));
    EXPECT_FALSE(windows.setSize(1, {100, 100}));
    EXPECT_FALSE(windows.setPosition(1, {0, 0}));
    EXPECT_FALSE(windows.awaitConfigured(1, 0.1));
    EXPECT_FALSE(windows.watchWindow(1));
    EXPECT_FALSE(windows.isMouseButtonPressed());
    windows.disconnect();
    runLoop.runUntilIdle();
    EXPECT_FALSE(delivered);
}

}  // namespace
}  // namespace lumora::platform
