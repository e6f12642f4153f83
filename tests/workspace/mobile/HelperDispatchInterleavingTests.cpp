/*
 * These tests catch a request in the middle of its wait. Each held request is posted, runUntilIdle
 * takes it as far as the bridge call it waits on, otherWorkGoesOn then has another request
 * answered and renames Set 1, and drain lets the held work finish. A snapshot in the late reply
 * must carry the new name, which shows it was built after the wait and not when the request
 * arrived. The remaining tests cover a compare that is already running, two strips that share
 * requests, and a strip that closes before its answer is ready.
 */
#include <gtest/gtest.h>

#include <string>

#include "workspace/mobile/HelperDispatchFixture.h"

namespace lumora::testing {
namespace {

using Command = OrvoHelperCommand;

// A request that waits (Capture One's open sessions, a recall, an Adjust action, a camera preset)
// leaves the strip and other requests free, and answers from the state after its wait.
class HelperDispatchInterleavingTest : public HelperDispatchFixture {
protected:
    // The hold is set before the strip opens. The devices are approved last, because approval is
    // stored and then reloaded through the strip's own helper service.
    DockViewModel& openHeld() {
        holdBridgeCalls();
        auto& model = openConnected();
        approveDevices(model);
        return model;
    }

    // A recall of a second Set, whose saved camera settings the recall writes to the camera
    // (and so waits on Capture One).
    OrvoHelperRequest recallOfASavedSet(DockViewModel& model) {
        // Set 1 is selected again so that the recall has a different Set to go to. The drain
        // finishes the preparation, leaving the recall as the only work that can be waiting when
        // the test looks.
        const int second = *model.sets().addSet(1);
        model.sets().selectSet(1);
        drain();
        saveForSet(model, second, {.iso = "400", .shutter = "1/250", .aperture = "8"});
        auto recall = request(Command::recallSet);
        recall.setSlot = second;
        return recall;
    }

    // While `waiting` has no answer, another request is answered and the Mac renames Set 1.
    void otherWorkGoesOn(DockViewModel& model, const Reply& waiting, const std::string& name) {
        // The caller must have posted `waiting` and run the loop without draining; a drain here
        // would finish the waiting request too. The rename is made between request and answer, so
        // the name serves as a time stamp for the later snapshot. A failed ASSERT only leaves this
        // helper, and the calling test goes on.
        EXPECT_FALSE(waiting->has_value());
        auto other = post(model, request(Command::cameraState, kViewOnlyPad));
        runLoop.runUntilIdle();
        ASSERT_TRUE(other->has_value());
        EXPECT_EQ((*other)->message, "Camera state updated");
        model.setTexts().setName(name, 1);
        EXPECT_FALSE(waiting->has_value());
    }

