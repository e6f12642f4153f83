/*
 * Drives focus and exposure brackets through a strip's capture-mode controller against the
 * simulated Capture One and reads back messages, camera values, files and stored settings.
 * startBracket(true) starts the exposure bracket and startBracket(false) the focus bracket. The
 * shots are taken on the capture-mode runner, but progress and the finish reach the controller
 * through runLoop, so a test pumps the loop before it reads a result. After a run the camera stays
 * held for captureModeCommandHold, and a test that starts another mode advances the loop past that
 * first. Cancelling is done from inside a capture, through a hook in the simulator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "capture/CaptureWorkflowDiagnostics.h"
#include "sim/camera/SimulatedScenario.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// Bracket runs started from the strip against the simulated Capture One. Runs go inline unless a
// test holds them, so a run is over once Start returns and its records wait on the run loop.
class CaptureModeRunTest : public ConnectedWorkspaceFixture {
protected:
    // Gives a connected strip with an ISO bracket of the asked length. Naming is off, so no rename
    // takes part in these runs. The options are only shown, not yet stored as last used, until a
    // test starts the bracket.
    DockViewModel& connectedWithExposure(int shots) {
        auto& model = openConnected();
        // Two values either side of the base, for five shots.
        captureOne.withCamera(bodyID, [](sim::SimulatedCamera& camera) {
            // The camera stands at ISO 200, the middle entry, and the tests expect it back there
            // after a run, whether finished or stopped.
            camera.availableISO = {"50", "100", "200", "400", "800"};
        });
        ExposureBracketOptions options;
        options.shotCount = shots;
        options.driver = ExposureBracketDriver::iso;
        options.useAffixNaming = false;
        model.captureModes().setExposureBracketOptions(options);
        return model;
    }
    // Runs the action from within the simulator's capture hook once the given number of shots is
    // taken. With inline runs this happens while startBracket is still on the stack, which is how
    // a test gets in between two shots.
    void afterCapture(std::int64_t shot, std::function<void()> action) {
        captureOne.setAfterCaptureHook([shot, action = std::move(action)](std::int64_t taken) {
            if (taken == shot) {
                action();
            }
        });
    }

    // Runs held until the test lets them go.
    platform::QueuedExecutor heldRuns;
};

TEST_F(CaptureModeRunTest, StartRefusesWithItsReason) {
    // No session for the strip.
    auto& bare = open();
    // The session is checked ahead of the camera: this strip has neither, and the message asks for
    // the session.
    bare.captureModes().startBracket(true);
    EXPECT_EQ(bare.captureModes().state().lastCaptureModeMessage,
              "Select a Capture One session for this slot");
    EXPECT_TRUE(bare.captureModes().state().lastCaptureModeFailed);
    // A refusal goes to two places, the capture-mode message and the strip's status line.
    EXPECT_EQ(bare.state().statusMessage, "Select a Capture One session for this slot");

    // A session without a camera.
    auto& noCamera = open(DockViewModelRole::secondaryWindow);
    noCamera.sessions().assignSession(openSession("Empty"));
    // The assignment has to settle first, so that the refusal below is about the missing camera
    // and not about a session still being assigned.
    drain();
    noCamera.captureModes().startBracket(false);
    EXPECT_EQ(noCamera.captureModes().state().lastCaptureModeMessage,
              "Assign a camera to the session before starting.");
    EXPECT_FALSE(noCamera.captureModes().state().workflowRunning);
}

TEST_F(CaptureModeRunTest, ASetRecallInProgressHoldsTheStart) {
    auto& model = connectedWithExposure(3);
    saveForSet(model, 1, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    // Held only after the set is saved, since saving needs its answers, and before the set is
    // selected, so that the recall stays unfinished.
    holdBridgeCalls();
    model.sets().selectSet(1);
    ASSERT_TRUE(model.recall().isSetRecallRunning());
    // Forgets the scripts of the setup and the recall, so a "capture" found below could only come
    // from the refused Start.
    captureOne.clearScriptsRun();

    model.captureModes().startBracket(true);
    EXPECT_EQ(model.captureModes().state().lastCaptureModeMessage,
              "Wait for the set to finish applying.");
    EXPECT_TRUE(model.captureModes().state().lastCaptureModeFailed);
    EXPECT_FALSE(ran("capture"));
    drain();
}

// The run's timing report is a file of the data folder like any other: on a full disk the one
// write rule refuses it, and nothing of it is left.
TEST_F(CaptureModeRunTest, ARunsReportOnAFullDiskIsRefusedByTheOneWriteRule) {
    auto& model = connectedWithExposure(3);
    // The counter may already be above zero from the setup, so the test compares with this value
    // instead of expecting an exact count.
    const int refused = disk.refusedWrites();
    // Filled only once the strip is connected. It stays full until the loop has run idle, because
    // the finish, and the report with it, is handled there.
    disk.fill();
    model.captureModes().startBracket(true);
    runLoop.runUntilIdle();
    disk.free();
    // Losing the report does not fail the bracket: all three captures were taken and the message
    // says so.
    EXPECT_EQ(model.captureModes().state().lastCaptureModeMessage,
              "Exposure bracket complete (3 captures)");
    EXPECT_FALSE(std::filesystem::exists(CaptureWorkflowDiagnostics::reportPath(root())));
    EXPECT_GT(disk.refusedWrites(), refused);
}

TEST_F(CaptureModeRunTest, AnExposureRunGoesFromStartToItsSummaryAndHoldsTheCamera) {
    auto& model = connectedWithExposure(3);
    auto& modes = model.captureModes();
    // Has to listen before Start, because the progress lines replace one another and only the last
    // one is left to read afterwards.
    StatusHistory statuses(model);

    modes.startBracket(true);
    EXPECT_TRUE(modes.state().workflowRunning) << "the finish comes back through the run loop";
    EXPECT_EQ(modes.captureModeStatusTitle(), "Exposure Bracket");
    EXPECT_TRUE(modes.isCaptureModeCommandInProgress());
    // A second Start while it runs does nothing.
    modes.startBracket(false);
    // The second Start asked for the focus bracket, so the unchanged label shows that it was
    // ignored and did not take over the run.
    EXPECT_EQ(modes.state().runningModeLabel, "Exposure Bracket");
    runLoop.runUntilIdle();

    EXPECT_FALSE(modes.state().workflowRunning);
    EXPECT_EQ(modes.state().runningModeLabel, "");
    EXPECT_EQ(modes.captureModeStatusTitle(), "Standby");
    EXPECT_EQ(modes.state().lastCaptureModeMessage, "Exposure bracket complete (3 captures)");
    EXPECT_FALSE(modes.state().lastCaptureModeFailed);
    EXPECT_EQ(model.state().statusMessage, "Exposure bracket complete (3 captures)");
    EXPECT_TRUE(statuses.contains("Running exposure bracket..."));
    EXPECT_TRUE(statuses.contains("Captured 3 of 3"));
    EXPECT_EQ(camera().iso, "200") << "the base value is back";
    EXPECT_TRUE(std::filesystem::exists(CaptureWorkflowDiagnostics::reportPath(root())));

    // The camera stays held for a moment after the run: a Start is refused meanwhile and the
    // live refresh stays away.
    modes.startBracket(true);
    EXPECT_EQ(modes.state().lastCaptureModeMessage,
              "The camera is still preparing. Try Start again in a moment.");
    model.camera().refreshLiveSettings();
    EXPECT_FALSE(model.camera().state().isRefreshingLiveSettings);
    // Emptied here so that the template names found after the hold must come from the refresh that
    // its end triggers.
    captureOne.clearScriptsRun();
    // The hold is crossed in two steps to pin its end: 0.01 s before it the camera is still held,
    // and the remaining 0.01 s releases it.
    runLoop.advance(CaptureModesController::captureModeCommandHold - 0.01);
    EXPECT_TRUE(modes.isCaptureModeCommandInProgress());
    runLoop.advance(0.01);
    EXPECT_FALSE(modes.isCaptureModeCommandInProgress());
    EXPECT_FALSE(captureOne.templateNamesRun().empty()) << "the hold's end refreshes";

    // With the hold over, the same Start is accepted, and its success clears the failed flag that
    // the refusal had set.
    modes.startBracket(true);
    runLoop.runUntilIdle();
    EXPECT_EQ(modes.state().lastCaptureModeMessage, "Exposure bracket complete (3 captures)");
    EXPECT_FALSE(modes.state().lastCaptureModeFailed);
}

// Each mode is started once with its own options, because starting is what makes them the last
// options. The stored settings are checked first and then what a newly opened strip shows.
TEST_F(CaptureModeRunTest, TheOptionsEachModeStartedWithComeBackAfterARestart) {
    auto& model = connectedWithExposure(3);
    auto& modes = model.captureModes();
    modes.setFocusBracketOptions({.shotCount = 3, .focusStep = 3, .useAffixNaming = false});
    modes.startBracket(false);
    runLoop.runUntilIdle();
    ASSERT_EQ(modes.state().lastOutcome(CaptureMode::focusBracket).failed, false);
    // Without waiting out the hold, the next Start would be refused as "still preparing" and its
    // options would not be stored.
    runLoop.advance(CaptureModesController::captureModeCommandHold);
    modes.setExposureBracketOptions(
        {.shotCount = 3, .driver = ExposureBracketDriver::shutter, .useAffixNaming = false});
    modes.startBracket(true);
    runLoop.runUntilIdle();
    // Outcomes are kept per mode, so this reads the exposure result even though a focus run came
    // before it.
    ASSERT_EQ(modes.state().lastOutcome(CaptureMode::exposureBracket).failed, false);
    runLoop.advance(CaptureModesController::captureModeCommandHold);
    modes.setPlateCaptureOptions({.affixPosition = PlateAffixPosition::prefix, .colorTag = 4});
    modes.startPlateProtocol();
    drain();
    ASSERT_EQ(modes.state().lastOutcome(CaptureMode::plates).message, "Plate protocol engaged");
    modes.stopPlateProtocol();
    drain();

    const auto stored = storedSettings();
    EXPECT_EQ(stored.lastFocusBracketOptions.shotCount, 3);
    EXPECT_EQ(stored.lastFocusBracketOptions.focusStep, 3);
    EXPECT_EQ(stored.lastExposureBracketOptions.driver, ExposureBracketDriver::shutter);
    EXPECT_EQ(stored.lastPlateCaptureOptions.affixPosition, PlateAffixPosition::prefix);
    EXPECT_EQ(stored.lastPlateCaptureOptions.colorTag, 4);

    // An edit no mode started with is not the last options.
    modes.setFocusBracketOptions({.shotCount = 9, .focusStep = 5});
    // Closes the strip, so the one opened next has to take its options from the stored settings.
    // It shows 3 shots and step 3, not the 9 and 5 typed last.
    windows.clear();
    const auto& restarted = open().captureModes().state();
    EXPECT_EQ(restarted.focusBracketOptions.shotCount, 3);
    EXPECT_EQ(restarted.focusBracketOptions.focusStep, 3);
    EXPECT_EQ(restarted.exposureBracketOptions.shotCount, 3);
    EXPECT_EQ(restarted.exposureBracketOptions.driver, ExposureBracketDriver::shutter);
    EXPECT_EQ(restarted.plateCaptureOptions.affixPosition, PlateAffixPosition::prefix);
    EXPECT_EQ(restarted.plateCaptureOptions.colorTag, 4);
}

TEST_F(CaptureModeRunTest, StopDuringAnExposureRunPutsTheBaseValueBack) {
    auto& model = connectedWithExposure(5);
    auto& modes = model.captureModes();
    StatusHistory statuses(model);
    // The Stop arrives during the third capture. The run finishes that shot and ends before the
    // fourth, hence "3 of 5" below.
    afterCapture(3, [&] { modes.cancelCaptureMode(); });

    modes.startBracket(true);
    // The inline run is already over here, but its finish still waits on the loop, so the status
    // line shows the Stop's own text.
    EXPECT_EQ(model.state().statusMessage,
              "Stopping exposure bracket after the current camera operation...");
    runLoop.runUntilIdle();

    EXPECT_FALSE(statuses.contains("Captured 3 of 5")) << "stages no longer replace the Stop";
    EXPECT_EQ(modes.state().lastCaptureModeMessage,
              "Exposure bracket stopped after 3 of 5 captures. Capture mode cancelled.");
    // A stopped run counts as failed, although the three captures it took remain.
    EXPECT_TRUE(modes.state().lastCaptureModeFailed);
    EXPECT_FALSE(modes.state().workflowRunning);
    // The bracket had moved the ISO away from its base; stopping early still restores it.
    EXPECT_EQ(camera().iso, "200");
}

TEST_F(CaptureModeRunTest, TheWatchdogAsksAQuietRunToStopOnce) {
    // Set before the strip opens. The run then sits in the queue and reports nothing, which is the
    // silence the watchdog reacts to.
    captureModeRunner = &heldRuns;
    auto& model = openConnected();
    auto& modes = model.captureModes();

    modes.startBracket(false);
    ASSERT_TRUE(modes.state().workflowRunning);
    // Timers are recognised by their interval alone, so another active timer with exactly the same
    // interval would be counted too.
    const auto watchdogs = [&] {
        const auto intervals = runLoop.activeTimerIntervals();
        return std::ranges::count(intervals, CaptureModesController::workflowWatchdogInterval);
    };
    ASSERT_EQ(watchdogs(), 1);
    // One second short of the interval nothing has happened yet; the next second brings the
    // warning and the cancellation request.
    runLoop.advance(CaptureModesController::workflowWatchdogInterval - 1);
    EXPECT_EQ(model.state().statusMessage, "Running focus bracket...");
    runLoop.advance(1);
    EXPECT_EQ(model.state().statusMessage, "Focus Bracket is not responding. Stopping safely...");
    EXPECT_TRUE(modes.isRunCancellationRequested());
    EXPECT_EQ(watchdogs(), 0) << "no further checks for this run";

    // The watchdog only asks. The run itself ends when it gets its turn, finds the request and
    // finishes as failed.
    heldRuns.runAll();
    runLoop.runUntilIdle();
    EXPECT_FALSE(modes.state().workflowRunning);
    EXPECT_TRUE(modes.state().lastCaptureModeFailed);
}

TEST_F(CaptureModeRunTest, LeavingTheSessionMidRunStopsIt) {
    auto& model = connectedWithExposure(5);
    auto& modes = model.captureModes();
    // The strip lets go of its session between two shots.
    afterCapture(2, [&] {
        model.sessions().clearSessionAssignment();
        // Pumps the loop from inside the capture hook, so the strip reacts to the lost session
        // before the third shot and not after the whole run.
        runLoop.runUntilIdle();
    });

    modes.startBracket(true);
    runLoop.runUntilIdle();

    EXPECT_FALSE(modes.state().workflowRunning);
    EXPECT_TRUE(modes.state().lastCaptureModeFailed);
    // Leaving the session ends the run the way a Stop does, with the same wording and the count of
    // shots already taken.
    EXPECT_EQ(modes.state().lastCaptureModeMessage,
              "Exposure bracket stopped after 2 of 5 captures. Capture mode cancelled.");
}

TEST_F(CaptureModeRunTest, AFocusRunWritesItsCounterBack) {
    auto& model = openConnected();
    auto& modes = model.captureModes();
    FocusBracketOptions options;
    options.shotCount = 3;
    options.useTwoDigitCounter = true;
    // Three shots use the counter values 4, 5 and 6, so 7 is written back as the value for the
    // next run.
    options.focusCounterValue = 4;
    options.namingTemplate = "Look";
    modes.setFocusBracketOptions(options);

    modes.startBracket(false);
    runLoop.runUntilIdle();

    EXPECT_FALSE(modes.state().lastCaptureModeFailed) << modes.state().lastCaptureModeMessage;
    EXPECT_EQ(modes.state().focusBracketOptions.focusCounterValue, 7);
    // The typed "Look" had no counter token; with the two-digit counter on, "_[COUNTER]" is
    // appended to it.
    EXPECT_EQ(modes.state().focusBracketOptions.namingTemplate, "Look_[COUNTER]");
}

// The folder the process runs in, for one test.
class WorkingFolder {
public:
    // Remembers the current folder before changing it. The new folder is created first because
    // current_path fails on a path that does not exist.
    explicit WorkingFolder(const std::filesystem::path& folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    // The working folder belongs to the whole process, so leaving it changed would move the
    // relative paths of later tests.
    ~WorkingFolder() { std::filesystem::current_path(previous_); }
    // A copy would restore the folder a second time, at a moment of its own.
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// A scenario names its session folder relative to the folder the app runs in, as the screenshot
// scenario does.
TEST_F(CaptureModeRunTest, ANamedFocusRunRenamesEveryCaptureInAScenarioSessionOfARelativeFolder) {
    // Declared before the scenario watcher and therefore destroyed after it, so the watcher lives
    // its whole life in this folder.
    const WorkingFolder work(folder / "work");
    // The scenario file lies one level above the working folder. The captures are looked for under
    // work/Shoot, which tells a folder resolved against the process from one resolved against the
    // scenario file.
    writeFile(folder / "scenario.json", R"({"sessions": [{"name": "Shoot", "folder": "Shoot"}]})");
    const sim::SimulatedScenarioWatcher scenario(folder / "scenario.json", captureOne, runLoop);
    captureOne.connectCamera(body());
    auto& model = open();
    const auto document = captureOne.withState(
        [](sim::SimulatedCaptureOneState& state) { return state.documents.at(0).identifier; });
    const auto session = listedSession(document);
    ASSERT_TRUE(session.capturePath);
    EXPECT_TRUE(std::filesystem::path(*session.capturePath).is_absolute()) << *session.capturePath;
    model.sessions().assignSession(session);
    drain();
    ASSERT_EQ(model.camera().currentCameraStatus(), CameraSlotStatus::active);

    auto& modes = model.captureModes();
    // Shot count and naming switch are left at their defaults, which give six named captures here.
    FocusBracketOptions options;
    options.namingTemplate = "Macro_[FOCUS_BRKT]";
    modes.setFocusBracketOptions(options);
    modes.startBracket(false);
    runLoop.runUntilIdle();

    EXPECT_EQ(modes.state().lastCaptureModeMessage, "Focus bracket complete (6 captures)");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "work/Shoot/Capture")) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator has no defined order, so the names are sorted before they are compared.
    std::ranges::sort(names);
    // Comparing the whole list also catches a capture that kept its plain name or an extra file.
    // The template's brackets fall away and its text goes in front of the camera counter:
    // Capture_Macro_FOCUS_BRKT_0001.CR3.
    EXPECT_EQ(names,
              (std::vector<std::string>{
                  "Capture_Macro_FOCUS_BRKT_0001.CR3", "Capture_Macro_FOCUS_BRKT_0002.CR3",
                  "Capture_Macro_FOCUS_BRKT_0003.CR3", "Capture_Macro_FOCUS_BRKT_0004.CR3",
                  "Capture_Macro_FOCUS_BRKT_0005.CR3", "Capture_Macro_FOCUS_BRKT_0006.CR3"}));
}

}  // namespace
}  // namespace lumora::testing
