/*
 * Runs focus and exposure brackets against a scripted camera and a test clock, then reads the
 * outcome from three places: the returned result or error, the camera's recorded steps, and the
 * JSON report on disk. A test first sets the camera's state and its queued replies, then starts a
 * run through runFocus or runExposure, and compares the steps by their leading word. The camera,
 * the service and the clock live through the whole test, so steps, settings and the cancel flag
 * carry over from one run to the next until the test resets them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "capture/CaptureWorkflowService.h"
#include "capture/ScriptedWorkflowCamera.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"

namespace lumora {
namespace {

using Steps = std::vector<std::string>;

// Holds one complete setup per test. Members are built in the order they are declared, and camera,
// diagnostics and service are constructed from the ones above them, so root and clock have to stay
// first.
class CaptureWorkflowServiceTest : public ::testing::Test {
protected:
    CaptureWorkflowOutcome runFocus(const FocusBracketOptions& options) {
        return service.runFocusBracket(std::string("cam"), options, std::string("D1"), record);
    }
    CaptureWorkflowOutcome runExposure(const ExposureBracketOptions& options) {
        return service.runExposureBracket(std::string("cam"), options, std::string("D1"), record);
    }
    // Reads the file afresh at each call, so it shows the report of the latest run. A report that
    // is absent or is not JSON ends in a parse exception and not in an empty value.
    nlohmann::json report() const {
        return nlohmann::json::parse(testing::readFile(root / "logs/capture-mode-latest.json"));
    }
    // Naming is switched off here, so that a run without a colour tag has no rename step and the
    // expected step lists stay short. Tests about naming turn it on again.
    static FocusBracketOptions focusOptions(int shots) {
        FocusBracketOptions options;
        options.shotCount = shots;
        options.useAffixNaming = false;
        return options;
    }
    static ExposureBracketOptions exposureOptions(int shots) {
        ExposureBracketOptions options;
        options.shotCount = shots;
        options.useAffixNaming = false;
        return options;
    }

    testing::TemporaryDirectory root;
    platform::TestClock clock;
    testing::ScriptedWorkflowCamera camera{clock};
    CaptureWorkflowDiagnostics diagnostics{CaptureWorkflowDiagnostics::reportPath(root.path()),
                                           clock};
    CaptureWorkflowService service{camera, diagnostics, clock};
    std::vector<CaptureWorkflowProgress> progress;
    // Captures this and stores into the fixture's own list, which keeps the entries of all runs in
    // a test until it is cleared.
    CaptureWorkflowService::ProgressHandler record = [this](const CaptureWorkflowProgress& each) {
        progress.push_back(each);
    };
};

TEST_F(CaptureWorkflowServiceTest, ValidationErrorsTouchNothingAndStillLeaveAReport) {
    struct Case {
        std::function<CaptureWorkflowOutcome()> run;
        CaptureWorkflowError expected;
        std::string mode;
    };
    // Returns a second lambda that starts the run later, inside the loop. The numbers are captured
    // by value because the parameters of the outer lambda are gone by then.
    const auto focus = [this](int shots, int step) {
        return [this, shots, step] {
            auto options = focusOptions(shots);
            options.focusStep = step;
            return runFocus(options);
        };
    };
    const auto exposure = [this](int shots, int clicks) {
        return [this, shots, clicks] {
            auto options = exposureOptions(shots);
            options.incrementClicks = clicks;
            return runExposure(options);
        };
    };
    // Each row breaks one limit and keeps the other value valid. Focus needs at least one shot and
    // a step from 1 to 4, so 0 and 5 are refused. Exposure refuses 1 and 4 shots, while 3 and 5
    // are accepted in other tests, and it refuses 0 and 4 clicks.
    const std::vector<Case> cases = {
        {focus(0, 1), CaptureWorkflowError::invalidFocusShotCount(), "Focus bracket"},
        {focus(3, 0), CaptureWorkflowError::invalidStep(), "Focus bracket"},
        {focus(3, 5), CaptureWorkflowError::invalidStep(), "Focus bracket"},
        {exposure(1, 1), CaptureWorkflowError::invalidExposureShotCount(), "Exposure bracket"},
        {exposure(4, 1), CaptureWorkflowError::invalidExposureShotCount(), "Exposure bracket"},
        {exposure(3, 0), CaptureWorkflowError::invalidStep(), "Exposure bracket"},
        {exposure(3, 4), CaptureWorkflowError::invalidStep(), "Exposure bracket"},
    };
    for (const auto& [run, expected, mode] : cases) {
        const auto outcome = run();
        ASSERT_FALSE(outcome) << expected.description();
        // The error is a variant. A run that fails before its first shot holds the plain
        // CaptureWorkflowError, and std::get throws if it holds anything else, so this line also
        // checks that no "stopped after" wrapper was added.
        EXPECT_EQ(std::get<CaptureWorkflowError>(outcome.error()), expected);
        EXPECT_TRUE(camera.steps.empty()) << expected.description();
        EXPECT_EQ(report()["mode"], mode);
        EXPECT_TRUE(report()["events"].empty());
    }
}

TEST_F(CaptureWorkflowServiceTest, PreparationErrorsAreReportedAsTheyAre) {
    camera.prepared = false;
    auto outcome = runExposure(exposureOptions(3));
    EXPECT_EQ(std::get<CaptureWorkflowError>(outcome.error()).description(),
              "Failed to apply active camera value in Capture One.");

    camera.prepared = true;
    // ISO 125 is not among the values the camera offers, so there is no position to count the
    // bracket from.
    camera.liveSettings = CameraSettings{"125", "1/125", "8", ""};
    outcome = runExposure(exposureOptions(3));
    EXPECT_EQ(std::get<CaptureWorkflowError>(outcome.error()),
              CaptureWorkflowError::baseSettingNotFound("ISO"));

    // ISO 50 is offered, but it is the lowest value and a three-shot bracket needs one below it.
    // The steps are cleared first so that the check for writes covers this run alone: the range
    // has to be settled before the first value is changed.
    camera.liveSettings = CameraSettings{"50", "1/125", "8", ""};
    camera.steps.clear();
    outcome = runExposure(exposureOptions(3));
    EXPECT_EQ(std::get<CaptureWorkflowError>(outcome.error()),
              CaptureWorkflowError::bracketOutOfRange())
        << "the base at the darkest end is never shifted";
    EXPECT_TRUE(camera.stepsStartingWith("write").empty());

    // Two shots need one move between them, so a camera without a focus state cannot run this
    // bracket.
    camera.focusState.reset();
    outcome = runFocus(focusOptions(2));
    EXPECT_EQ(std::get<CaptureWorkflowError>(outcome.error()),
              CaptureWorkflowError::failedToAdjustFocus());
}

TEST_F(CaptureWorkflowServiceTest, FocusMovesBetweenShotsAndReplaysThemBackwards) {
    struct Case {
        int step;
        bool doubleTap;
        Steps moves;
    };
    // Three shots have two gaps, and each gap is replayed in reverse at the end. Steps 1, 2 and 3
    // take one move per gap. Step 4 is sent as two moves of 2, and so is step 2 with doubleTap
    // set, which gives four moves forward and four back.
    const std::vector<Case> cases = {
        {1, false, {"move 1", "move 1", "move -1", "move -1"}},
        {3, false, {"move 3", "move 3", "move -3", "move -3"}},
        {2, false, {"move 2", "move 2", "move -2", "move -2"}},
        {2,
         true,
         {"move 2", "move 2", "move 2", "move 2", "move -2", "move -2", "move -2", "move -2"}},
        {4,
         false,
         {"move 2", "move 2", "move 2", "move 2", "move -2", "move -2", "move -2", "move -2"}},
    };
    for (const auto& [step, doubleTap, moves] : cases) {
        camera.steps.clear();
        auto options = focusOptions(3);
        options.focusStep = step;
        options.doubleTapStepTwo = doubleTap;
        const auto outcome = runFocus(options);
        ASSERT_TRUE(outcome) << step;
        EXPECT_EQ(camera.stepsStartingWith("move"), moves) << step;
        // Putting the focus mode back has to come last, after the backward moves.
        EXPECT_EQ(camera.steps.back(), "restoreFocusMode");
    }

    camera.steps.clear();
    auto single = focusOptions(1);
    single.focusStep = 4;
    ASSERT_TRUE(runFocus(single));
    EXPECT_TRUE(camera.stepsStartingWith("move").empty()) << "one shot never moves focus";

    camera.steps.clear();
    // With the reset off, the single gap between two shots leaves one forward move and nothing
    // after it.
    auto noReset = focusOptions(2);
    noReset.resetFocusWhenComplete = false;
    ASSERT_TRUE(runFocus(noReset));
    EXPECT_EQ(camera.stepsStartingWith("move"), (Steps{"move 1"}));
}

TEST_F(CaptureWorkflowServiceTest, ARefusedFocusMoveIsRetriedOnceLiveViewRuns) {
    // The first reply refuses the move and the second accepts it. The same "move 1" therefore
    // appears twice, with one start of Live View for the pair.
    camera.moveReplies = {FocusMoveOutcome::failed, FocusMoveOutcome::moved};
    auto options = focusOptions(2);
    options.resetFocusWhenComplete = false;
    std::vector<double> sleeps;
    clock.setSleepObserver([&](double seconds) { sleeps.push_back(seconds); });
    ASSERT_TRUE(runFocus(options));
    EXPECT_EQ(camera.stepsStartingWith("move"), (Steps{"move 1", "move 1"}));
    EXPECT_EQ(camera.stepsStartingWith("beginLiveView").size(), 1u);
    double waited = 0;
    for (const double each : sleeps) {
        // The observer sees every sleep on the test clock, including the time the scripted camera
        // spends on a shot. Sleeps equal to captureDuration are left out, and what remains has to
        // add up to the retry delay alone. That delay must therefore differ from captureDuration
        // for this sum to work.
        waited += each == camera.captureDuration ? 0 : each;
    }
    EXPECT_NEAR(waited, CaptureWorkflowService::focusLiveViewRetryDelay, 1e-9);

    // Without Live View there is no retry: the run stops and puts the focus mode back.
    camera.steps.clear();
    camera.moveReplies = {FocusMoveOutcome::failed};
    options.openLiveView = false;
    const auto refused = runFocus(options);
    ASSERT_FALSE(refused);
    EXPECT_EQ(description(refused.error()),
              "Focus bracket stopped after 1 of 2 captures. Capture One could not move focus. "
              "Check camera/lens focus settings, Live View, and whether scripted focus "
              "adjustment is enabled.");
    EXPECT_TRUE(camera.stepsStartingWith("beginLiveView").empty());
    EXPECT_EQ(camera.steps.back(), "restoreFocusMode");
    // A stopped run closes its report too, with a result event at the end.
    EXPECT_EQ(report()["events"].back()["phase"], "result");

    // An unconfirmed move is never retried, Live View or not.
    camera.steps.clear();
    // An unconfirmed move may have taken place, so sending it again could shift the focus twice.
    camera.moveReplies = {FocusMoveOutcome::unconfirmed};
    options.openLiveView = true;
    EXPECT_FALSE(runFocus(options));
    EXPECT_TRUE(camera.stepsStartingWith("beginLiveView").empty());
}

TEST_F(CaptureWorkflowServiceTest, FailedMovesBackAndRenamesAreCountedInTheSummary) {
    auto options = focusOptions(3);
    options.colorTag = 2;
    camera.renameReplies = {true, false, true};
    // Two forward moves succeed; both moves back fail, the first after a Live View retry.
    camera.moveReplies = {FocusMoveOutcome::moved, FocusMoveOutcome::moved,
                          FocusMoveOutcome::failed, FocusMoveOutcome::failed,
                          FocusMoveOutcome::unconfirmed};
    // Five replies cover four moves. Both forward moves succeed. The first move back fails, is
    // retried and fails again, which counts as one issue. The second is unconfirmed, gets no retry
    // and is the other issue. The run still succeeds, because all three shots were taken by then.
    const auto outcome = runFocus(options);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->summary,
              "Focus bracket complete (3 captures, 1 rename/tag issues, 2 focus reset issues)");
    EXPECT_EQ(camera.stepsStartingWith("move"),
              (Steps{"move 1", "move 1", "move -1", "move -1", "move -1"}));

    // Empties what is left of the scripted replies, so the next run gets the camera's default
    // answers and its summary has no issue counts.
    camera.renameReplies.clear();
    camera.moveReplies.clear();
    EXPECT_EQ(runFocus(focusOptions(1))->summary, "Focus bracket complete (1 captures)");
}

TEST_F(CaptureWorkflowServiceTest, TheFocusCounterNamesEachShotAndReportsTheNextOne) {
    auto options = focusOptions(5);
    options.useAffixNaming = true;
    options.namingTemplate = "Look_[COUNTER]";
    options.useTwoDigitCounter = true;
    // Starting at 7 with two digits, the five shots are named 07 to 11 and the name grows from 09
    // to 10 without a gap. The progress after each shot carries the counter for the shot that
    // follows, hence 8 to 12, and the last value is where a later run can go on.
    options.focusCounterValue = 7;
    options.insertAffixBeforeCounter = true;
    const auto outcome = runFocus(options);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(camera.stepsStartingWith("rename"),
              (Steps{"rename /S/Capture/Day2_0146.CR3 Day2_Look_07_0146 -",
                     "rename /S/Capture/Day2_0147.CR3 Day2_Look_08_0147 -",
                     "rename /S/Capture/Day2_0148.CR3 Day2_Look_09_0148 -",
                     "rename /S/Capture/Day2_0149.CR3 Day2_Look_10_0149 -",
                     "rename /S/Capture/Day2_0150.CR3 Day2_Look_11_0150 -"}));
    EXPECT_EQ(outcome->capturedFilePaths.front(), "/S/Capture/Day2_Look_07_0146.CR3");
    std::vector<int> nextCounters;
    for (const auto& each : progress) {
        // Other stages are skipped, since the next counter is compared once per finished shot. A
        // missing value becomes -1 and fails the comparison instead of throwing.
        if (each.stage.starts_with("Captured")) {
            nextCounters.push_back(each.nextCounter.value_or(-1));
        }
    }
    EXPECT_EQ(nextCounters, (std::vector<int>{8, 9, 10, 11, 12}));

    camera.steps.clear();
    // A counter value of 0 turns counting off. The [COUNTER] token then vanishes together with its
    // spare underscore, so "Look_[COUNTER]_[FOCUS BRKT]" becomes "Look_FOCUS_BRKT". The affix now
    // follows the file number, which continues at 0151 because the same camera took five shots
    // before.
    options.focusCounterValue = 0;
    options.useTwoDigitCounter = false;
    options.namingTemplate = "Look_[COUNTER]_[FOCUS BRKT]";
    options.insertAffixBeforeCounter = false;
    progress.clear();
    ASSERT_TRUE(runFocus(options));
    EXPECT_EQ(camera.stepsStartingWith("rename").front(),
              "rename /S/Capture/Day2_0151.CR3 Day2_0151_Look_FOCUS_BRKT -");
    for (const auto& each : progress) {
        EXPECT_FALSE(each.nextCounter) << "no counter shown while it is off";
    }
}

TEST_F(CaptureWorkflowServiceTest, EachBracketOrderShootsItsOwnSequence) {
    struct Case {
        ExposureBracketOrder order;
        Steps writes;
    };
    // With ISO 200 as the base, the five values run from 50 to 800. The orders differ only in
    // where the base is shot: in the middle, first or last. The values below and above it keep
    // their rising order in each row.
    const std::vector<Case> cases = {
        {ExposureBracketOrder::lowNeutralHigh,
         {"write 50", "write 100", "write 200", "write 400", "write 800"}},
        {ExposureBracketOrder::neutralLowHigh,
         {"write 200", "write 50", "write 100", "write 400", "write 800"}},
        {ExposureBracketOrder::lowHighNeutral,
         {"write 50", "write 100", "write 400", "write 800", "write 200"}},
    };
    camera.liveSettings = CameraSettings{"ISO 200", "1/125", "8", ""};
    for (const auto& [order, writes] : cases) {
        camera.steps.clear();
        auto options = exposureOptions(5);
        options.order = order;
        const auto outcome = runExposure(options);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(camera.stepsStartingWith("write"), writes);
        // The base goes back as the text the camera reported, "ISO 200", although the list value
        // written for that shot is "200".
        EXPECT_EQ(camera.steps.back(), "restore ISO 200 iso");
        EXPECT_EQ(outcome->captureCount, 5);
    }

    // A shutter bracket waits for each shot's own time; two clicks per step.
    camera.steps.clear();
    auto shutter = exposureOptions(3);
    shutter.driver = ExposureBracketDriver::shutter;
    shutter.incrementClicks = 2;
    // The base 1/60 stands at index 3. Two clicks per step lead to index 1, which is 1/250, and to
    // index 5, which is 30 seconds. The single clicks in between, 1/125 and 1/30, are passed over.
    camera.available[ExposureBracketDriver::shutter] = {"1/500", "1/250", "1/125",
                                                        "1/60",  "1/30",  "30"};
    camera.liveSettings = CameraSettings{"100", "1/60", "8", ""};
    ASSERT_TRUE(runExposure(shutter));
    EXPECT_EQ(camera.stepsStartingWith("write"), (Steps{"write 1/250", "write 1/60", "write 30"}));
    // The two short shots wait 20 seconds. The 30-second shot waits 50, its own time on top of
    // those 20. The wait has to follow the value just written, not the 1/60 the camera had at the
    // start.
    EXPECT_EQ(camera.stepsStartingWith("capture"),
              (Steps{"capture wait 20", "capture wait 20", "capture wait 50"}));
}

TEST_F(CaptureWorkflowServiceTest, ExposureNamesCarryTheIndicatorAndTheSummaryCountsIssues) {
    auto options = exposureOptions(3);
    options.useAffixNaming = true;
    options.namingTemplate = "[EV BRKT]_[EV INDICATOR]";
    options.includeExposureIndicator = true;
    options.insertAffixBeforeCounter = false;
    options.colorTag = 4;
    // Only the second rename fails. Its path in the result therefore keeps the original name
    // Day2_0147.CR3, while its neighbours carry the new ones, so the listed paths match the files
    // on disk.
    camera.renameReplies = {true, false, true};
    const auto outcome = runExposure(options);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(camera.stepsStartingWith("rename"),
              (Steps{"rename /S/Capture/Day2_0146.CR3 Day2_0146_EV_BRKT_EV_-.3 4",
                     "rename /S/Capture/Day2_0147.CR3 Day2_0147_EV_BRKT_EV_BASE 4",
                     "rename /S/Capture/Day2_0148.CR3 Day2_0148_EV_BRKT_EV_+.3 4"}));
    EXPECT_EQ(outcome->capturedFilePaths,
              (Steps{"/S/Capture/Day2_0146_EV_BRKT_EV_-.3.CR3", "/S/Capture/Day2_0147.CR3",
                     "/S/Capture/Day2_0148_EV_BRKT_EV_+.3.CR3"}));
    EXPECT_EQ(outcome->summary, "Exposure bracket complete (3 captures, 1 rename/tag issue)");

    // Two failures switch the exposure summary to the plural "issues", where one failure above
    // gave the singular.
    camera.renameReplies = {false, false};
    EXPECT_EQ(runExposure(options)->summary,
              "Exposure bracket complete (3 captures, 2 rename/tag issues)");

    // A colour tag alone still tags, without a new name; no naming and no tag skip the step.
    options.useAffixNaming = false;
    camera.steps.clear();
    EXPECT_EQ(runExposure(options)->summary, "Exposure bracket complete (3 captures)");
    // The two runs before this one used 0146 to 0151, so this run begins at 0152. The dash stands
    // where a new name would be.
    EXPECT_EQ(camera.stepsStartingWith("rename").front(), "rename /S/Capture/Day2_0152.CR3 - 4");
    options.colorTag.reset();
    camera.steps.clear();
    ASSERT_TRUE(runExposure(options));
    EXPECT_TRUE(camera.stepsStartingWith("rename").empty());
}

TEST_F(CaptureWorkflowServiceTest, WritesAndRestoresAreTriedTwice) {
    // The first write and the first restore are refused once. Three shots then need four writes,
    // and putting the base back takes two tries, yet the run counts as a success.
    camera.writeReplies = {false, true};
    camera.restoreReplies = {false, true};
    ASSERT_TRUE(runExposure(exposureOptions(3)));
    EXPECT_EQ(camera.stepsStartingWith("write").size(), 4u);
    EXPECT_EQ(camera.stepsStartingWith("restore").size(), 2u);

    // Two failed writes stop the run, which puts the base value back before it reports.
    camera.steps.clear();
    // The first shot's write succeeds and both tries for the second are refused, so the error says
    // 1 of 3.
    camera.writeReplies = {true, false, false};
    auto failed = runExposure(exposureOptions(3));
    ASSERT_FALSE(failed);
    EXPECT_EQ(description(failed.error()),
              "Exposure bracket stopped after 1 of 3 captures. Failed to apply ISO value in "
              "Capture One.");
    EXPECT_EQ(camera.steps.back(), "restore 100 iso");

    // Two failed restores after every shot are reported as they are.
    camera.restoreReplies = {false, false};
    failed = runExposure(exposureOptions(3));
    ASSERT_FALSE(failed);
    // All shots were taken, so the error arrives without the "stopped after" wrapper. The report
    // of this run ends with an exposure write and has no result event.
    EXPECT_EQ(std::get<CaptureWorkflowError>(failed.error()),
              CaptureWorkflowError::failedToRestoreCameraValue("ISO"));
    EXPECT_EQ(report()["events"].back()["phase"], "exposure write");
}

TEST_F(CaptureWorkflowServiceTest, AStopDuringAShotLetsItsFileArriveThenRestores) {
    camera.onStep = [this](const std::string& step) {
        // Raises the flag in the middle of the second shot. The step is already in the list when
        // the callback runs, so a count of 2 means the second capture has just begun. That shot is
        // still completed and counted, which gives 2 of 5, and no third one is started.
        if (step.starts_with("capture wait") && camera.stepsStartingWith("capture").size() == 2) {
            service.setCancellationRequested(true);
        }
    };
    camera.liveSettings = CameraSettings{"200", "1/125", "8", ""};
    const auto outcome = runExposure(exposureOptions(5));
    ASSERT_FALSE(outcome);
    EXPECT_EQ(description(outcome.error()),
              "Exposure bracket stopped after 2 of 5 captures. Capture mode cancelled.");
    EXPECT_EQ(camera.steps.back(), "restore 200 iso");
    EXPECT_EQ(report()["events"].back()["detail"], "Capture mode cancelled.");

    // Lowered by hand, so the request tested next is the one raised during the focus run's first
    // move, between shots one and two.
    service.setCancellationRequested(false);
    camera.onStep = [this](const std::string& step) {
        if (step == "move 1") {
            service.setCancellationRequested(true);
        }
    };
    const auto focus = runFocus(focusOptions(3));
    EXPECT_EQ(description(focus.error()),
              "Focus bracket stopped after 1 of 3 captures. Capture mode cancelled.");
    EXPECT_EQ(camera.steps.back(), "restoreFocusMode");
}

TEST_F(CaptureWorkflowServiceTest, AStopAfterTheLastShotStillPutsTheBaseValueBack) {
    camera.restoreReplies = {false, true};
    auto options = exposureOptions(3);
    // The colour tag is there to give each shot a rename step, since naming is off. The third
    // rename is the last action before the restore, which makes it the point where a stop comes
    // too late to prevent any shot.
    options.colorTag = 1;
    camera.onStep = [this](const std::string& step) {
        if (step.starts_with("rename") && camera.stepsStartingWith("rename").size() == 3) {
            service.setCancellationRequested(true);
        }
    };
    const auto outcome = runExposure(options);
    // With all three shots done the request no longer counts as a cancellation, so the run reports
    // completion.
    ASSERT_TRUE(outcome) << description(outcome.error());
    EXPECT_EQ(outcome->summary, "Exposure bracket complete (3 captures)");
    EXPECT_EQ(camera.stepsStartingWith("restore"), (Steps{"restore 100 iso", "restore 100 iso"}))
        << "the base value goes back whatever the flag says, retry included";
}

TEST_F(CaptureWorkflowServiceTest, AShotWhoseFileNeverCameFailsTheRun) {
    // The missing path for the second shot stands for a file that did not arrive. Only the first
    // shot counts, and the third is not attempted.
    camera.captureReplies = {std::string("/S/a.CR3"), std::nullopt};
    const auto outcome = runFocus(focusOptions(3));
    EXPECT_EQ(description(outcome.error()),
              "Focus bracket stopped after 1 of 3 captures. Capture failed during workflow.");
    const auto events = report()["events"];
    EXPECT_EQ(events.back()["detail"], "Capture failed during workflow.");
}

TEST_F(CaptureWorkflowServiceTest, CaptureWaitCoversLongExposures) {
    // Covers a camera without settings, a short time, a long one and a text without a duration.
    // Only the 30 seconds lengthen the wait, from 20 to 50; where no time can be read, the wait
    // stays at 20.
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {std::nullopt, "capture wait 20"},
        {"1/125", "capture wait 20"},
        {"30\"", "capture wait 50"},
        {"Bulb", "capture wait 20"},
    };
    for (const auto& [shutter, wait] : cases) {
        camera.steps.clear();
        camera.liveSettings.reset();
        if (shutter) {
            camera.liveSettings = CameraSettings{"100", *shutter, "8", ""};
        }
        // Cleared in every pass, so the checks after the loop see the progress of the last case
        // alone.
        progress.clear();
        ASSERT_TRUE(runFocus(focusOptions(1)));
        EXPECT_EQ(camera.stepsStartingWith("capture"), (Steps{wait})) << shutter.value_or("none");
    }
    // Progress keeps coming while a shot waits, so a watchdog sees the run is alive.
    EXPECT_EQ(progress[1].stage, "Waiting for shot 1");
    EXPECT_EQ(progress.back().stage, "Captured 1 of 1");
}

}  // namespace
}  // namespace lumora
