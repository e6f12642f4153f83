#include <gtest/gtest.h>

#include <cstdlib>

#include "app/qt/LumoraServices.h"
#include "captureone/CaptureOneService.h"
#include "captureone/accessibility/CaptureOneMenus.h"
#include "support/TemporaryDirectory.h"

namespace lumora::testing {
namespace {

// The application's own bridges reach the simulated Capture One's interface: its menus, dialogs
// and tools answer the Accessibility steps, and posted clicks land on them.
TEST(LumoraServicesTest, BridgesDriveTheSimulatedInterface) {
    TemporaryDirectory home;
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    auto services = LumoraServices::create();
    ASSERT_TRUE(services) << services.error();
    auto& created = **services;
    ASSERT_NE(created.captureOneInterface, nullptr);

    const auto bridge = created.makeCaptureOneService();
    EXPECT_EQ(&bridge->menus().accessibilityWalker().accessibility(),
              created.captureOneInterface.get());
    EXPECT_EQ(created.captureOne->withState(
                  [](const sim::SimulatedCaptureOneState& state) { return state.styles.paths; }),
              created.captureOnePaths)
        << "styles saved through the interface land where the bridge looks for them";
}

}  // namespace
}  // namespace lumora::testing
