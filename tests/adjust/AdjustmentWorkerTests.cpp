/*
 * Runs performAdjustmentWork against a simulated application and checks what a save returns and
 * what an apply leaves in the tools. The fixture opens one session; a test then either puts a
 * selected record into a bank of `state` and applies it, or sets up the simulated tools and saves
 * from them. run() builds its work from the fixture's fields at the moment of the call, and the
 * result is compared as an AdjustmentOutcome or read back from the simulation. Simulation, store
 * and `state` last for the whole test, so a second run() meets what the first one left.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "adjust/AdjustmentAssetStore.h"
#include "adjust/AdjustmentWorker.h"
#include "captureone/SimulatedAccessibilityBridge.h"
#include "sim/capture/SimulatedCaptureState.h"

namespace lumora {

// What a failed expectation shows of an outcome.
void PrintTo(const AdjustmentOutcome& outcome, std::ostream* out) {
    // Only a failure carries text worth showing; for the other alternatives the variant's index
    // tells which one came instead of the expected one.
    if (const auto* failed = std::get_if<AdjustmentOutcome::Failed>(&outcome.value)) {
        *out << "failed: " << failed->message;
    } else {
        *out << "outcome #" << outcome.value.index();
    }
}

namespace {

namespace fs = std::filesystem;
using sim::SimulatedCaptureOneState;
using testing::readFile;
using testing::writeFile;

// One save or apply of the worker against the simulated Capture One, with the asset folders in
// a storage root of their own.
class AdjustmentWorkerTest : public ::testing::Test {
protected:
    // Every test starts with an open session and an overlay image that exists on disk. The image's
    // content is just the three letters "png", enough for tests that look at its path and bytes.
    AdjustmentWorkerTest() {
        sessionID = bridge.captureOne.openSession(bridge.home / "Shoot");
        bridge.workspace.activate(bridge.application().processID);
        overlayImage = bridge.home / "layout.png";
        writeFile(overlayImage, "png");
    }

    // Both services are built over the same store, so guides and overlays land under one storage
    // root. The entry identifier becomes the name of a saved file: "ENTRY-7" gives ENTRY-7.png. A
    // test that needs another session changes `sessionID` before the call.
    AdjustmentOutcome run(bool apply, CaptureOneAdjustTool tool,
                          const std::string& entryIdentifier = "ENTRY-1") {
        return performAdjustmentWork(AdjustmentWork{
            .sessionID = sessionID,
            .apply = apply,
            .tool = tool,
            .guideService = {*service, store},
            .assetFolderName = "Shoot",
            .entryIdentifier = entryIdentifier,
            .overlayService = {*service, store},
            .styleBridge = {*service},
            .state = state,
        });
    }

    // Expected outcomes are compared whole, so the message has to match to the letter.
    static AdjustmentOutcome failure(std::string message) {
        return {AdjustmentOutcome::Failed{std::move(message)}};
    }
    static AdjustmentOutcome applied() { return {AdjustmentOutcome::Applied{}}; }

    template <typename Value>
    static void select(AdjustmentPresetBank<Value>& bank, Value value) {
        // Nothing here sets selectedID: the tests rely on add() making the new entry the selected
        // one, also when the bank already holds another.
        bank.add(std::move(value), "Saved", Uuid::random());
    }

    // The plain `auto` return type hands back a copy, so the result can be used after withState()
    // has returned and is not a reference into the simulated state.
    template <typename Change>
    auto withTools(Change&& change) {
        return bridge.withState(
            [&](SimulatedCaptureOneState& simulated) { return change(simulated.tools); });
    }

    // Must stay the first member: the service and the store are initialised from it in declaration
    // order, and it has to outlive them on destruction.
    testing::SimulatedAccessibilityBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeAccessibleService();
    AdjustmentAssetStore store{bridge.home / "Lumora", bridge.paths};
    std::string sessionID;
    fs::path overlayImage;
    CaptureOneAdjustState state;
};

TEST_F(AdjustmentWorkerTest, ApplyingWithoutASelectionNamesTheTool) {
    // Entries without a selection are no selection either.
    state.guides.add({}, "Unselected", Uuid::random());
    // add() has just selected the new entry, so the selection is taken away again. The guides bank
    // then holds an entry but no selection, while the other three banks are empty.
    state.guides.selectedID.reset();
    const std::pair<CaptureOneAdjustTool, std::string> cases[] = {
        {CaptureOneAdjustTool::styles, "No saved style to apply"},
        {CaptureOneAdjustTool::guides, "No saved guides to apply"},
        {CaptureOneAdjustTool::overlays, "No saved overlay to apply"},
        {CaptureOneAdjustTool::exports, "No saved export recipes to apply"},
    };
    for (const auto& [tool, message] : cases) {
        EXPECT_EQ(run(true, tool), failure(message)) << message;
    }
}

TEST_F(AdjustmentWorkerTest, ADocumentThatCannotBeMadeCurrentChangesNothing) {
    // The overlay is complete and its image exists, so the failure below can only come from the
    // session.
    select(state.overlays, SavedOverlayReference{.imagePath = overlayImage.string()});
    sessionID = "GONE";
    // Forgets the scripts run so far, so the check below covers just the two runs.
    bridge.captureOne.clearScriptsRun();

    EXPECT_EQ(run(true, CaptureOneAdjustTool::overlays),
              failure("Assigned Capture One session is not open"));
    // A save is refused with the same message as an apply, as both need the document made current
    // first.
    EXPECT_EQ(run(false, CaptureOneAdjustTool::guides),
              failure("Assigned Capture One session is not open"));
    // The attempt to activate the document is the one script allowed; a run that sends no script
    // at all passes too.
    const auto templates = bridge.captureOne.templateNamesRun();
    EXPECT_TRUE(std::all_of(templates.begin(), templates.end(),
                            [](const std::string& name) { return name == "activateDocument"; }));
    EXPECT_FALSE(withTools([](sim::SimulatedToolsState& tools) { return tools.overlay.enabled; }));
}

TEST_F(AdjustmentWorkerTest, AHiddenOverlayIsShownWhenApplied) {
    // The record says hidden and its path has a space at each end. Applying has to override the
    // first and trim the second, while the opacity goes through unchanged at 40.
    select(state.overlays,
           SavedOverlayReference{
               .visible = false, .imagePath = " " + overlayImage.string() + " ", .opacity = 40});

    EXPECT_EQ(run(true, CaptureOneAdjustTool::overlays), applied());

    const auto overlay = withTools([](sim::SimulatedToolsState& tools) { return tools.overlay; });
    EXPECT_TRUE(overlay.enabled);
    EXPECT_EQ(overlay.imagePath, overlayImage.string());
    EXPECT_DOUBLE_EQ(overlay.opacity, 40);
}

TEST_F(AdjustmentWorkerTest, OverlaysWithoutTheirImageAreNotSent) {
    // An overlay marked visible is still refused when it has no image path.
    select(state.overlays, SavedOverlayReference{.visible = true});
    EXPECT_EQ(run(true, CaptureOneAdjustTool::overlays),
              failure("This saved overlay has no image. Load an overlay in Capture One and save "
                      "it again."));

    // This second entry takes over the selection. It has a path, but no file lies there, which
    // gives a different message.
    select(state.overlays, SavedOverlayReference{.imagePath = (bridge.home / "gone.png").string()});
    bridge.captureOne.clearScriptsRun();
    EXPECT_EQ(run(true, CaptureOneAdjustTool::overlays),
              failure("Saved overlay image can't be found"));
    const auto templates = bridge.captureOne.templateNamesRun();
    EXPECT_EQ(std::count(templates.begin(), templates.end(), "applyOverlay"), 0);
    // The document is activated before the missing image is noticed, so exactly that one script
    // has run.
    EXPECT_EQ(templates, std::vector<std::string>{"activateDocument"});
}

TEST_F(AdjustmentWorkerTest, SavingAnOverlayKeepsACopyNamedByTheEntry) {
    withTools([&](sim::SimulatedToolsState& tools) {
        tools.overlay = {.enabled = true, .imagePath = overlayImage.string(), .opacity = 35};
        return 0;
    });

    const auto outcome = run(false, CaptureOneAdjustTool::overlays, "ENTRY-7");

    // The path is made of the storage root, the kind of asset, the asset folder name and the entry
    // identifier.
    const auto copy =
        bridge.home / "Lumora" / "Capture One Assets" / "Overlays" / "Shoot" / "ENTRY-7.png";
    const auto* saved = std::get_if<SavedOverlayReference>(&outcome.value);
    // An assertion rather than an expectation, since the lines below dereference the pointer.
    ASSERT_NE(saved, nullptr);
    // Both paths name the copy and not the image the tool had loaded, so the record does not
    // depend on the original file staying where it was.
    EXPECT_EQ(saved->imagePath, copy.string());
    EXPECT_EQ(saved->filePath, copy.string());
    EXPECT_EQ(saved->name, "ENTRY-7");
    EXPECT_DOUBLE_EQ(saved->opacity, 35);
    EXPECT_EQ(readFile(copy), "png");

    // The overlay is switched on but has no image path, which leaves nothing to copy.
    withTools([](sim::SimulatedToolsState& tools) {
        tools.overlay = {.enabled = true};
        return 0;
    });
    EXPECT_EQ(run(false, CaptureOneAdjustTool::overlays, "ENTRY-8"),
              failure("Load an overlay image in Capture One before saving."));
}

TEST_F(AdjustmentWorkerTest, GuidePresetsOfTwoEntriesLieSideBySide) {
    withTools([](sim::SimulatedToolsState& tools) {
        tools.guides = {.visible = true, .rows = {{"top", "percent", 10}, {"left", "pixels", 20}}};
        return 0;
    });

    // The same two guides are saved twice under different entries, so a file name that left out
    // the entry would make the second save land on the first.
    const auto first = run(false, CaptureOneAdjustTool::guides, "ENTRY-1");
    const auto second = run(false, CaptureOneAdjustTool::guides, "ENTRY-2");

    const auto folder = bridge.home / "Lumora" / "Capture One Assets" / "Guides" / "Shoot";
    for (const auto& [outcome, name] :
         {std::pair{first, "ENTRY-1"}, std::pair{second, "ENTRY-2"}}) {
        const auto* saved = std::get_if<SavedGuidesReference>(&outcome.value);
        ASSERT_NE(saved, nullptr) << name;
        EXPECT_EQ(saved->name, name);
        EXPECT_EQ(saved->filePath, (folder / (std::string(name) + ".xml")).string());
        EXPECT_EQ(saved->guides.size(), 2u);
        EXPECT_TRUE(fs::exists(folder / (std::string(name) + ".xml")));
    }
}

TEST_F(AdjustmentWorkerTest, AppliedGuidesTakeTheirRowsFromThePresetFile) {
    withTools([](sim::SimulatedToolsState& tools) {
        tools.guides = {.visible = true, .rows = {{"top", "percent", 10}}};
        return 0;
    });
    // std::get throws if the save failed, which ends the test here instead of applying an empty
    // record.
    auto saved = std::get<SavedGuidesReference>(run(false, CaptureOneAdjustTool::guides).value);
    // The tool is emptied so that rows found after the apply cannot be left over from the save.
    withTools([](sim::SimulatedToolsState& tools) {
        tools.guides = {};
        return 0;
    });
    // A record from before the rows were kept: only its preset file holds them.
    saved.guides.clear();
    select(state.guides, saved);

    EXPECT_EQ(run(true, CaptureOneAdjustTool::guides), applied());

    const auto rows = withTools([](sim::SimulatedToolsState& tools) { return tools.guides.rows; });
    EXPECT_EQ(rows, (std::vector<sim::SimulatedGuideRow>{{"top", "percent", 10}}));
}

TEST_F(AdjustmentWorkerTest, SavedRecipesAreTheEnabledOnesEachOnce) {
    withTools([](sim::SimulatedToolsState& tools) {
        // Web is unchecked and drops out; " JPEG " equals "JPEG" once trimmed and counts once.
        // That leaves JPEG and TIFF in the tool's order.
        tools.exportRecipes = {{"JPEG", true}, {"Web", false}, {" JPEG ", true}, {"TIFF", true}};
        return 0;
    });
    EXPECT_EQ(run(false, CaptureOneAdjustTool::exports),
              (AdjustmentOutcome{SavedExportRecipesReference{.recipeNames = {"JPEG", "TIFF"}}}));

    withTools([](sim::SimulatedToolsState& tools) {
        // A recipe is listed but not checked, so there is nothing to save and the save fails
        // instead of returning an empty record.
        tools.exportRecipes = {{"JPEG", false}};
        return 0;
    });
    EXPECT_EQ(run(false, CaptureOneAdjustTool::exports),
              failure("Check an export recipe in Capture One before saving."));
}

TEST_F(AdjustmentWorkerTest, AppliedRecipesAreCheckedInTheExportTool) {
    withTools([](sim::SimulatedToolsState& tools) {
        // JPEG starts checked and is missing from the saved record, so applying must uncheck it as
        // well as check Web and TIFF.
        tools.exportRecipes = {{"JPEG", true}, {"Web", false}, {"TIFF", false}};
        return 0;
    });
    select(state.exports, SavedExportRecipesReference{.recipeNames = {"Web", "TIFF"}});

    EXPECT_EQ(run(true, CaptureOneAdjustTool::exports), applied());

    const auto recipes = withTools([](sim::SimulatedToolsState& tools) {
        std::vector<std::string> checked;
        for (const auto& recipe : tools.exportRecipes) {
            if (recipe.enabled) {
                checked.push_back(recipe.name);
            }
        }
        return checked;
    });
    EXPECT_EQ(recipes, (std::vector<std::string>{"Web", "TIFF"}));
}

TEST_F(AdjustmentWorkerTest, StylesAreNeitherSavedHereNorAppliedWhenRefused) {
    // Saving a style through the worker is refused whatever the state; no selection or image is
    // needed to get this answer.
    EXPECT_EQ(run(false, CaptureOneAdjustTool::styles),
              failure("Use Capture One\u2019s Save Style dialog to save a style."));

    // The bridge's reason for refusing an apply is passed on as it is.
    select(state.styles, SavedStyleReference{.styleName = "Portrait"});
    // The fixture's session has no images, hence no selected one.
    EXPECT_EQ(run(true, CaptureOneAdjustTool::styles),
              failure("Select an image in Capture One to apply the saved style"));
}

TEST_F(AdjustmentWorkerTest, AStyleIsAppliedToTheSelectedImage) {
    std::string variantID;
    // Applying needs a selected variant and a style the application lists, so both are arranged
    // here. The variant's identifier is kept for the saved record and for the lookup at the end.
    bridge.withState([&](SimulatedCaptureOneState& simulated) {
        auto& captures = simulated.document(sessionID)->captureState;
        auto& image =
            sim::addSimulatedImage(captures, sessionID, bridge.home / "Shoot" / "Capture", "A.IIQ");
        image.variants.front().selected = true;
        variantID = image.variants.front().identifier;
        captures.primaryVariantID = variantID;
        simulated.styles.listedStyleNamesOverride = std::vector<std::string>{"Portrait"};
    });
    select(state.styles, SavedStyleReference{.variantID = variantID, .styleName = "Portrait"});

    EXPECT_EQ(run(true, CaptureOneAdjustTool::styles), applied());

    // A variant without styles yields an empty list, so a missing style shows up as a failed
    // comparison and the end iterator is never dereferenced.
    const auto styles = bridge.withState([&](const SimulatedCaptureOneState& simulated) {
        const auto found = simulated.styles.appliedStyles.find(variantID);
        return found == simulated.styles.appliedStyles.end() ? std::vector<std::string>{}
                                                             : found->second;
    });
    EXPECT_EQ(styles, std::vector<std::string>{"Portrait"});
}

}  // namespace
}  // namespace lumora
