/*
 * Checks the camera commands that are given a Set slot: saving, applying, clearing, locking and
 * changing one value, also when that Set belongs to workspace 2 while the strip works on workspace
 * 1. The fixture connects a second simulated body whose ISO differs from the first one's, so a
 * command that reaches the wrong camera shows in the numbers. A test sends a command, reads the
 * status line at once or after drain() has run the pending work, then compares saved entries, Lock
 * settings and the simulated bodies. Obstacles such as a full disk or a held bracket are put in
 * place before the commands they should affect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// Connects the body, names it in the second session's document and finds it again in secondBody(),
// so the three uses must stay the same text.
constexpr std::string_view secondBodyID = "Canon EOS R5 (42)";

// The members below are filled by openTwoWorkspaces(); until a test calls it, otherSet is 0 and
// the key and label are empty.
class SetCameraCommandsTest : public ConnectedWorkspaceFixture {
protected:
    // Vura Zezarud: the first body in workspace 1's session, a second body in workspace 2's,
    // each assigned to its workspace. The first strip works on workspace 1.
    DockViewModel& openTwoWorkspaces() {
        auto& model = openConnected();
        second = openSession("Second");
        // ISO 100 here against the first body's 200: the tests tell from these two values which
        // camera was read or written.
        captureOne.connectCamera(sim::SimulatedCamera{
            .identifier = std::string(secondBodyID),
            .name = "Canon EOS R5",
            .serial = "42",
            .iso = "100",
            .shutter = "1/60",
            .aperture = "4",
        });
        // The second session's document gets its camera before the active cameras are mirrored, so
        // the mirroring works on a document that already has one.
        captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
            state.document(second.sessionID)->camera =
                sim::SimulatedDocumentCamera{.identifier = std::string(secondBodyID)};
            state.mirrorActiveCameras();
        });
        model.sessions().setSessionWorkflowMode(SessionWorkflowMode::multi);
        model.sessions().setOpenCaptureOneSessions({session, second});
        model.sessions().assignSession(second, 2);
        // Pending work has to run before the assignment is read: at(2) throws while workspace 2
        // has no entry.
        drain();
        // The workspace takes the body Capture One has active in its session.
        secondCameraKey = model.camera().state().assignments.at(2).cameraID;
        otherSet = model.sets().selectedSetSlot(2);
        // The tests on the other Set rest on this: were the slot in workspace 1, they would
        // exercise the strip's own camera instead.
        EXPECT_EQ(model.sets().workspaceSlot(otherSet), 2);
        otherLabel = model.sets().setSlotLabel(otherSet);
        return model;
    }

    // Returns a copy of the body as it is at the call, so call it after drain() to see what a
    // command wrote. The body must already be connected.
    sim::SimulatedCamera secondBody() const { return *captureOne.camera(secondBodyID); }

    // Builds the key under which a saved entry is found in presets(): camera key, "__slot", slot
    // number. Slot 3 would end in "__slot3". storeSavedPreset() takes the camera key and the slot
    // separately.
    std::string otherKey() const { return secondCameraKey + "__slot" + std::to_string(otherSet); }

    CaptureOneSessionDescriptor second;
    std::string secondCameraKey;
    int otherSet = 0;
    std::string otherLabel;
};

TEST_F(SetCameraCommandsTest, ApplyForTheOtherWorkspacesSetWritesItsDocumentAndDropsItsLock) {
    auto& model = openTwoWorkspaces();
    ASSERT_TRUE(model.lock().storeSavedPreset({.iso = "400", .shutter = "1/250", .aperture = "8"},
                                              secondCameraKey, otherSet, false));
    // The Lock is set straight in the settings, because arming it by command also stores an entry,
    // and the saved 400, 1/250 and 8 should be what gets applied.
    model.settings().modifySettings(
        [&](OrvoSettings& settings) { settings.lockedSetSlots.insert(otherSet); });
    const auto shownBefore = model.camera().state().liveSettings;
    // Must exist before the command: "Applying ..." has been replaced by "Applied ..." once
    // drain() returns, so the history is the place to find it.
    StatusHistory statuses(model);

    model.setCameraCommands().applySavedCameraSettings(otherSet);
    drain();

    EXPECT_EQ(secondBody().iso, "400");
    EXPECT_EQ(secondBody().aperture, "8");
    // The strip's own body keeps its ISO 200, and the live settings shown on the strip stay equal
    // to the copy taken before.
    EXPECT_EQ(camera().iso, "200");
    EXPECT_TRUE(statuses.contains("Applying " + otherLabel + " camera settings..."));
    EXPECT_EQ(model.state().statusMessage, "Applied " + otherLabel + " camera settings");
    EXPECT_EQ(model.camera().state().liveSettings, shownBefore);
    EXPECT_FALSE(model.settings().state().orvoSettings.lockedSetSlots.contains(otherSet));
    // The mark that an apply is under way has to be gone again when the apply is done.
    EXPECT_TRUE(model.lock().state().multiSessionLockApplyInProgressSlots.empty());
}

// Walks one entry through its life without drain(): save, arm, arm again, clear, clear again. Each
// command must have its status, entry and Lock in place when it returns.
TEST_F(SetCameraCommandsTest, SaveLockAndClearWorkOnTheOtherSetsEntry) {
    auto& model = openTwoWorkspaces();

    model.setCameraCommands().saveLiveCameraSettings(otherSet);
    EXPECT_EQ(model.state().statusMessage, "Saved " + otherLabel + " camera settings");
    ASSERT_TRUE(model.lock().presets().contains(otherKey()));
    // 100 is the second body's ISO; 200 would mean that the strip's camera had been saved.
    EXPECT_EQ(model.lock().presets().at(otherKey()).iso, "100");

    model.setCameraCommands().setLockEnabled(true, otherSet);
    EXPECT_EQ(model.state().statusMessage, "Lock armed for " + otherLabel);
    EXPECT_TRUE(model.setCameraCommands().isLockEnabled(otherSet));
    EXPECT_TRUE(storedSettings().lockedSetSlots.contains(otherSet));
    model.setCameraCommands().setLockEnabled(true, otherSet);
    EXPECT_EQ(model.state().statusMessage, "Lock is already armed for " + otherLabel);
    // The strip's own Set is not touched.
    EXPECT_FALSE(model.lock().isLockEnabledForCurrentSet());

    // Clearing takes the Lock away together with the entry, so no Lock stays on without values to
    // hold. The second call finds no entry and says so.
    model.setCameraCommands().clearSavedCameraSettings(otherSet);
    EXPECT_EQ(model.state().statusMessage, "Cleared " + otherLabel + " camera settings");
    EXPECT_FALSE(model.lock().presets().contains(otherKey()));
    EXPECT_FALSE(model.setCameraCommands().isLockEnabled(otherSet));
    model.setCameraCommands().clearSavedCameraSettings(otherSet);
    EXPECT_EQ(model.state().statusMessage, "No saved camera settings to clear for " + otherLabel);
}

// The other Set's save and Lock on a full disk: each says what was not saved, the Lock stays
// off and the saved entry as it was, on the strip and on disk; with room again both go through.
TEST_F(SetCameraCommandsTest, TheOtherSetsSaveAndLockOnAFullDiskSayWhyAndStayAsSaved) {
    auto& model = openTwoWorkspaces();
    StatusHistory statuses(model);
    // Filled after the workspaces are open, so the setup's own writes are not the ones that fail.
    disk.fill();

    model.setCameraCommands().saveLiveCameraSettings(otherSet);
    EXPECT_EQ(model.state().statusMessage, "Couldn't save " + otherLabel + ": the disk is full");
    EXPECT_FALSE(model.lock().presets().contains(otherKey()));

    model.setCameraCommands().toggleCameraLock(otherSet);
    drain();
    EXPECT_EQ(model.state().statusMessage,
              "Couldn't save the Lock for " + otherLabel + ": the disk is full");
    EXPECT_EQ(model.state().statusStamp.kind, StatusKind::failure);
    // Looks through the history, since a success message shown first and then replaced by the
    // failure would not be seen in the final status.
    EXPECT_FALSE(statuses.contains("Lock armed for " + otherLabel));
    EXPECT_FALSE(model.setCameraCommands().isLockEnabled(otherSet));
    EXPECT_FALSE(storedSettings().lockedSetSlots.contains(otherSet));
    EXPECT_FALSE(model.lock().presets().contains(otherKey()));

    // The same toggle is sent again: it arms the Lock only because the failed attempt left it off.
    // Arming also stores the entry, though no separate save went through.
    disk.free();
    model.setCameraCommands().toggleCameraLock(otherSet);
    drain();
    EXPECT_TRUE(statuses.contains("Lock armed for " + otherLabel));
    EXPECT_TRUE(model.setCameraCommands().isLockEnabled(otherSet));
    EXPECT_TRUE(storedSettings().lockedSetSlots.contains(otherSet));
    EXPECT_TRUE(model.lock().presets().contains(otherKey()));
}

TEST_F(SetCameraCommandsTest, ALockedValueMovesTheTargetAndASecondWaitsForTheFirst) {
    // Held calls keep the first command in progress until drain(), which gives the second one
    // something to collide with.
    holdBridgeCalls();
    auto& model = openTwoWorkspaces();
    model.setCameraCommands().toggleCameraLock(otherSet);
    drain();
    ASSERT_TRUE(model.setCameraCommands().isLockEnabled(otherSet));

    model.setCameraCommands().setCameraSetting(FieldKey::iso, "400", otherSet);
    EXPECT_EQ(model.state().statusMessage, "Updating locked ISO for " + otherLabel + "...");
    // The saved target moves to 400 at once, before the camera has been written.
    EXPECT_EQ(model.lock().presets().at(otherKey()).iso, "400");
    model.setCameraCommands().setCameraSetting(FieldKey::shutter, "1/250", otherSet);
    EXPECT_EQ(model.state().statusMessage, "Camera command already in progress");
    drain();

    EXPECT_EQ(secondBody().iso, "400");
    // The shutter command was refused, not put in a queue: after drain() the body still has 1/60
    // while the ISO has become 400.
    EXPECT_EQ(secondBody().shutter, "1/60");
    EXPECT_EQ(model.state().statusMessage, "Locked ISO 400 for " + otherLabel);
    EXPECT_TRUE(model.setCameraCommands().isLockEnabled(otherSet));
}

TEST_F(SetCameraCommandsTest, AValueForAWorkspaceWithoutCameraIsQueuedUnderTheOfflineKey) {
    auto& model = openTwoWorkspaces();
    // Works on a copy without workspace 2 and hands it back whole, which leaves the other Set with
    // no camera to write to.
    auto assignments = model.camera().state().assignments;
    assignments.erase(2);
    model.camera().replaceAssignments(assignments);
    model.lock().storeSavedPreset({.iso = "200", .shutter = "1/125"}, std::string(offlineCameraKey),
                                  otherSet, false);

    // One field is merged into the entry stored above: ISO goes from 200 to 400, the shutter stays
    // at 1/125, and pendingApply marks the entry as still to be applied.
    model.setCameraCommands().setCameraSetting(FieldKey::iso, "400", otherSet);

    EXPECT_EQ(model.state().statusMessage, "Queued ISO 400 for " + otherLabel);
    const auto& entry = model.lock().presets().at(std::string(offlineCameraKey) + "__slot" +
                                                  std::to_string(otherSet));
    EXPECT_EQ(entry.iso, "400");
    EXPECT_EQ(entry.shutter, "1/125");
    EXPECT_TRUE(entry.pendingApply);
}

TEST_F(SetCameraCommandsTest, ASetThatIsNotTheStripsChangesNothing) {
    auto& model = openTwoWorkspaces();
    // Gives slot 57 an entry, so a command that looked for saved values without checking the Set
    // would find something to apply or clear.
    model.lock().storeSavedPreset({.iso = "400"}, std::string(offlineCameraKey), 57, false);
    // Copies, not references, so that the comparisons at the end are with the state before the
    // commands.
    const auto presets = model.lock().presets();
    const auto settings = model.settings().state().orvoSettings;
    // Opening the workspaces may have run scripts already; from here on the list holds what the
    // commands below cause.
    captureOne.clearScriptsRun();
    StatusHistory statuses(model);

    auto& commands = model.setCameraCommands();
    commands.saveLiveCameraSettings(57);
    commands.applySavedCameraSettings(57);
    commands.toggleCameraLock(57);
    commands.setLockEnabled(true, 57);
    commands.setCameraSetting(FieldKey::iso, "800", 57);
    commands.clearSavedCameraSettings(57);

    EXPECT_TRUE(statuses.lines.empty());
    EXPECT_TRUE(captureOne.templateNamesRun().empty());
    EXPECT_EQ(model.lock().presets(), presets);
    EXPECT_EQ(model.settings().state().orvoSettings, settings);
    EXPECT_FALSE(commands.isLockEnabled(57));
    // An unknown Set gives default settings, not those of the strip's camera.
    EXPECT_EQ(commands.liveSettings(57), CameraSettings{});
}

// With the selected slot the status has the strip's own wording, "from current camera settings",
// and not "Lock armed for" and a label. The live ISO 200 is that of the first body.
TEST_F(SetCameraCommandsTest, ACommandForTheSelectedSetIsTheStripsOwn) {
    auto& model = openConnected();
    const int current = model.sets().selectedSetSlot();

    model.setCameraCommands().toggleCameraLock(current);

    EXPECT_EQ(model.state().statusMessage, "Lock armed from current camera settings");
    EXPECT_TRUE(model.setCameraCommands().isLockEnabled(current));
    EXPECT_EQ(model.setCameraCommands().liveSettings(current).iso, "200");
}

// Single Session has one Lock, the selected Set's. Asking another Set's Lock to switch must
// neither report a Lock that holds nothing nor touch the strip's own.
TEST_F(SetCameraCommandsTest, InSingleSessionOnlyTheSelectedSetHasALock) {
    // wanted is what the call asks for, selectedSet picks slot 1 or the other Set, and stripLocked
    // is the Lock before the call. lockedAfter is the strip's Lock afterwards, whichever Set was
    // addressed.
    struct Case {
        bool wanted;
        bool selectedSet;
        bool stripLocked;
        std::string status;
        bool lockedAfter;
    };
    // The eight rows are the full set of combinations of the three inputs. For example, true,
    // false, true asks for SET 2's Lock while the strip's is on: the request is turned down and
    // the strip stays locked.
    const std::vector<Case> cases = {
        {true, true, false, "Lock armed from current camera settings", true},
        {true, true, true, "Lock is already armed for SET 1", true},
        {false, true, true, "Lock off", false},
        {false, true, false, "Lock is already off for SET 1", false},
        {true, false, false, "Lock follows the selected set; select SET 2 to lock it", false},
        {true, false, true, "Lock follows the selected set; select SET 2 to lock it", true},
        {false, false, false, "Lock is already off for SET 2", false},
        {false, false, true, "Lock is already off for SET 2", true},
    };
    auto& model = openConnected();
    const auto other = model.sets().addSet(1);
    drain();
    // The cases take slot 1 as the selected Set, so it is selected again after the second Set has
    // been added.
    model.sets().selectSet(1);
    drain();
    ASSERT_EQ(model.sets().setSlotLabel(*other), "SET 2");
    for (const auto& each : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "wanted " << each.wanted << ", selected Set " << each.selectedSet
                     << ", strip locked " << each.stripLocked);
        // Puts back the start state for each row. The single Lock lives in autoPilotEnabled;
        // lockedSetSlots, which holds the Locks per Set, must stay empty throughout.
        model.settings().modifySettings([&](OrvoSettings& settings) {
            settings.autoPilotEnabled = each.stripLocked;
            settings.lockedSetSlots.clear();
        });
        model.lock().eraseSavedSettings({*other});
        const int slot = each.selectedSet ? 1 : *other;

        model.setCameraCommands().setLockEnabled(each.wanted, slot);

        EXPECT_EQ(model.state().statusMessage, each.status);
        EXPECT_EQ(model.settings().state().orvoSettings.autoPilotEnabled, each.lockedAfter);
        EXPECT_TRUE(model.settings().state().orvoSettings.lockedSetSlots.empty());
        // The other Set reports no Lock even where the strip's is on.
        EXPECT_EQ(model.setCameraCommands().isLockEnabled(slot),
                  each.selectedSet && each.lockedAfter);
        EXPECT_FALSE(model.lock().presets().contains(*model.camera().currentCameraID() + "__slot" +
                                                     std::to_string(*other)));
    }
}

TEST_F(SetCameraCommandsTest, ARunningBracketHoldsEveryCommandThatWritesOrArmsTheCamera) {
    // Keeps the bracket's work queued until runAll(), so the mode is still running when the
    // commands arrive. The runner is handed over before the model opens.
    platform::QueuedExecutor heldRuns;
    captureModeRunner = &heldRuns;
    auto& model = openTwoWorkspaces();
    ASSERT_TRUE(model.lock().storeSavedPreset({.iso = "400", .shutter = "1/250", .aperture = "8"},
                                              secondCameraKey, otherSet, false));
    model.captureModes().startBracket(false);
    ASSERT_TRUE(model.captureModes().state().workflowRunning)
        << model.captureModes().state().lastCaptureModeMessage;
    auto& commands = model.setCameraCommands();

    // Each command is checked right after it is sent, so the refusal must be given at once and not
    // after queued work.
    const std::vector<std::pair<std::function<void()>, std::string>> refused = {
        {[&] { commands.applySavedCameraSettings(otherSet); },
         "Camera settings are waiting for the capture mode to finish"},
        {[&] { commands.setCameraSetting(FieldKey::iso, "800", otherSet); },
         "Camera settings are waiting for the capture mode to finish"},
        {[&] { commands.toggleCameraLock(otherSet); },
         "Lock is waiting for the capture mode to finish"},
        // The strip's own Set names the running mode.
        {[&] { model.cameraSettings().toggleCameraLock(); },
         "Lock is waiting for Focus Bracket to finish"},
    };
    for (const auto& [command, status] : refused) {
        command();
        EXPECT_EQ(model.state().statusMessage, status);
    }
    // Runs whatever a refused command might have queued. ISO 100 afterwards means that neither the
    // saved 400 nor the requested 800 reached the body.
    drain();
    EXPECT_EQ(secondBody().iso, "100");
    EXPECT_FALSE(model.settings().state().orvoSettings.lockedSetSlots.contains(otherSet));
    EXPECT_FALSE(model.lock().isLockEnabledForCurrentSet());

    // Lets the held bracket run to its end; the queued run comes first, then what it leaves on the
    // run loop.
    heldRuns.runAll();
    runLoop.runUntilIdle();
    EXPECT_FALSE(model.captureModes().state().workflowRunning);
}

}  // namespace
}  // namespace lumora::testing
