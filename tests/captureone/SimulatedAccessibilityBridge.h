#pragma once

#include <memory>

#include "captureone/SimulatedBridge.h"
#include "sim/accessibility/SimulatedAccessibilityTree.h"
#include "support/FakeFileSearch.h"
#include "support/InlineSerialQueue.h"
#include "support/TemporaryDirectory.h"

namespace lumora::testing {

// The simulated bridge with Capture One's user interface: its element tree answers the
// Accessibility calls, posted events land on it, and its folders (styles, guides) lie in a
// fresh temporary folder shared with the service.
struct SimulatedAccessibilityBridge : SimulatedBridge {
    TemporaryDirectory home;
    platform::CaptureOnePaths paths{home.path()};
    sim::SimulatedAccessibilityTree tree{captureOne};
    sim::SimulatedInputEvents inputEvents{tree};
    platform::FakeFileSearch fileSearch;

    SimulatedAccessibilityBridge() {
        captureOne.withState(
            [&](sim::SimulatedCaptureOneState& state) { state.styles.paths = paths; });
    }

    std::unique_ptr<CaptureOneService> makeAccessibleService() {
        CaptureOneServiceContext context{
            .runner = runner,
            .workspace = workspace,
            .processRunner = processRunner,
            .automationPermission = automationPermission,
            .serialQueueFactory = &platform::inlineSerialQueueFactory(),
        };
        context.captureOnePaths = paths;
        context.accessibility = &tree;
        context.inputEvents = &inputEvents;
        context.fileSearch = &fileSearch;
        return std::make_unique<CaptureOneService>(std::move(context));
    }

    template <typename Change>
    auto withState(Change&& change) {
        return captureOne.withState(std::forward<Change>(change));
    }

    platform::RunningApplication application() {
        return withState([](const sim::SimulatedCaptureOneState& state) {
            return platform::RunningApplication{.localizedName = state.applicationName,
                                                .bundleIdentifier = state.bundleIdentifier,
                                                .processID = state.processID,
                                                .isActive = state.frontmost};
        });
    }
};

// A service on the simulated runner whose Accessibility is a hand-built element tree, for
// shapes the simulated application does not take.
inline std::unique_ptr<CaptureOneService> makeServiceOverTree(SimulatedBridge& bridge,
                                                              platform::Accessibility& tree) {
    CaptureOneServiceContext context{
        .runner = bridge.runner,
        .workspace = bridge.workspace,
        .processRunner = bridge.processRunner,
        .automationPermission = bridge.automationPermission,
        .serialQueueFactory = &platform::inlineSerialQueueFactory(),
    };
    context.accessibility = &tree;
    return std::make_unique<CaptureOneService>(std::move(context));
}

}  // namespace lumora::testing
