/*
 * Checks the plate protocol, which watches for captures fired on the camera and renames and tags
 * each new one by the current plate options. Starting it prepares the session through bridge calls
 * and turns it on when the answer arrives; from then on polls ask for the last capture and
 * annotate it if it is new. Some tests let the refresh tick poll, others call pollPlateProtocol
 * themselves to control the timing. With held bridge calls an answer can be kept waiting while the
 * test stops the protocol, starts it again or changes the session. Starting and stopping both hold
 * the camera for captureModeCommandHold, which the tests advance through between steps.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// The plate protocol of a strip against the simulated Capture One, where the photographer fires
// the camera by hand. Bridge calls run inline unless a test holds them before it opens its strip.
class PlateProtocolTest : public ConnectedWorkspaceFixture {
protected:
    // Fixes each field that decides the resulting name, so an expected file name does not rest on
    // defaults. No colour tag is set unless one is given.
    static PlateCaptureOptions plateOptions(std::string affix, PlateAffixPosition position,
                                            std::optional<int> colorTag = std::nullopt) {
        PlateCaptureOptions options;
        options.useAffixNaming = true;
        options.affixText = std::move(affix);
        options.affixPosition = position;
        options.insertAffixBeforeCounter = false;
        options.colorTag = colorTag;
        return options;
    }

    // Replaces the plate options within the strip's current settings and shows them the way loaded
    // settings are shown. The other modes' options are passed on as they are, and no mode is
    // started.
    static void showPlateOptions(DockViewModel& model, const PlateCaptureOptions& options) {
        OrvoSettings settings = model.settings().state().orvoSettings;
        settings.lastPlateCaptureOptions = options;
        model.captureModes().showOptions(settings);
    }

    // The photographer's shot; the identifier of its image.
    std::string shoot() {
        // The new image is the last in the document's list, so its identifier is read straight
        // after the shot. The identifier stays valid for the lookup when the protocol renames the
        // file.
        EXPECT_TRUE(captureOne.captureOnCamera(session.sessionID));
        return captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
            return state.document(session.sessionID)->captureState.images.back().identifier;
        });
    }

    // Returns a copy, so a test sees the image as it was at the call and has to ask again after a
    // poll. The identifier must exist in the session, since the result is dereferenced unchecked.
    sim::SimulatedImage image(const std::string& identifier) {
        return captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
            return *state.document(session.sessionID)->captureState.image(identifier);
        });
    }

    // Counts since the script list was last cleared; tests that need an exact number clear it or
    // take the count beforehand.
    long runs(std::string_view templateName) const {
        return std::ranges::count(captureOne.templateNamesRun(), templateName);
    }

    // On, with the camera hold after the engagement over.
    void engage(DockViewModel& model) {
        model.captureModes().startPlateProtocol();
        drain();
        // A failed assertion leaves only this helper and the calling test goes on, so the status
        // line is printed here to explain what follows.
        ASSERT_TRUE(model.captureModes().state().plateProtocolActive)
            << model.state().statusMessage;
        runLoop.advance(CaptureModesController::captureModeCommandHold);
    }

    // One poll of the protocol, started the way the refresh tick starts it.
    void pollAfter(DockViewModel& model, double seconds) {
        // Time moves first so that the poll interval has passed. The poll is only started; where
        // its answer comes later, the caller has to pump the loop or release the bridge calls.
        runLoop.advance(seconds);
        model.captureModes().pollPlateProtocol();
    }

    // Bracket runs held until the test lets them go.
    platform::QueuedExecutor heldRuns;
};

TEST_F(PlateProtocolTest, OnlyCapturesAfterTheEngagementAreAnnotatedEachOnce) {
    auto& model = openConnected();
    showPlateOptions(model, plateOptions("[PLATE]", PlateAffixPosition::suffix, 3));
    // The refresh tick drives the polls in this test, so advancing the loop is enough to have a
    // capture noticed.
    model.polling().startPolling();
    // Taken before the engagement, so it must keep its name and tag, even though it is the last
    // capture when the first poll asks.
    const std::string before = shoot();

    engage(model);
    EXPECT_EQ(model.captureModes().state().lastCaptureModeMessage, "Plate protocol engaged");
    EXPECT_EQ(model.captureModes().captureModeStatusTitle(), "Plate Protocol ON");
    runLoop.advance(3);
    // Three seconds of polling find just the old capture, and nothing may be renamed.
    EXPECT_EQ(runs("renameAndTagCapture"), 0);

    const std::string first = shoot();
    runLoop.advance(1);
    // The suffix goes behind the counter, so Capture_0002.CR3 becomes Capture_0002_PLATE.CR3.
    EXPECT_EQ(image(first).name, "Capture_0002_PLATE.CR3");
    EXPECT_EQ(image(first).variants.front().colorTag, 3);
    EXPECT_EQ(model.state().statusMessage, "Plate protocol applied");
    EXPECT_EQ(model.captureModes().state().lastCaptureModeMessage, "Plate protocol engaged")
        << "a poll writes the status line only";
    runLoop.advance(3);
    EXPECT_EQ(runs("renameAndTagCapture"), 1) << "the renamed capture is not new";

    const std::string second = shoot();
    runLoop.advance(1);
    EXPECT_EQ(image(second).name, "Capture_0003_PLATE.CR3");
    EXPECT_EQ(runs("renameAndTagCapture"), 2);
    EXPECT_EQ(image(before).name, "Capture_0001.CR3");
    EXPECT_EQ(image(before).variants.front().colorTag, 0);
}

TEST_F(PlateProtocolTest, EachNewCaptureIsNamedAndTaggedByTheOptionsOfItsPoll) {
    struct Case {
        std::string title;
        PlateCaptureOptions options;
        bool refusesRename;
        std::string name;
        int colorTag;
        std::string status;
    };
    // Keeps the affix text while naming is off, to show that the switch decides and not an empty
    // text.
    PlateCaptureOptions tagOnly = plateOptions("PLATE", PlateAffixPosition::suffix, 4);
    tagOnly.useAffixNaming = false;
    PlateCaptureOptions nothing = tagOnly;
    nothing.colorTag.reset();
    // The lower-case token still comes out as PLATE, and with the switch below it lands ahead of
    // the counter: Capture_PLATE_0003.CR3.
    PlateCaptureOptions beforeCounter = plateOptions("[plate]", PlateAffixPosition::suffix);
    beforeCounter.insertAffixBeforeCounter = true;
    // One capture per case, the counter going on from 0002.
    const std::vector<Case> cases = {
        {"the counter moves into the affix",
         plateOptions("PLATE_[COUNTER]", PlateAffixPosition::prefix), false,
         "PLATE_0002_Capture.CR3", 0, "Plate protocol applied"},
        {"before Capture One's counter", beforeCounter, false, "Capture_PLATE_0003.CR3", 0,
         "Plate protocol applied"},
        {"naming off: tagged only", tagOnly, false, "Capture_0004.CR3", 4,
         "Plate protocol applied"},
        {"naming off and no tag: the script still runs", nothing, false, "Capture_0005.CR3", 0,
         "Plate protocol applied"},
        {"a refused rename", plateOptions("PLATE", PlateAffixPosition::prefix, 2), true,
         "Capture_0006.CR3", 2, "Plate protocol could not annotate latest capture"},
    };
    auto& model = openConnected();
    // Uses up counter 0001 before the protocol is on, so the first case gets 0002.
    shoot();
    engage(model);
    for (const auto& [title, options, refusesRename, name, colorTag, status] : cases) {
        SCOPED_TRACE(title);
        // Options change while the protocol stays engaged; the next poll has to use them without a
        // new start.
        showPlateOptions(model, options);
        // Applies to captures made from now on, so it has to be set before the shot, and each case
        // sets it anew.
        captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
            state.document(session.sessionID)->captureState.newCapturesRefuseRename = refusesRename;
        });
        captureOne.clearScriptsRun();

        const std::string shot = shoot();
        pollAfter(model, 1);
        runLoop.runUntilIdle();
        // In the first case the affix holds the counter token, so 0002 leaves its own place and
        // Capture_0002 turns into PLATE_0002_Capture. In the refused case the name stays while tag
        // 2 is still applied.
        EXPECT_EQ(image(shot).name, name);
        EXPECT_EQ(image(shot).variants.front().colorTag, colorTag);
        EXPECT_EQ(model.state().statusMessage, status);
        // The capture counts as seen even when its annotation failed: no second try, and the
        // protocol stays on.
        pollAfter(model, 1);
        runLoop.runUntilIdle();
        // Two polls but one annotation script, also for the refused rename and for the case with
        // nothing to change.
        EXPECT_EQ(runs("renameAndTagCapture"), 1);
        EXPECT_TRUE(model.captureModes().state().plateProtocolActive);
    }
}

TEST_F(PlateProtocolTest, PollsAreAtLeastTheirIntervalApart) {
    auto& model = openConnected();
    engage(model);
    // Polls asked for every 50 ms, as a fast refresh would; the clock also moves while Capture One
    // answers.
    std::vector<double> polledAt;
    for (int step = 0; step < 100; ++step) {
        // Read before the poll, because the clock moves on while Capture One answers and the gap
        // is measured from start to start.
        const double now = clock.uptime();
        const long before = runs("lastCaptureDetails");
        model.captureModes().pollPlateProtocol();
        runLoop.runUntilIdle();
        // Most calls return without polling; one that really polled is recognised by the
        // additional lastCaptureDetails script.
        if (runs("lastCaptureDetails") > before) {
            polledAt.push_back(now);
        }
        runLoop.advance(0.05);
    }
    // Makes sure there are at least three gaps to measure, as the loop below would pass on an
    // empty list.
    ASSERT_GE(polledAt.size(), 4u);
    for (std::size_t index = 1; index < polledAt.size(); ++index) {
        EXPECT_GE(polledAt[index] - polledAt[index - 1],
                  CaptureModesController::plateProtocolPollInterval);
        // The upper bound shows that polls are not skipped either. With calls some 50 ms apart,
        // the next poll should follow soon after the interval has passed.
        EXPECT_LT(polledAt[index] - polledAt[index - 1],
                  CaptureModesController::plateProtocolPollInterval + 0.3);
    }
}

TEST_F(PlateProtocolTest, APollNeverStartsWhileThePreviousOneIsOnItsWay) {
    // Has to come before the strip opens; from here on each answer waits until the test drains or
    // releases the queue.
    holdBridgeCalls();
    auto& model = openConnected();
    engage(model);
    shoot();

    pollAfter(model, 1);
    ASSERT_EQ(queuedExecutor.pendingCount(), 1u);
    EXPECT_TRUE(model.captureModes().isProcessingPlateProtocol());
    // Each tick is a full second later, so it is the poll still waiting that blocks them, and none
    // of them is queued for later.
    for (int tick = 0; tick < 5; ++tick) {
        pollAfter(model, 1);
    }
    EXPECT_EQ(queuedExecutor.pendingCount(), 1u);

    releaseBridgeCalls();
    EXPECT_FALSE(model.captureModes().isProcessingPlateProtocol());
    EXPECT_EQ(model.state().statusMessage, "Plate protocol applied");
    // The last poll started more than its interval ago: the next call polls.
    model.captureModes().pollPlateProtocol();
    EXPECT_EQ(queuedExecutor.pendingCount(), 1u);
    drain();
}

TEST_F(PlateProtocolTest, AnAnswerOnItsWayIsDroppedAfterAStopOrASessionChange) {
    holdBridgeCalls();
    auto& model = openConnected();
    auto& modes = model.captureModes();
    showPlateOptions(model, plateOptions("PLATE", PlateAffixPosition::prefix));
    // Kept over both rounds, so a late "applied" is found even if "Plate protocol off" has
    // replaced it on the status line.
    StatusHistory statuses(model);
    const std::vector<std::pair<std::string, std::function<void()>>> interruptions = {
        {"Stop", [&] { modes.cancelCaptureMode(); }},
        {"the strip moves to another session",
         [&] { model.sessions().assignSession(openSession("Other")); }},
    };
    for (const auto& [title, interrupt] : interruptions) {
        SCOPED_TRACE(title);
        engage(model);
        shoot();
        pollAfter(model, 1);
        // Confirms that an answer is really outstanding; otherwise the interruption would have
        // nothing to drop.
        ASSERT_TRUE(modes.isProcessingPlateProtocol());

        interrupt();
        // Delivers the waiting answer after the interruption, and it must change neither the state
        // nor the status line.
        drain();

        EXPECT_FALSE(modes.state().plateProtocolActive);
        EXPECT_FALSE(modes.isProcessingPlateProtocol());
        EXPECT_EQ(modes.state().lastCaptureModeMessage, "Plate protocol off");
        EXPECT_FALSE(statuses.contains("Plate protocol applied"));
        // Lets the hold that follows turning off run out, so the next round can engage.
        runLoop.advance(CaptureModesController::captureModeCommandHold);
    }
}

TEST_F(PlateProtocolTest, TheRefreshTickTurnsItOffWhenTheSessionChanges) {
    auto& model = openConnected();
    engage(model);
    model.polling().startPolling();

    model.sessions().assignSession(openSession("Other"));
    drain();
    runLoop.advance(1);

    EXPECT_FALSE(model.captureModes().state().plateProtocolActive);
    EXPECT_EQ(model.captureModes().state().lastCaptureModeMessage, "Plate protocol off");
    // Losing the session turns the protocol off in the ordinary way and is not reported as a
    // failure.
    EXPECT_FALSE(model.captureModes().state().lastCaptureModeFailed);
}

TEST_F(PlateProtocolTest, AnEngagementAnswerForAnotherSessionOrAfterAStopLeavesItOff) {
    holdBridgeCalls();
    auto& model = openConnected();
    auto& modes = model.captureModes();

    modes.startPlateProtocol();
    EXPECT_EQ(model.state().statusMessage, "Starting Plate protocol...");
    // Stopped before the preparation has answered, so the protocol was never on. The drain then
    // brings the late answer, which must not turn it on.
    modes.stopPlateProtocol();
    drain();
    EXPECT_FALSE(modes.state().plateProtocolActive);
    EXPECT_EQ(modes.state().lastCaptureModeMessage, "Plate protocol off");

    runLoop.advance(CaptureModesController::captureModeCommandHold);
    modes.startPlateProtocol();
    // The same late answer, but now the strip has no session when it arrives.
    model.sessions().clearSessionAssignment();
    drain();
    EXPECT_FALSE(modes.state().plateProtocolActive);
    EXPECT_EQ(modes.state().lastCaptureModeMessage, "Plate protocol off");
}

TEST_F(PlateProtocolTest, ItHoldsTheCameraAndKeepsBracketsOut) {
    holdBridgeCalls();
    auto& model = openConnected();
    auto& modes = model.captureModes();

    modes.startPlateProtocol();
    EXPECT_TRUE(modes.isCaptureModeCommandInProgress()) << "held while Capture One is prepared";
    EXPECT_FALSE(modes.state().plateProtocolActive);
    EXPECT_FALSE(modes.state().lastCaptureModeFailed);
    drain();
    EXPECT_TRUE(modes.state().plateProtocolActive);
    // The hold goes on after the engagement is answered, and only the advance below ends it.
    EXPECT_TRUE(modes.isCaptureModeCommandInProgress());
    runLoop.advance(CaptureModesController::captureModeCommandHold);
    EXPECT_FALSE(modes.isCaptureModeCommandInProgress());

    // While it is on, the live refresh stays away and a bracket is refused.
    model.camera().refreshLiveSettings();
    EXPECT_FALSE(model.camera().state().isRefreshingLiveSettings);
    // No bridge call is even waiting, so the refresh was refused and not just delayed by the held
    // queue.
    EXPECT_EQ(queuedExecutor.pendingCount(), 0u);
    modes.startBracket(true);
    EXPECT_EQ(modes.state().lastCaptureModeMessage, "Turn off Plate protocol first.");
    EXPECT_TRUE(modes.state().lastCaptureModeFailed);
    EXPECT_FALSE(modes.state().workflowRunning);

    // Stop turns it off and holds the camera a moment longer.
    modes.cancelCaptureMode();
    EXPECT_FALSE(modes.state().plateProtocolActive);
    EXPECT_EQ(modes.state().lastCaptureModeMessage, "Plate protocol off");
    // The refused bracket had set the failed flag; turning the protocol off clears it.
    EXPECT_FALSE(modes.state().lastCaptureModeFailed);
    EXPECT_EQ(modes.captureModeStatusTitle(), "Standby");
    EXPECT_TRUE(modes.isCaptureModeCommandInProgress());
    runLoop.advance(CaptureModesController::captureModeCommandHold);
    EXPECT_FALSE(modes.isCaptureModeCommandInProgress());
    // Visible as running because bridge calls are held; the drain below lets it finish.
    EXPECT_TRUE(model.camera().state().isRefreshingLiveSettings) << "the hold's end refreshes";
    drain();
}

TEST_F(PlateProtocolTest, TheToggleStartsAndStopsItAndWaitsForASetBeingApplied) {
    auto& model = openConnected();
    auto& modes = model.captureModes();
    // Saved before the bridge calls are held, because the save needs their answers.
    saveForSet(model, 1, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    holdBridgeCalls();
    model.sets().selectSet(1);
    ASSERT_TRUE(model.recall().isSetRecallRunning());
    captureOne.clearScriptsRun();

    modes.togglePlateProtocol();
    EXPECT_EQ(modes.state().lastCaptureModeMessage, "Wait for the set to finish applying.");
    EXPECT_TRUE(modes.state().lastCaptureModeFailed);
    EXPECT_FALSE(modes.isCaptureModeCommandInProgress()) << "nothing was started";
    drain();
    ASSERT_FALSE(model.recall().isSetRecallRunning());
    // Still zero after everything waiting has run, so the toggle was refused and not put off until
    // the set was applied.
    EXPECT_EQ(runs("activateDocument"), 0);

    modes.togglePlateProtocol();
    drain();
    EXPECT_TRUE(modes.state().plateProtocolActive);
    modes.togglePlateProtocol();
    // Turning off takes effect within the call and needs no answer from Capture One, so no drain
    // comes before this check.
    EXPECT_FALSE(modes.state().plateProtocolActive);
    EXPECT_EQ(modes.state().lastCaptureModeMessage, "Plate protocol off");
    runLoop.advance(CaptureModesController::captureModeCommandHold);
    drain();
}

TEST_F(PlateProtocolTest, ABracketRunKeepsItFromStarting) {
    // Keeps the bracket in the queue, so it is still running when the plates are asked to start.
    captureModeRunner = &heldRuns;
    auto& model = openConnected();
    auto& modes = model.captureModes();
    modes.startBracket(false);
    ASSERT_TRUE(modes.state().workflowRunning);
    captureOne.clearScriptsRun();

    modes.startPlateProtocol();
    runLoop.runUntilIdle();
    EXPECT_FALSE(modes.state().plateProtocolActive);
    // The attempt leaves the status line to the run and does not write a refusal over it.
    EXPECT_EQ(model.state().statusMessage, "Running focus bracket...");
    EXPECT_EQ(runs("activateDocument"), 0);

    heldRuns.runAll();
    runLoop.runUntilIdle();
}

TEST_F(PlateProtocolTest, AFailedEngagementLeavesItOffWithTheReason) {
    auto& model = openConnected();
    // Injected after the strip has connected, so that only the engagement's activateDocument goes
    // unanswered.
    captureOne.injectFault({.kind = sim::SimulatedFault::Kind::noReply}, "activateDocument");

    model.captureModes().startPlateProtocol();
    runLoop.runUntilIdle();

    EXPECT_FALSE(model.captureModes().state().plateProtocolActive);
    EXPECT_EQ(model.captureModes().state().lastCaptureModeMessage,
              "Could not prepare the assigned camera/session");
    EXPECT_TRUE(model.captureModes().state().lastCaptureModeFailed);
    // Nothing stays half engaged: after the failed preparation the title is back at its resting
    // text.
    EXPECT_EQ(model.captureModes().captureModeStatusTitle(), "Standby");
}

TEST_F(PlateProtocolTest, ANewEngagementIsNotHeldBackByTheOldOnesPoll) {
    holdBridgeCalls();
    auto& model = openConnected();
    engage(model);
    pollAfter(model, 1);
    ASSERT_TRUE(model.captureModes().isProcessingPlateProtocol());

    // Starts anew while the first engagement's poll is still waiting for its answer.
    model.captureModes().startPlateProtocol();
    drain();
    ASSERT_TRUE(model.captureModes().state().plateProtocolActive);
    // Counted after the drain, so the old poll's script is already included and the one more below
    // belongs to the new engagement.
    const long before = runs("lastCaptureDetails");
    pollAfter(model, 1);
    drain();
    EXPECT_EQ(runs("lastCaptureDetails"), before + 1);
}

TEST_F(PlateProtocolTest, TheSecondStripPollsItsOwnProtocol) {
    // A first strip is open as well, without a protocol of its own, so the result must come from
    // the second strip's options.
    open();
    auto& second = openConnected(DockViewModelRole::secondaryWindow);
    showPlateOptions(second, plateOptions("B", PlateAffixPosition::prefix));
    second.polling().startPolling();
    engage(second);

    const std::string shot = shoot();
    runLoop.advance(1);
    // The prefix goes in front of the whole name: Capture_0001.CR3 becomes B_Capture_0001.CR3.
    EXPECT_EQ(image(shot).name, "B_Capture_0001.CR3");
}

}  // namespace
}  // namespace lumora::testing
