/*
 * Checks that a saved workspace preset brings back the reference files and moodboard images of its
 * sets, placed by set order rather than by slot number. The fixture fills two sets and saves them
 * as a preset. One test then frees both slots and loads into different ones; the other deletes the
 * preset's files from disk and expects the load to leave the sets empty. Both finish by checking
 * that a general-scope file, imported after the save, outlives the load.
 */
#include <gtest/gtest.h>

#include "model/StoredJson.h"
#include "workspace/references/ReferencesFixture.h"

namespace lumora {
namespace {

using Kind = ReferenceLibraryKind;
constexpr auto bySet = ReferenceFileScope::bySet;

// Sets 1 and 2 with a file in each library and an image on each board, saved as the preset
// "Look"; a general reference that is not in the preset.
class ReferencePresetTest : public testing::ReferencesFixture {
protected:
    DockViewModel& openWithSavedLook() {
        auto& model = open();
        first = model.sets().setSlots().front();
        second = *model.sets().addSet(1);
        auto& references = model.references();
        for (int slot : {first, second}) {
            // importFiles takes no slot, so the selected set decides where the three imports below
            // land.
            model.sets().selectSet(slot);
            const auto name = std::string(slot == first ? "first" : "second");
            references.importFiles(Kind::referenceFiles, {droppable(name + ".pdf")}, "Shoot");
            references.importFiles(Kind::shotLists, {droppable(name + "-shots.pdf")});
            references.importFiles(Kind::callSheets, {droppable(name + "-call.pdf")});
            // The file on disk is a .jpg but the recorded name ends in .CR3, so a later check can
            // tell the kept original name from the file's own name.
            const MoodboardLiveImageImport image{.fileURL = droppable(name + ".jpg"),
                                                 .filename = name + ".CR3"};
            EXPECT_TRUE(
                model.contactSheet().moodboardStore().replaceWithLiveImages({image}, bySet, slot));
        }
        EXPECT_TRUE(model.presets().saveWorkspacePreset("Look"));
        // Imported only after the save, so the preset cannot hold this file; the scope then
        // returns to bySet for the tests.
        references.setReferenceFileScope(ReferenceFileScope::general);
        references.importFiles(Kind::referenceFiles, {droppable("shared.pdf")}, "Shoot");
        references.setReferenceFileScope(ReferenceFileScope::bySet);
        return model;
    }

    int first = 0;
    int second = 0;
};

TEST_F(ReferencePresetTest, FreedSlotsLoseTheirCollectionsAndALoadRestoresThemElsewhere) {
    auto& model = openWithSavedLook();
    auto& references = model.references();
    // Added before the removals so that one set remains once both saved slots are gone.
    const int third = *model.sets().addSet(1);
    model.sets().removeSet(first, 1);
    model.sets().removeSet(second, 1);
    for (int slot : {first, second}) {
        EXPECT_TRUE(references.store(Kind::shotLists).assets(bySet, slot).empty());
        EXPECT_TRUE(model.contactSheet().moodboardStore().assets(bySet, slot).empty());
    }

    ASSERT_TRUE(model.presets().loadWorkspacePreset("Look"));

    // Two saved sets meet one remaining set: the first saved one takes over the slot of `third`,
    // and the load adds a set for the second.
    const auto targets = model.sets().setSlots();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], third);
    for (std::size_t index = 0; index < 2; ++index) {
        const int slot = targets[index];
        const auto name = std::string(index == 0 ? "first" : "second");
        EXPECT_EQ(originalNames(references.store(Kind::referenceFiles).assets(bySet, slot)),
                  std::vector<std::string>{name + ".pdf"});
        EXPECT_EQ(originalNames(references.store(Kind::shotLists).assets(bySet, slot)),
                  std::vector<std::string>{name + "-shots.pdf"});
        EXPECT_EQ(originalNames(references.store(Kind::callSheets).assets(bySet, slot)),
                  std::vector<std::string>{name + "-call.pdf"});
        const auto board = model.contactSheet().moodboardStore().assets(bySet, slot);
        ASSERT_EQ(board.size(), 1u);
        EXPECT_EQ(board[0].originalFilename, name + ".CR3");
        EXPECT_FALSE(board[0].externalFilePath);
    }
    EXPECT_EQ(originalNames(
                  references.store(Kind::referenceFiles).assets(ReferenceFileScope::general, 1)),
              std::vector<std::string>{"shared.pdf"});
}

TEST_F(ReferencePresetTest, APresetWithoutItsSnapshotOnlyClears) {
    auto& model = openWithSavedLook();
    auto& references = model.references();
    const auto snapshot = storage().savedProfileAssetsURL(
        "Look", model.settings().state().orvoSettings.sessionWorkflowMode);
    ASSERT_TRUE(snapshot);
    // Only the copied files go; the preset itself stays, so the load still reports success.
    std::filesystem::remove_all(*snapshot);

    ASSERT_TRUE(model.presets().loadWorkspacePreset("Look"));

    for (int slot : model.sets().setSlots()) {
        EXPECT_TRUE(references.store(Kind::referenceFiles).assets(bySet, slot).empty());
        EXPECT_TRUE(model.contactSheet().moodboardStore().assets(bySet, slot).empty());
    }
    EXPECT_TRUE(references.state().referenceFiles.empty());
    EXPECT_EQ(references.store(Kind::referenceFiles).assets(ReferenceFileScope::general, 1).size(),
              1u);
}

}  // namespace
}  // namespace lumora