    // A missing snapshot or Set gives a text in brackets instead of a failure here, so the
    // caller's EXPECT_EQ prints which of the two was missing.
    static std::string nameOfSet1(const OrvoHelperResponse& response) {
        if (!response.snapshot) {
            return "(no snapshot)";
        }
        for (const auto& set : response.snapshot->sets) {
            if (set.slot == 1) {
                return set.name;
            }
        }
        return "(no Set 1)";
    }
};

TEST_F(HelperDispatchInterleavingTest, TheOpenSessionReadWaitsAndItsFailureChangesNothing) {
    auto& model = openHeld();
    auto refresh = request(Command::snapshot);
    refresh.refreshSessionChoices = true;

    auto waiting = post(model, refresh);
    otherWorkGoesOn(model, waiting, "While reading");
    drain();
    ASSERT_TRUE(waiting->has_value());
    EXPECT_TRUE((*waiting)->success);
    EXPECT_EQ((*waiting)->message, "Synced from the computer");
    EXPECT_EQ(nameOfSet1(**waiting), "While reading");

    // The list from the successful read is kept for comparison, since the failed read must leave
    // it as it was and not empty it.
    const auto sessions = model.sessions().state().openCaptureOneSessions;
    captureOne.failOpenSessionReads();
    refresh.requestID = Uuid::random();
    const auto failed = send(model, refresh);
    EXPECT_FALSE(failed.success);
    EXPECT_EQ(failed.message, "Could not read open Capture One sessions. Please try again.");
    // Even the refusal carries both snapshot and camera state, so the phone can still redraw from
    // it.
    EXPECT_EQ(replyForm(failed), ReplyForm::full);
    EXPECT_EQ(model.sessions().state().openCaptureOneSessions, sessions);
}

TEST_F(HelperDispatchInterleavingTest,
       ARecallAnAdjustActionAndAPresetLoadEachAnswerAfterTheirWait) {
    auto& model = openHeld();
    const auto recall = recallOfASavedSet(model);
    // The camera only has ISO 400 after the recall has written the saved settings of the second
    // Set, so the check after the drain shows that the answer came with the work done.
    auto recalled = post(model, recall);
    runLoop.runUntilIdle();
    otherWorkGoesOn(model, recalled, "While recalling");
    drain();
    ASSERT_TRUE(recalled->has_value());
    EXPECT_TRUE((*recalled)->success) << (*recalled)->message;
    EXPECT_EQ((*recalled)->message, "Applied SET 2");
    EXPECT_EQ(nameOfSet1(**recalled), "While recalling");
    EXPECT_EQ(camera().iso, "400");

    auto guides = request(Command::saveGuides);
    auto saved = post(model, guides);
    runLoop.runUntilIdle();
    otherWorkGoesOn(model, saved, "While saving guides");
    drain();
    ASSERT_TRUE(saved->has_value());
    // The expected result is taken from the strip's own feedback, so this holds whether the action
    // succeeds or fails: the reply has to agree with what the Mac shows. The feedback must exist
    // by now, as it is read without a check.
    EXPECT_EQ((*saved)->success, !model.adjust().state().adjustmentFeedback->failed);
    EXPECT_EQ((*saved)->message, model.state().statusMessage);
    EXPECT_EQ(nameOfSet1(**saved), "While saving guides");

    const OrvoHelperCameraSettingsPreset preset{
        .id = Uuid::random(), .name = "Studio", .iso = "800", .shutter = "1/60", .aperture = "4"};
    // Saving to storage does not go through the strip, so it is told to reload its presets before
    // a request names one by ID.
    ASSERT_TRUE(storage().saveNamedCameraSettingsPresets({preset}).has_value());
    model.lock().reloadCameraSettingsPresets();
    auto load = request(Command::cameraSettingsPreset);
    load.cameraPresetAction = "load";
    load.cameraPresetIDs = std::vector<Uuid>{preset.id};
    auto loaded = post(model, load);
    runLoop.runUntilIdle();
    otherWorkGoesOn(model, loaded, "While loading");
    drain();
    // Loading a preset also waits for time to pass, so draining alone is not enough. Each round
    // moves the clock one quiet step and runs the work that follows; the limit of 400 rounds turns
    // a missing answer into a failure at the next ASSERT instead of an endless loop.
    for (int step = 0; step < 400 && !loaded->has_value(); ++step) {
        runLoop.advance(NamedCameraPresetActions::cameraQuietStep);
        drain();
    }
    ASSERT_TRUE(loaded->has_value());
    EXPECT_TRUE((*loaded)->success) << (*loaded)->message;
    EXPECT_EQ(nameOfSet1(**loaded), "While loading");
    EXPECT_EQ(camera().iso, "800");
}

TEST_F(HelperDispatchInterleavingTest, AFolderListingWaitsAndARunningCompareIsNotStartedTwice) {
    auto& model = openHeld();
    const auto sessionFolder = folder / "Sessions" / "Shoot";
    // The grant is written straight to the store, so no chooser takes part in this test.
    ASSERT_TRUE(model.helperFolderGrants().store().saveGrant({sessionFolder}, kControlPhone));

    auto listing = request(Command::folderCompareState);
    listing.resourcePath = (sessionFolder / "Capture").string();
    auto listed = post(model, listing);
    runLoop.runUntilIdle();
    otherWorkGoesOn(model, listed, "While listing");
    drain();
    ASSERT_TRUE(listed->has_value());
    EXPECT_TRUE((*listed)->success);
    EXPECT_EQ((*listed)->message, "Folder comparison ready");
    EXPECT_EQ(replyForm(**listed), ReplyForm::folder);
    EXPECT_EQ((*listed)->folderCompareState->folderAccessStatus, "approved");

    // Two compares in a row: the second finds the first running and starts nothing.
    auto compare = request(Command::runFolderCompare);
    // The space before one path and the line break after the other must not count as part of the
    // path; the capture root is later expected without its space.
    compare.compareCaptureRootPath = " " + (sessionFolder / "Capture").string();
    compare.compareOutputRootPath = (sessionFolder / "Output").string() + "\n";
    // Only the run loop runs here, not the queued work, so the compare started by the first call
    // is still unfinished when the second arrives.
    const auto answer = [&] {
        compare.requestID = Uuid::random();
        auto reply = post(model, compare);
        runLoop.runUntilIdle();
        EXPECT_TRUE(reply->has_value()) << "the answer does not wait for the compare";
        return reply->value_or(OrvoHelperResponse{});
    };
    const auto first = answer();
    // The count is taken between the two requests. If the second started a compare of its own,
    // more work would be queued and the counts would differ.
    const auto pending = queuedExecutor.pendingCount();
    const auto second = answer();
    EXPECT_EQ(queuedExecutor.pendingCount(), pending);
    for (const auto& reply : {first, second}) {
        EXPECT_TRUE(reply.success);
        EXPECT_EQ(reply.message, "Comparing folders...");
        EXPECT_EQ(replyForm(reply), ReplyForm::folder);
    }
    EXPECT_TRUE(model.folders().state().isComparingFolders);
    EXPECT_EQ(model.folders().state().compareCaptureRootPath, (sessionFolder / "Capture").string());
    drain();
    EXPECT_FALSE(model.folders().state().isComparingFolders);
    ASSERT_TRUE(model.folders().state().folderCompareReport.has_value());

    // A root outside the grant: refused, and the state says the same.
    compare.requestID = Uuid::random();
    // This folder is the parent of the granted one. Containing a granted folder is not enough; a
    // root has to lie inside it.
    compare.compareOutputRootPath = folder.path().string();
    const auto outside = send(model, compare);
    EXPECT_FALSE(outside.success);
    ASSERT_EQ(replyForm(outside), ReplyForm::folder);
    EXPECT_EQ(outside.folderCompareState->folderAccessMessage, outside.message);
}

TEST_F(HelperDispatchInterleavingTest, ASetOfTheOtherStripIsRecalledThereAndReloadedHere) {
    auto [first, second] = openBothStrips(false);
    approveDevices(first);

    // Without the other strip nothing can recall its Set, nor save a preset from it.
    auto recall = request(Command::recallSet);
    recall.setSlot = 4;
    const auto alone = send(first, recall);
    EXPECT_FALSE(alone.success);
    EXPECT_EQ(alone.message, "That set is no longer available.");
    auto save = request(Command::saveProfile);
    save.setSlot = 4;
    save.profileName = "Phone preset";
    save.profileWorkflowMode = "multi";
    const auto unsaved = send(first, save);
    EXPECT_EQ(unsaved.message, "That workspace is no longer available.");
    EXPECT_EQ(replyForm(unsaved), ReplyForm::savedPresets);
    EXPECT_EQ(second.sets().selectedSetSlot(), 2);

    // From here the first strip can find workspace 2, and the same recall that was refused before
    // goes through.
    introduce(first, second);
    recall.requestID = Uuid::random();
    const auto recalled = send(first, recall);
    EXPECT_TRUE(recalled.success) << recalled.message;
    // The reply repeats the status of the strip that did the recall, not that of the strip that
    // received the request.
    EXPECT_EQ(recalled.message, second.state().statusMessage);
    EXPECT_EQ(second.sets().selectedSetSlot(), 4);
    // The first strip's copy of the settings must show Set 4 for workspace 2, while its own
    // selection stays on Set 1.
    EXPECT_EQ(first.settings().state().orvoSettings.selectedSetSlotBySession.at(2), 4);
    EXPECT_EQ(first.sets().selectedSetSlot(), 1);
}

TEST_F(HelperDispatchInterleavingTest, ARequestWaitingWhenItsStripClosesIsToldSo) {
    auto& model = openHeld();
    const auto recall = recallOfASavedSet(model);
    auto waiting = post(model, recall);
    runLoop.runUntilIdle();
    EXPECT_FALSE(waiting->has_value());

    // Closing the strip has to answer the request at once, as the run loop is not run again before
    // the check. `model` refers to a closed strip from here on and must not be used.
    windows.clear();
    ASSERT_TRUE(waiting->has_value());
    EXPECT_FALSE((*waiting)->success);
    EXPECT_EQ((*waiting)->message, "Lumora on the computer is no longer available");
    EXPECT_EQ((*waiting)->requestID, recall.requestID);
}

TEST_F(HelperDispatchInterleavingTest, TheServicesHandlerHoldsTheStripWeakly) {
    auto& model = openConnected();
    approveDevices(model);
    model.helperService().startHelperServer();
    ASSERT_TRUE(helperServices.commandHandler);
    const auto handler = helperServices.commandHandler;

    std::optional<OrvoHelperResponse> answer;
    const auto snapshot = request(Command::snapshot);
    handler(snapshot, [&answer](OrvoHelperResponse response) { answer = std::move(response); });
    // It answers on the run loop, not inside the server's call.
    EXPECT_FALSE(answer.has_value());
    runLoop.runUntilIdle();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->message, "Synced from the computer");

    // The old answer is cleared so that it cannot pass for the new one. The second request is
    // handed over while the strip is still open, and the strip closes before the run loop gets to
    // it, so the queued work has to notice that the strip has gone.
    answer.reset();
    handler(snapshot, [&answer](OrvoHelperResponse response) { answer = std::move(response); });
    windows.clear();
    runLoop.runUntilIdle();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->message, "Lumora on the computer is no longer available");
    EXPECT_EQ(replyForm(*answer), ReplyForm::bare);
}

}  // namespace
}  // namespace lumora::testing
