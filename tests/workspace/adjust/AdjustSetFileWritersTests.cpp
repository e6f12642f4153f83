#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "workspace/mobile/HelperDispatchFixture.h"

namespace lumora::testing {
namespace {

using Command = OrvoHelperCommand;

// Set 2 belongs to workspace 2 and is shown by the second strip; the first strip serves the
// phone. Each writer of Set 2's adjust file (its own strip, the other strip, the phone) makes
// one edit after another, and the file keeps both.
class AdjustSetFileWritersTest : public HelperDispatchFixture {
protected:
    AdjustSetFileWritersTest() {
        captureOne.withState([](sim::SimulatedCaptureOneState& state) {
            state.tools.exportRecipes = {{"JPEG", true}, {"TIFF", false}};
        });
    }

    // Set 2's file as the shoot left it: one guide preset, selected, and no recipes.
    void storeSetTwoWithSelectedGuides(DockViewModel& shows) {
        CaptureOneAdjustState state;
        state.guides.add(SavedGuidesReference{.visible = true, .name = "Grid"}, "Grid",
                         Uuid::random());
        ASSERT_TRUE(
            storage().writeCaptureOneAdjustState(state, storage().captureOneAdjustSetURL(2)));
        shows.adjust().reloadCaptureOneAdjustState();
        ASSERT_EQ(shows.adjust().state().captureOneAdjustState, state);
    }

    // What is on disk, read without the store's own load steps.
    CaptureOneAdjustState storedSetTwo() {
        return storage()
            .readStoredValue<CaptureOneAdjustState>(storage().captureOneAdjustSetURL(2))
            .value_or(CaptureOneAdjustState::empty());
    }

    // A command for Set 2 from the phone, sent to the first strip.
    void phoneSends(DockViewModel& serving, Command command) {
        auto sent = request(command);
        sent.setSlot = 2;
        const auto reply = send(serving, sent);
        EXPECT_TRUE(reply.success) << reply.message;
    }
};

TEST_F(AdjustSetFileWritersTest, EveryWriterStartsFromTheSetsFile) {
    auto [first, second] = openBothStripsInTheirSessions();
    approveDevices(first);
    ASSERT_EQ(second.sets().selectedSetSlot(), 2);
    ASSERT_EQ(first.sets().selectedSetSlot(), 1);

    using Edit = std::function<void()>;
    // Clearing the guide selection and saving recipes, by each writer.
    const Edit shownStripClears = [&] {
        EXPECT_TRUE(second.adjust().selectAdjustmentPreset(CaptureOneAdjustTool::guides,
                                                           std::nullopt, false, std::nullopt));
    };
    const Edit shownStripSaves = [&] {
        second.adjust().runAdjustment(false, CaptureOneAdjustTool::exports, "Deliver",
                                      std::nullopt);
        drain();
    };
    const Edit otherStripClears = [&] {
        EXPECT_TRUE(first.adjust().selectAdjustmentPreset(CaptureOneAdjustTool::guides,
                                                          std::nullopt, false, 2));
    };
    const Edit otherStripSaves = [&] {
        first.adjust().runAdjustment(false, CaptureOneAdjustTool::exports, "Deliver", 2);
        drain();
    };
    const Edit phoneClears = [&] { phoneSends(first, Command::clearGuides); };
    const Edit phoneSaves = [&] { phoneSends(first, Command::saveExportRecipes); };

    struct Case {
        const char* name;
        Edit firstEdit;
        Edit secondEdit;
    };
    const Case cases[] = {
        {"strip then strip: a cleared selection", otherStripClears, shownStripSaves},
        {"strip then strip: a new entry", otherStripSaves, shownStripClears},
        {"phone then strip: a cleared selection", phoneClears, shownStripSaves},
        {"phone then strip: a new entry", phoneSaves, shownStripClears},
        {"strip then phone: a cleared selection", shownStripClears, phoneSaves},
        {"strip then phone: a new entry", shownStripSaves, phoneClears},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        storeSetTwoWithSelectedGuides(second);
        each.firstEdit();
        each.secondEdit();

        const auto stored = storedSetTwo();
        ASSERT_EQ(stored.guides.entries.size(), 1u);
        EXPECT_EQ(stored.guides.selectedEntry(), nullptr) << "the cleared selection came back";
        EXPECT_EQ(stored.exports.entries.size(), 1u) << "the new entry was dropped";
        EXPECT_NE(stored.exports.selectedEntry(), nullptr);
        // The strip that shows the Set shows what is stored.
        EXPECT_EQ(second.adjust().state().captureOneAdjustState, stored);
        EXPECT_EQ(processState.activeAdjustmentApplyOwner(), nullptr);
    }
}

}  // namespace
}  // namespace lumora::testing
