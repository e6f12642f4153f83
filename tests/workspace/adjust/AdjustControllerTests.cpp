/*
 * Drives the strips' adjust controllers through saving, applying, selecting, removing and clearing
 * adjustments, and checks what they show against what the Set files hold. Bridge calls are queued
 * from the start, so a test begins an adjustment, inspects or changes the workspace while it is
 * pending, then calls drain() to let it finish. Refusals need no bridge call and arrive with the
 * run loop alone. Strips opened in one test share processState, whose owner pointers decide which
 * strip may adjust.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

namespace fs = std::filesystem;

// The same refusal is expected whether another adjustment or a Set recall is in the way.
constexpr std::string_view waitText = "Wait for the current adjustment to finish.";

// The Adjust operations of strips against the simulated Capture One; bridge calls are held
// until the test lets them go, so an adjustment can be caught while it runs.
class AdjustControllerTest : public ConnectedWorkspaceFixture {
protected:
    AdjustControllerTest() {
        // This has to precede the opening of any strip: openStrip() hands the current executor to
        // the view model when it is built, so a later switch would not reach it.
        holdBridgeCalls();
        captureOne.withState([](sim::SimulatedCaptureOneState& state) {
            state.tools.guides = {.visible = true,
                                  .rows = {{"top", "percent", 10}, {"left", "pixels", 20}}};
            // One recipe of two is checked and there are two guide rows, which is where "Saved 1
            // recipe" and "Saved 2 guides" in the tests come from.
            state.tools.exportRecipes = {{"JPEG", true}, {"TIFF", false}};
        });
    }

    // Every completion's answer, in order.
    std::function<void(bool)> recorder() {
        // Answers are appended rather than overwritten, so a test can tell early refusals from an
        // adjustment that finishes later.
        return [this](bool succeeded) { completions.push_back(succeeded); };
    }

    // Returns a copy, so a value taken before a step can still be compared after it.
    static std::optional<AdjustmentFeedback> feedback(const DockViewModel& model) {
        return model.adjust().state().adjustmentFeedback;
    }

    // A stored state for the Set; the selected Set's is shown at once.
    void storeState(DockViewModel& model, int setSlot, const CaptureOneAdjustState& state) {
        // The file is written behind the controller's back, hence the reload. A failed assertion
        // here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(
            storage().writeCaptureOneAdjustState(state, storage().captureOneAdjustSetURL(setSlot)));
        model.adjust().reloadCaptureOneAdjustState();
    }

    // A second Set in the strip's workspace, not selected.
    int addSet(DockViewModel& model) {
        const auto slot = model.sets().addSet(model.workspaceNumber());
        EXPECT_TRUE(slot.has_value());
        // Set 1 is selected and drained before returning, because a recall still under way would
        // refuse the adjustment the caller starts next. If adding fails, the test is marked failed
        // and the slot returned is 0.
        model.sets().selectSet(1);
        drain();
        return slot.value_or(0);
    }

    std::vector<bool> completions;
};

TEST_F(AdjustControllerTest, OneAdjustmentRunsAtATimeAcrossStrips) {
    auto& model = openConnected();
    auto& other = open(DockViewModelRole::secondaryWindow);
    other.sessions().assignSession(openSession("Second"));
    drain();

    // The first argument is true to apply and false to save. No Set number means the selected Set,
    // here Set 1.
    model.adjust().runAdjustment(false, CaptureOneAdjustTool::guides, "Grid", std::nullopt,
                                 recorder());
    EXPECT_EQ(model.adjust().state().activeAdjustment, CaptureOneAdjustTool::guides);
    EXPECT_EQ(processState.activeAdjustmentApplyOwner(), &model);
    EXPECT_EQ(model.state().statusMessage, "Saving\u2026");
    // The fields are the tool, the Set, the message and whether it is a failure. The value is kept
    // to show below that a refused second request does not replace it.
    const AdjustmentFeedback running{CaptureOneAdjustTool::guides, 1, "Saving\u2026", false};
    EXPECT_EQ(feedback(model), running);

    // The other strip is refused with its own feedback; this strip keeps its running one.
    other.adjust().runAdjustment(true, CaptureOneAdjustTool::exports, "", std::nullopt, recorder());
    model.adjust().runAdjustment(true, CaptureOneAdjustTool::overlays, "", std::nullopt,
                                 recorder());
    EXPECT_FALSE(other.adjust().selectAdjustmentPreset(CaptureOneAdjustTool::guides, std::nullopt,
                                                       false, std::nullopt));
    // Only the run loop turns here; the queued bridge calls stay put, so both refusals are
    // delivered while the first save is still pending. The refused selection answers through its
    // return value and adds no completion.
    runLoop.runUntilIdle();
    EXPECT_EQ(completions, (std::vector<bool>{false, false}));
    EXPECT_EQ(other.state().statusMessage, waitText);
    EXPECT_EQ(feedback(other),
              (AdjustmentFeedback{CaptureOneAdjustTool::guides, other.sets().selectedSetSlot(),
                                  std::string(waitText), true}));
    EXPECT_EQ(model.state().statusMessage, waitText);
    // The status line takes the newest message, while the feedback stays with the adjustment that
    // is still running.
    EXPECT_EQ(feedback(model), running);
    // Clearing every selection only looks at the strip's own adjustment.
    model.adjust().clearAdjustmentSelections();
    EXPECT_EQ(model.state().statusMessage, waitText);

    drain();
    EXPECT_EQ(completions, (std::vector<bool>{false, false, true}));
    // The owner must be released when the adjustment ends, or every strip in the process would
    // stay refused.
    EXPECT_EQ(processState.activeAdjustmentApplyOwner(), nullptr);
    EXPECT_EQ(model.adjust().state().activeAdjustment, std::nullopt);
    EXPECT_EQ(model.state().statusMessage, "Saved 2 guides");
    EXPECT_EQ(feedback(model),
              (AdjustmentFeedback{CaptureOneAdjustTool::guides, 1, "Saved 2 guides", false}));
    const auto* saved = model.adjust().state().captureOneAdjustState.guides.selectedEntry();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->name, "Grid");
    // The file and the shown state must agree after a save, since a later reload takes the file's
    // version.
    EXPECT_EQ(storage().loadCaptureOneAdjustState(1), model.adjust().state().captureOneAdjustState);

    // Once it is done, the other strip may start.
    other.adjust().runAdjustment(false, CaptureOneAdjustTool::exports, "", std::nullopt,
                                 recorder());
    EXPECT_EQ(processState.activeAdjustmentApplyOwner(), &other);
    drain();
    EXPECT_EQ(completions.back(), true);
    EXPECT_EQ(other.state().statusMessage, "Saved 1 recipe");
}

TEST_F(AdjustControllerTest, ASetRecallHoldsAdjustmentsButNotSelections) {
    auto& model = openConnected();
    auto& other = open(DockViewModelRole::secondaryWindow);
    other.sessions().assignSession(openSession("Second"));
    drain();
    CaptureOneAdjustState adjust;
    adjust.styles.add({.styleName = "Warm"}, "Warm", Uuid::random());
    storeState(other, other.sets().selectedSetSlot(), adjust);
    // Selecting the Set again recalls the style just stored, and the held bridge keeps that recall
    // unfinished. The assertion below confirms it, as the refusal depends on it.
    other.sets().selectSet(other.sets().selectedSetSlot());
    runLoop.runUntilIdle();
    ASSERT_EQ(processState.activeSetRecallOwner(), &other);

    model.adjust().runAdjustment(true, CaptureOneAdjustTool::exports, "", std::nullopt, recorder());
    runLoop.runUntilIdle();
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(model.state().statusMessage, waitText);
    EXPECT_EQ(processState.activeAdjustmentApplyOwner(), nullptr);

    // A selection without an id clears the saved choice and applies nothing to Capture One, so it
    // need not wait for the recall. It succeeds even though this Set has nothing selected.
    EXPECT_TRUE(model.adjust().selectAdjustmentPreset(CaptureOneAdjustTool::exports, std::nullopt,
                                                      false, std::nullopt));
    EXPECT_EQ(model.state().statusMessage, "Cleared selection.");
    drain();
}

TEST_F(AdjustControllerTest, ARunningBracketRefusesAdjustments) {
    platform::QueuedExecutor heldRuns;
    // Set before the strip opens, because the view model receives its capture mode runner on
    // construction. Held there, the bracket stays running for the checks.
    captureModeRunner = &heldRuns;
    auto& model = openConnected();
    model.captureModes().startBracket(false);
    ASSERT_TRUE(model.captureModes().state().workflowRunning);

    model.adjust().runAdjustment(false, CaptureOneAdjustTool::guides, "", std::nullopt, recorder());
    runLoop.runUntilIdle();

    EXPECT_EQ(completions, std::vector<bool>{false});
    const std::string stop = "Stop the capture mode before adjusting.";
    EXPECT_EQ(model.state().statusMessage, stop);
    EXPECT_EQ(feedback(model), (AdjustmentFeedback{CaptureOneAdjustTool::guides, 1, stop, true}));
    EXPECT_EQ(model.adjust().state().activeAdjustment, std::nullopt);
    // A refused adjustment must not take ownership, or it would block other strips without ever
    // running.
    EXPECT_EQ(processState.activeAdjustmentApplyOwner(), nullptr);

    // The held bracket gets its turn before the local executor goes out of scope.
    heldRuns.runAll();
    drain();
}

TEST_F(AdjustControllerTest, AStripWithoutAnOpenSessionIsRefused) {
    // open() assigns no session, unlike openConnected() in the other tests, and the refusal comes
    // before ownership is taken.
    auto& model = open();
    model.adjust().runAdjustment(true, CaptureOneAdjustTool::guides, "", std::nullopt, recorder());
    runLoop.runUntilIdle();
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(feedback(model),
              (AdjustmentFeedback{CaptureOneAdjustTool::guides, 1,
                                  "Select a Capture One session for this slot", true}));
    EXPECT_EQ(processState.activeAdjustmentApplyOwner(), nullptr);
}

TEST_F(AdjustControllerTest, AResultLandsInTheSetItStartedFor) {
    auto& model = openConnected();
    const int second = addSet(model);

    model.adjust().runAdjustment(false, CaptureOneAdjustTool::guides, "Grid", std::nullopt,
                                 recorder());
    // The selection changes while the save is pending, so its result arrives with another Set on
    // show.
    model.sets().selectSet(second);
    drain();

    ASSERT_EQ(model.sets().selectedSetSlot(), second);
    // The entry goes to Set 1's file and the feedback still names Set 1, while the Set now shown
    // stays empty. Using the selected Set at completion time would put the guides in the wrong
    // Set.
    EXPECT_EQ(model.adjust().state().captureOneAdjustState, CaptureOneAdjustState::empty());
    const auto first = storage().loadCaptureOneAdjustState(1);
    ASSERT_NE(first.guides.selectedEntry(), nullptr);
    EXPECT_EQ(first.guides.selectedEntry()->name, "Grid");
    EXPECT_EQ(feedback(model)->setSlot, 1);
    EXPECT_EQ(feedback(model)->message, "Saved 2 guides");
}

TEST_F(AdjustControllerTest, ASetRemovedWhileItsSaveRunsGetsNoEntry) {
    auto& model = openConnected();
    const int second = addSet(model);

    model.adjust().runAdjustment(false, CaptureOneAdjustTool::exports, "", second, recorder());
    // The Set existed when the save began, so the request was accepted; it has to be checked again
    // when the result arrives.
    ASSERT_TRUE(model.sets().removeSet(second, model.workspaceNumber()).has_value());
    drain();

    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(feedback(model), (AdjustmentFeedback{CaptureOneAdjustTool::exports, second,
                                                   "The original set or session changed.", true}));
    // Loading also yields the empty state for a Set without stored entries, so this shows that the
    // late result brought nothing back for the removed slot.
    EXPECT_EQ(storage().loadCaptureOneAdjustState(second), CaptureOneAdjustState::empty());
    EXPECT_EQ(processState.activeAdjustmentApplyOwner(), nullptr);
}

TEST_F(AdjustControllerTest, SavedEntriesTakeUniqueNames) {
    auto& model = openConnected();
    const auto save = [&](CaptureOneAdjustTool tool, const std::string& name) {
        model.adjust().runAdjustment(false, tool, name, std::nullopt, recorder());
        // Each save must finish before the next begins, or the next would be refused as a second
        // adjustment.
        drain();
    };
    save(CaptureOneAdjustTool::guides, "  ");
    save(CaptureOneAdjustTool::guides, "");
    save(CaptureOneAdjustTool::guides, "guides");
    save(CaptureOneAdjustTool::exports, "\n");
    captureOne.withState([](sim::SimulatedCaptureOneState& state) {
        state.tools.exportRecipes = {{"JPEG", true}, {"TIFF", true}, {"Web", true}};
    });
    save(CaptureOneAdjustTool::exports, "");

    std::vector<std::string> names;
    const auto& shown = model.adjust().state().captureOneAdjustState;
    for (const auto& entry : shown.guides.entries) {
        names.push_back(entry.name);
    }
    for (const auto& entry : shown.exports.entries) {
        names.push_back(entry.name);
    }
    // Blank names fall back to a default: "Guides" for guides, the recipe's own name for a single
    // checked recipe, and a count for several. Clashes are found without regard to case, but the
    // typed case is kept: "guides" meets "Guides" and "Guides (2)" and becomes "guides (3)".
    EXPECT_EQ(names, (std::vector<std::string>{"Guides", "Guides (2)", "guides (3)", "JPEG",
                                               "3 recipes"}));
    EXPECT_EQ(model.state().statusMessage, "Saved 3 recipes");
}

TEST_F(AdjustControllerTest, AnotherSetIsAppliedFromItsFile) {
    auto& model = openConnected();
    const int second = addSet(model);
    CaptureOneAdjustState adjust;
    // add() also selects the new entry, and the selected entry is the one an apply restores.
    adjust.exports.add({.recipeNames = {"TIFF"}}, "Print", Uuid::random());
    ASSERT_TRUE(
        storage().writeCaptureOneAdjustState(adjust, storage().captureOneAdjustSetURL(second)));

    // The second Set is not the one shown and no reload follows the write, so the recipe can only
    // come from that Set's file.
    model.adjust().runAdjustment(true, CaptureOneAdjustTool::exports, "", second, recorder());
    drain();

    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(model.state().statusMessage, "Applied export recipes");
    const auto checked = captureOne.withState(
        [](sim::SimulatedCaptureOneState& state) { return state.tools.exportRecipes; });
    // Applying sets the whole list rather than adding to it: JPEG was checked and is now off, TIFF
    // was off and is now on.
    EXPECT_EQ(checked, (std::vector<sim::SimulatedExportRecipe>{{"JPEG", false}, {"TIFF", true}}));
}

TEST_F(AdjustControllerTest, SelectClearAndRemoveReportWhatTheyDid) {
    auto& model = openConnected();
    CaptureOneAdjustState adjust;
    const auto a = Uuid::random();
    const auto b = Uuid::random();
    const auto c = Uuid::random();
    adjust.overlays.add({.name = "A"}, "A", a);
    adjust.overlays.add({.name = "B"}, "B", b);
    adjust.overlays.add({.name = "C"}, "C", c);
    storeState(model, 1, adjust);
    auto& controller = model.adjust();
    // Returns a fresh copy on each call, so every check sees the state after the latest step.
    const auto overlays = [&] { return controller.state().captureOneAdjustState.overlays; };

    struct Step {
        std::optional<Uuid> id;
        bool remove;
        bool succeeds;
        std::string message;
        std::optional<Uuid> selected;
    };
    // The steps build on one another. With A, B and C stored, removing the selected B moves the
    // selection to C; removing A, which is not selected, leaves it there. B can then no longer be
    // chosen. A missing id is an error when removing but means "clear" when selecting, and
    // clearing twice succeeds both times.
    const Step steps[] = {
        {b, false, true, "Preset selected. Click Apply to restore it.", b},
        {b, true, true, "Removed saved preset.", c},
        {a, true, true, "Removed saved preset.", c},
        {b, false, false, "That saved preset is no longer available.", c},
        {std::nullopt, true, false, "That saved preset is no longer available.", c},
        {std::nullopt, false, true, "Cleared selection.", std::nullopt},
        {std::nullopt, false, true, "Cleared selection.", std::nullopt},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(controller.selectAdjustmentPreset(CaptureOneAdjustTool::overlays, step.id,
                                                    step.remove, std::nullopt),
                  step.succeeds)
            << step.message;
        EXPECT_EQ(feedback(model), (AdjustmentFeedback{CaptureOneAdjustTool::overlays, 1,
                                                       step.message, !step.succeeds}));
        EXPECT_EQ(model.state().statusMessage, step.message);
        EXPECT_EQ(overlays().selectedID, step.selected) << step.message;
        // The file is compared after failed steps too, so a refusal may not leave the shown and
        // stored entries apart.
        EXPECT_EQ(storage().loadCaptureOneAdjustState(1).overlays, overlays()) << step.message;
    }
    // A and B were removed; C remains although the selection was cleared, as clearing deletes
    // nothing.
    EXPECT_EQ(overlays().entries.size(), 1u);

    // A Set no workspace lists is left alone without a word.
    const auto before = feedback(model);
    // C is still a stored entry, so the unknown Set number 50 alone causes the refusal.
    EXPECT_FALSE(controller.selectAdjustmentPreset(CaptureOneAdjustTool::overlays, c, false, 50));
    EXPECT_EQ(feedback(model), before);
}

TEST_F(AdjustControllerTest, ClearingEverySelectionKeepsTheEntries) {
    auto& model = openConnected();
    auto& controller = model.adjust();
    // With nothing stored there is nothing to clear, and the status line says so instead of
    // claiming success.
    controller.clearAdjustmentSelections();
    EXPECT_EQ(model.state().statusMessage, "No saved adjustments to clear");

    CaptureOneAdjustState adjust;
    adjust.styles.add({.styleName = "Warm"}, "Warm", Uuid::random());
    adjust.exports.add({.recipeNames = {"JPEG"}}, "JPEG", Uuid::random());
    storeState(model, 1, adjust);
    controller.clearAdjustmentSelections();

    EXPECT_EQ(model.state().statusMessage, "Cleared selected adjustments");
    // Clearing spans several tools, so it reports through the status line and leaves no feedback
    // tied to one tool.
    EXPECT_EQ(feedback(model), std::nullopt);
    const auto& shown = controller.state().captureOneAdjustState;
    EXPECT_EQ(shown.styles.selectedID, std::nullopt);
    EXPECT_EQ(shown.exports.selectedID, std::nullopt);
    EXPECT_EQ(shown.styles.entries.size(), 1u);
    EXPECT_EQ(storage().loadCaptureOneAdjustState(1), shown);
}

// A Set's file that cannot be written is never reported as stored.
TEST_F(AdjustControllerTest, AFailedWriteIsReportedAndNothingIsShownAsDone) {
    auto& model = openConnected();
    CaptureOneAdjustState adjust;
    const auto warm = Uuid::random();
    adjust.styles.add({.styleName = "Warm"}, "Warm", warm);
    storeState(model, 1, adjust);
    const auto folder = root() / "captureOneAdjust";
    fs::remove_all(folder);
    // A plain file now occupies the folder's path, so no Set file can be written beneath it.
    writeFile(folder, "not a folder");
    const std::string failure(adjustStateWriteFailedMessage);

    EXPECT_FALSE(model.adjust().selectAdjustmentPreset(CaptureOneAdjustTool::styles, std::nullopt,
                                                       false, std::nullopt));
    EXPECT_EQ(feedback(model),
              (AdjustmentFeedback{CaptureOneAdjustTool::styles, 1, failure, true}));
    // The old selection stays on show because the change never reached the file; showing it as
    // cleared would disagree with what is stored.
    EXPECT_EQ(model.adjust().state().captureOneAdjustState.styles.selectedID, warm);

    model.adjust().clearAdjustmentSelections();
    EXPECT_EQ(model.state().statusMessage, failure);
    EXPECT_EQ(model.adjust().state().captureOneAdjustState.styles.selectedID, warm);

    model.adjust().runAdjustment(false, CaptureOneAdjustTool::exports, "", std::nullopt,
                                 recorder());
    // The bridge part of the save can still run; it is the write afterwards that fails, so the
    // completion answers false and the new entry is not shown.
    drain();
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(feedback(model),
              (AdjustmentFeedback{CaptureOneAdjustTool::exports, 1, failure, true}));
    EXPECT_TRUE(model.adjust().state().captureOneAdjustState.exports.entries.empty());
}

TEST_F(AdjustControllerTest, ADamagedSetFileIsKeptAsideWhenWrittenOver) {
    auto& model = openConnected();
    const auto file = storage().captureOneAdjustSetURL(1);
    writeFile(file, "{ damaged");
    // The reload makes the controller meet the damaged file before the save, so the save starts
    // with no usable entries.
    model.adjust().reloadCaptureOneAdjustState();

    model.adjust().runAdjustment(false, CaptureOneAdjustTool::exports, "", std::nullopt,
                                 recorder());
    drain();

    EXPECT_EQ(completions, std::vector<bool>{true});
    // The suffix is appended to the full file name, and the copy keeps the damaged bytes unchanged
    // while the Set's own file becomes readable again with just the new entry.
    EXPECT_EQ(readFile(fs::path(file.string() + ".unreadable")), "{ damaged");
    EXPECT_EQ(storage().loadCaptureOneAdjustState(1).exports.entries.size(), 1u);
}

}  // namespace
}  // namespace lumora::testing
