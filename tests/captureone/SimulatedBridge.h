#pragma once

#include <memory>
#include <string>
#include <vector>

#include "captureone/CaptureOneService.h"
#include "captureone/runner/AutomationPermission.h"
#include "captureone/runner/ScriptRunnerState.h"
#include "platform/Log.h"
#include "sim/SimulatedCaptureOne.h"
#include "support/FakeProcessRunner.h"
#include "support/FakeWorkspace.h"
#include "support/InlineSerialQueue.h"
#include "support/TestClock.h"

namespace lumora::testing {

// A bridge wired to the simulated Capture One on virtual time: the desktop lists the simulated
// application while it runs, every script goes through the process-wide runner to it, and the
// service's cache queues run inline.
struct SimulatedBridge {
    platform::TestClock clock;
    platform::FakeWorkspace workspace;
    platform::FakeProcessRunner processRunner;
    AlwaysAllowedAutomationPermission automationPermission;
    sim::SimulatedCaptureOne captureOne{clock, &workspace};
    ScriptRunnerState runner{captureOne, clock};

    SimulatedBridge() {
        log::setEchoToStandardOutput(false);
        log::clearForTests();
        captureOne.recordScriptsRun();
    }

    std::unique_ptr<CaptureOneService> makeService(AutomationPermission* permission = nullptr) {
        return std::make_unique<CaptureOneService>(CaptureOneServiceContext{
            .runner = runner,
            .workspace = workspace,
            .processRunner = processRunner,
            .automationPermission = permission ? *permission : automationPermission,
            .serialQueueFactory = &platform::inlineSerialQueueFactory(),
        });
    }

    // The diagnostic lines logged since the bridge was built.
    static std::vector<std::string> loggedLines() {
        std::vector<std::string> lines;
        for (const auto& entry : log::recentEntries()) {
            lines.push_back(entry.text);
        }
        return lines;
    }
};

}  // namespace lumora::testing
