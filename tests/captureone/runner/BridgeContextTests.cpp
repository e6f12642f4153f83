/*
 * Checks how a running application is recognised as Capture One and in which order a bridge step
 * runs its parts. The step tests use a simulated bridge and pass callbacks that append to a shared
 * list, so the list shows which callbacks ran and in what order. The text a step returns tells
 * which path it took: not running, an early answer, or a reply handed to the last callback.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedBridge.h"
#include "captureone/documents/CaptureOneDocumentScripts.h"
#include "captureone/runner/BridgeContext.h"

namespace lumora {
namespace {

struct ApplicationCase {
    std::string name;
    std::optional<std::string> bundleIdentifier;
    bool isCaptureOne;
};

TEST(BridgeContext, TellsCaptureOneByBundleIdentifierPrefixOrByNameIgnoringCase) {
    // Either sign is enough: a renamed build passes by its identifier, and a foreign identifier
    // passes by a name that holds "capture one" anywhere. The identifier must match from its start
    // and beyond "com.captureone", and the name needs its space, so "CaptureOne" without an
    // identifier fails.
    const std::vector<ApplicationCase> cases = {
        {"Renamed Build", "com.captureone.captureone16", true},
        {"Capture One", "com.captureone.captureone16", true},
        {"CAPTURE ONE 23", std::nullopt, true},
        {"my capture one beta", "org.example.beta", true},
        {"Capture", "com.captureone", false},
        {"Photo Viewer", "org.example.captureone.", false},
        {"CaptureOne", std::nullopt, false},
        {"Finder", std::nullopt, false},
    };
    for (const auto& entry : cases) {
        const platform::RunningApplication application{.localizedName = entry.name,
                                                       .bundleIdentifier = entry.bundleIdentifier};
        EXPECT_EQ(BridgeContext::isCaptureOneApplication(application), entry.isCaptureOne)
            << entry.name << " / " << entry.bundleIdentifier.value_or("(none)");
    }
}

class BridgeContextStepTest : public ::testing::Test {
protected:
    testing::SimulatedBridge bridge;
    // Made from the bridge, so it is declared after it and destroyed before it.
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
    std::vector<std::string> steps;

    // Runs the step with a before-step that answers `early`; the result names the path taken.
    std::string run(std::optional<std::string> early) {
        return service->context().runWithCaptureOne(
            std::string("not running"),
            [&](const std::string& bundleIdentifier) -> std::optional<std::string> {
                // Recording the identifier as well proves that the step is handed the one the
                // service found.
                steps.push_back("before " + bundleIdentifier);
                return early;
            },
            [&](std::string_view bundleIdentifier) {
                steps.emplace_back("script");
                return scripts::applicationNameScript(bundleIdentifier);
            },
            2.5,
            [&](const std::optional<std::string>& reply) {
                return reply ? std::string("replied") : std::string("no reply");
            });
    }
};

TEST_F(BridgeContextStepTest, AnEarlyResultOfTheBeforeStepEndsWithoutTheScript) {
    // The dereference relies on the simulated Capture One running from the start.
    const std::string bundleIdentifier = *service->context().captureOneBundleIdentifier();
    EXPECT_EQ(run("cached"), "cached");
    // There is no "script" entry, so the script was not even built, let alone sent.
    EXPECT_EQ(steps, std::vector<std::string>{"before " + bundleIdentifier});

    // The list collects over both runs and must be emptied for the second comparison.
    steps.clear();
    EXPECT_EQ(run(std::nullopt), "replied");
    EXPECT_EQ(steps, (std::vector<std::string>{"before " + bundleIdentifier, "script"}));
}

TEST_F(BridgeContextStepTest, WithoutCaptureOneNoStepRuns) {
    bridge.captureOne.quit();
    EXPECT_EQ(run(std::nullopt), "not running");
    // The running check comes before the before-step, so a before-step may rely on having an
    // identifier.
    EXPECT_TRUE(steps.empty());
}

}  // namespace
}  // namespace lumora
