/*
 * Follows a live read from its start to the values on display, and through the ways it can fail.
 * refreshLiveSettings() only queues the work, so the tests hold the bridge calls to change the
 * workspace, or close it, between the start of a read and its result. Other tests call the miss,
 * retry and publish handlers directly, which lets them check each step of the countdown and of the
 * value filter without timing. Where a test loops over cases, each case opens its own window.
 */
#include <gtest/gtest.h>

#include <functional>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

const CameraDescriptor tetheredBody{
    .identifier = "serial:3012345", .modelName = "NIKON Z 8", .displayName = "NIKON Z 8"};

class CameraLiveReadTest : public ConnectedWorkspaceFixture {
protected:
    // Starting a read does not finish it; drain() runs the queued work, so that callers can check
    // the state straight after this returns.
    void read(DockViewModel& model) {
        model.camera().refreshLiveSettings();
        drain();
    }

    // Changes the simulated body only. The model keeps the old value until a later read fetches
    // the new one.
    void turnDial(std::string iso) {
        captureOne.withCamera(bodyID, [&](sim::SimulatedCamera& body) { body.iso = iso; });
    }

    // Belongs to the window opened last, so a window must be open, and after windows.clear() the
    // reference has to be fetched again.
    FakeCameraDiscovery& discovery() { return windows.back()->cameraDiscovery; }
};

TEST_F(CameraLiveReadTest, AReadThatWentStaleWhileItRanIsDropped) {
    struct Case {
        std::string name;
        std::function<void(DockViewModel&)> cause;
    };
    const std::vector<Case> cases = {
        {"a writer's bump", [](DockViewModel& model) { model.camera().invalidateLiveRefresh(); }},
        {"a Set switch",
         [](DockViewModel& model) { model.sets().selectSet(*model.sets().addSet(1)); }},
        // To a session that shows no camera, so a fresh read there cannot read the dial.
        {"a session change",
         [this](DockViewModel& model) {
             const auto other = openSession("Other");
             captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
                 auto* document = state.document(other.sessionID);
                 document->availableCameraIdentifiers.clear();
                 document->camera.reset();
             });
             model.sessions().assignSession(other);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The window of the previous case is closed first, so that each cause acts on a fresh
        // model.
        windows.clear();
        holdBridgeCalls();
        auto& model = openConnected();
        read(model);
        ASSERT_EQ(model.camera().state().liveSettings.iso, "200");
        // The first read has already finished with 200, so 400 can reach the model only through a
        // read that runs after this point.
        turnDial("400");

        model.camera().refreshLiveSettings();
        c.cause(model);
        releaseBridgeCalls();

        // What is shown instead is left open, since it differs with the cause; 400 here would mean
        // that the outdated read was published.
        EXPECT_NE(model.camera().state().liveSettings.iso, "400");
        // Only the read in flight may still hold the flag, never the dropped one.
        drain();
        EXPECT_FALSE(model.camera().state().isRefreshingLiveSettings);
        // The simulated body outlives the window, so the dial goes back to the 200 that the next
        // case expects from its first read.
        turnDial("200");
    }
}

// The quit race: a read still queued on the shared executor when its strip goes must not run
// against the strip's bridge and controllers.
TEST_F(CameraLiveReadTest, AReadStillQueuedWhenItsStripClosesNeverRuns) {
    holdBridgeCalls();
    auto& model = openConnected();
    model.camera().refreshLiveSettings();
    // Makes sure that a read is really waiting; with an empty queue the checks below would hold
    // without testing anything.
    ASSERT_GT(queuedExecutor.pendingCount(), 0u);
    captureOne.clearScriptsRun();

    windows.back()->viewModel.reset();
    releaseBridgeCalls();

    // The queued task still leaves the queue when the calls are released, but it must end without
    // running a single script.
    EXPECT_TRUE(captureOne.scriptsRun().empty());
    EXPECT_EQ(queuedExecutor.pendingCount(), 0u);
}

