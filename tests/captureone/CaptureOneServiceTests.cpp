/*
 * Checks the groundwork under the service: finding the running Capture One among the desktop's
 * applications, sending AppleScript through a shared runner, and running external processes within
 * limits. The tests set what the fake workspace and process runner report, call the service's
 * context or documents, and compare the result with the recorded calls, waits and log lines.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedBridge.h"
#include "captureone/documents/CaptureOneDocumentScripts.h"
#include "captureone/documents/CaptureOneDocuments.h"
#include "captureone/runner/BridgeContext.h"

namespace lumora {
namespace {

using platform::FakeProcessRunner;
using platform::RunningApplication;

class CaptureOneServiceTest : public ::testing::Test {
protected:
    testing::SimulatedBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
};

TEST_F(CaptureOneServiceTest, FindsCaptureOneByBundleIdentifierPrefixFirst) {
    // Takes the simulated application off the desktop, so the search sees the list set below.
    bridge.captureOne.quit();
    bridge.workspace.setSystemApplications({
        {.localizedName = "Capture One 22 (old)",
         .bundleIdentifier = "org.example.c1",
         .processID = 10},
        {.localizedName = "Helper",
         .bundleIdentifier = "com.captureone.captureone15",
         .processID = 11},
        {.localizedName = "Capture One",
         .bundleIdentifier = "com.captureone.captureone16",
         .processID = 12},
    });
    auto found = service->context().runningCaptureOneApplication();
    ASSERT_TRUE(found);
    // Process 10 comes first but matches by name alone, so a bundle identifier prefix beats it. Of
    // the two prefix matches the earlier in the list wins, whatever its localised name.
    EXPECT_EQ(found->processID, 11);
}

TEST_F(CaptureOneServiceTest, FallsBackToTheNameIgnoringCase) {
    bridge.captureOne.quit();
    bridge.workspace.setSystemApplications({
        {.localizedName = "Finder", .bundleIdentifier = "org.example.finder", .processID = 1},
        {.localizedName = "CAPTURE ONE Pro", .processID = 2},
        {.localizedName = "Capture One", .processID = 3},
    });
    auto found = service->context().runningCaptureOneApplication();
    ASSERT_TRUE(found);
    // With no bundle identifier to go by, the first name match wins, even though process 3 spells
    // the name exactly.
    EXPECT_EQ(found->processID, 2);

    bridge.workspace.setSystemApplications({{.localizedName = "Finder", .processID = 1}});
    EXPECT_FALSE(service->context().runningCaptureOneApplication());
}

TEST_F(CaptureOneServiceTest, CaptureOneWithoutBundleIdentifierCountsAsNotRunning) {
    // The application is still found by its name, but scripts address it by bundle identifier, so
    // document calls must stop before building one.
    bridge.captureOne.withState([](auto& state) { state.bundleIdentifier.clear(); });
    EXPECT_TRUE(service->context().runningCaptureOneApplication());
    EXPECT_FALSE(service->documents().currentDocumentName());
    EXPECT_EQ(service->documents().showFolderInCaptureOne("/tmp"), "Capture One is not running");
    EXPECT_TRUE(bridge.captureOne.scriptsRun().empty()) << "no script is built or run";
}

TEST_F(CaptureOneServiceTest, ServicesShareTheProcessWideRunner) {
    auto secondStrip = bridge.makeService();
    std::vector<double> waits;
    bridge.clock.setSleepObserver([&](double seconds) { waits.push_back(seconds); });
    service->context().runAppleScript(scripts::applicationNameScript("com.captureone.captureone16"),
                                      1);
    // The second service starts its script 0.04 s later and has to wait 0.06 s, which completes a
    // gap of 0.1 s. With a runner of its own it would not have waited, and the list of waits would
    // be empty.
    bridge.clock.advance(0.04);
    secondStrip->context().runAppleScript(
        scripts::applicationNameScript("com.captureone.captureone16"), 1);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_NEAR(waits[0], 0.06, 1e-9);
}

TEST_F(CaptureOneServiceTest, RunProcessPassesNoInputAndTheRunnerLimits) {
    bridge.processRunner.enqueue(FakeProcessRunner::exited(0, "1|2\n"));
    EXPECT_EQ(
        service->context().runProcess("/usr/bin/sqlite3", {"-readonly", "db", "SELECT 1"}, 0.05),
        "1|2\n");
    const auto calls = bridge.processRunner.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].executable, "/usr/bin/sqlite3");
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"-readonly", "db", "SELECT 1"}));
    EXPECT_EQ(calls[0].input, "");
    // The limit equals 64 × 1024 × 1024.
    EXPECT_EQ(calls[0].outputLimit, 67'108'864);
    // The requested 0.05 was raised: 0.2 is what reaches the process runner.
    EXPECT_DOUBLE_EQ(calls[0].timeout, 0.2);
}

TEST_F(CaptureOneServiceTest, RunProcessFailuresAreLoggedAndGiveNothing) {
    bridge.processRunner.enqueue(FakeProcessRunner::exited(1, "", "Error: no such table\n"));
    EXPECT_FALSE(service->context().runProcess("/usr/bin/sqlite3", {}, 1.5));
    bridge.processRunner.enqueue(std::unexpected(platform::ProcessRunner::LaunchError{"ENOENT"}));
    EXPECT_FALSE(service->context().runProcess("/usr/bin/mdfind", {}, 6));
    // A lone 0xC3 opens a two-byte UTF-8 sequence that never ends, so the output is not valid
    // text. The result is empty despite exit status 0, and no log line is expected for it.
    bridge.processRunner.enqueue(FakeProcessRunner::exited(0, "\xc3"));
    EXPECT_FALSE(service->context().runProcess("/usr/bin/mdfind", {}, 6));
    EXPECT_EQ(bridge.loggedLines(), (std::vector<std::string>{
                                        "Process failed: none Error: no such table",
                                        "Process launch error: ENOENT",
                                    }));
}

}  // namespace
}  // namespace lumora