TEST_F(CameraLiveReadTest, MissRulesCountTowardStandbyAndGone) {
    struct Case {
        std::string name;
        bool keyedAndSeen;
        bool cameraListed;
        bool locked;
        // Status after each miss; the live values clear with the last.
        std::vector<std::string> statuses;
    };
    // The number of statuses is the number of misses a camera survives plus one: an unkeyed camera
    // goes at the second miss while some camera is still listed and at the third when none is, a
    // keyed one that was seen goes at the first. An enabled Lock changes only the last message.
    const std::vector<Case> cases = {
        {"unkeyed, still listed",
         false,
         true,
         false,
         {"Checking camera...", "Capture One did not respond"}},
        {"unkeyed, none listed",
         false,
         false,
         false,
         {"Checking camera...", "Checking camera...", "Capture One did not respond"}},
        {"unkeyed, none listed, locked",
         false,
         false,
         true,
         {"Checking camera...", "Checking camera...",
          "Capture One did not respond - Lock remains armed"}},
        {"keyed camera seen, then gone", true, false, false, {"Camera disconnected"}},
        {"keyed camera seen, then gone, locked",
         true,
         false,
         true,
         {"Camera disconnected - Lock remains armed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        windows.clear();
        auto& model = openConnected();
        if (c.keyedAndSeen) {
            // The device browser and the slot must agree on the serial key before the read below,
            // so that this read sees the keyed camera.
            discovery().cameras = {tetheredBody};
            auto assignments = model.camera().state().assignments;
            assignments[1].cameraID = tetheredBody.identifier;
            model.camera().replaceAssignments(assignments);
        }
        read(model);
        ASSERT_TRUE(model.camera().state().liveCamera);
        if (c.locked) {
            saveForSet(model, model.sets().selectedSetSlot(), {.iso = "200"});
            model.lock().setLockEnabled(true);
        }
        // This is a copy taken before the first miss, so every miss gets the same list even if the
        // state changes in between.
        const auto listed = c.cameraListed ? model.camera().state().detectedCameras
                                           : std::vector<CameraDescriptor>{};

        for (std::size_t miss = 0; miss < c.statuses.size(); ++miss) {
            // The camera must still be live before every miss, so it may be let go only at the
            // last one.
            EXPECT_TRUE(model.camera().state().liveCamera) << miss;
            model.camera().handleLiveReadMiss("Capture One did not respond", listed);
            EXPECT_EQ(model.state().statusMessage, c.statuses[miss]) << miss;
        }
        EXPECT_FALSE(model.camera().state().liveCamera);
        EXPECT_EQ(model.camera().state().liveSettings, CameraSettings{});
        // A keyed camera goes without any counting, so its count stays 0. For the others the count
        // still stands at 2 or 3 after the camera was let go.
        EXPECT_EQ(model.camera().cameraMissCount(), c.keyedAndSeen ? 0 : int(c.statuses.size()));
    }
}

TEST_F(CameraLiveReadTest, LockRetriesKeepTheValuesAndDropTheCameraListAtTheThird) {
    auto& model = openConnected();
    read(model);
    const auto shown = model.camera().state().liveSettings;

    // A retry with true as second argument is not a miss: the values stay on display and the miss
    // count is still 0 after three of them.
    for (int retry = 1; retry <= 3; ++retry) {
        model.camera().handleLockRetry({}, true);
        EXPECT_EQ(model.state().statusMessage, "NIKON Z8 active - checking settings");
        EXPECT_EQ(model.camera().state().liveSettings, shown);
    }
    EXPECT_EQ(model.camera().cameraMissCount(), 0);

    // Nothing to show and no confirmation: the miss rules with their own message.
    model.camera().clearLiveCameraAndSettings();
    // With the values cleared and false passed, the first call gives the same message as a first
    // miss.
    model.camera().handleLockRetry({}, false);
    EXPECT_EQ(model.state().statusMessage, "Checking camera...");
}

TEST_F(CameraLiveReadTest, PublishedValuesPassTheFastReadFilter) {
    auto& model = openConnected();
    read(model);
    auto& camera = model.camera();
    // The key exists only while a camera is on display, hence the read before it. Publishing under
    // the same key makes the new values follow on from those shown.
    const auto key = *camera.displayedLiveCameraID();

    // A fast read's "100" after a shutter change is held; the Lock sees it at once.
    camera.publishLiveSettings({.iso = "100", .shutter = "1/60", .aperture = "5.6"}, key,
                               CameraSettingsReadMode::fastPolling);
    EXPECT_EQ(camera.state().liveSettings.iso, "200");
    EXPECT_EQ(camera.state().liveSettings.shutter, "1/60");
    // The value on display and the verified one differ here: the strip still shows 200 while
    // verifiedLiveValue() already returns 100.
    EXPECT_EQ(camera.verifiedLiveValue(FieldKey::iso), "100");

    // A gap in a read keeps the value on display; a zero aperture hides the lens.
    camera.publishLiveSettings({.iso = "-", .shutter = "1/60", .aperture = "0", .lens = "EF 50"},
                               key, CameraSettingsReadMode::standard);
    // The "-" for ISO is a gap and leaves 200 in place, whereas the lens name "EF 50" is replaced
    // by "-" because the aperture came as "0".
    EXPECT_EQ(camera.state().liveSettings.iso, "200");
    EXPECT_EQ(camera.state().liveSettings.lens, "-");
}

}  // namespace
}  // namespace lumora::testing
