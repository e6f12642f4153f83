/*
 * Checks the content an adjust popover derives from a preset bank: the saved value text, the rows,
 * the list height and which controls apply. The bank helper builds the input, adjustPopoverContent
 * turns it into plain values, and the tests compare those without creating a view. Feedback and
 * clearing the name after a save are separate functions that take the tool, Set and name to
 * compare as arguments.
 */
#include <gtest/gtest.h>

#include "ui/adjust/AdjustPopoverContent.h"

namespace lumora {
namespace {

const Uuid portrait = *Uuid::parse("00000000-0000-4000-8000-00000000000A");
const Uuid product = *Uuid::parse("00000000-0000-4000-8000-00000000000B");
const Uuid gone = *Uuid::parse("00000000-0000-4000-8000-00000000000F");

// The first two entries get fixed ids so that tests can select them; later ones get random ids and
// numbered names, the third being "Preset 3". The selection is stored unchecked, which lets a test
// pass an id that no entry has.
OrvoHelperAdjustmentPresetBank bank(int count, std::optional<Uuid> selectedID = std::nullopt) {
    OrvoHelperAdjustmentPresetBank made;
    const Uuid named[] = {portrait, product};
    for (int index = 0; index < count; ++index) {
        made.entries.push_back({index < 2 ? named[index] : Uuid::random(),
                                index == 0   ? "Portrait"
                                : index == 1 ? "Product"
                                             : "Preset " + std::to_string(index + 1)});
    }
    made.selectedID = selectedID;
    return made;
}

TEST(AdjustPopoverContentTest, SavedValueSelectionAndActionsFollowTheBank) {
    struct Case {
        const char* what;
        OrvoHelperAdjustmentPresetBank bank;
        std::string savedValue;
        bool hasSelection;
        double actionOpacity;
    };
    // The text needs a matching entry, while hasSelection and the opacity need only an id. That is
    // why the stale selections read "None selected" or "None saved" and still expect full opacity.
    const Case cases[] = {
        {"no presets", bank(0), "None saved", false, 0.45},
        {"presets, none selected", bank(2), "None selected", false, 0.45},
        {"selected", bank(2, product), "Product", true, 1},
        // A damaged file: the name is unknown, yet Apply and Clear test the id alone.
        {"selection names no entry", bank(2, gone), "None selected", true, 1},
        {"no presets but a stale selection", bank(0, gone), "None saved", true, 1},
    };
    for (const auto& c : cases) {
        const auto content = adjustPopoverContent(CaptureOneAdjustTool::guides, c.bank);
        EXPECT_EQ(content.savedValue, c.savedValue) << c.what;
        EXPECT_EQ(content.hasPresets, !c.bank.entries.empty()) << c.what;
        EXPECT_EQ(content.hasSelection, c.hasSelection) << c.what;
        EXPECT_DOUBLE_EQ(content.selectionActionOpacity, c.actionOpacity) << c.what;
    }
}

TEST(AdjustPopoverContentTest, RowsListTheNewestFirstWithTheCheckmarkOnTheSelectedOne) {
    auto content = adjustPopoverContent(CaptureOneAdjustTool::overlays, bank(3, portrait));
    ASSERT_EQ(content.rows.size(), 3u);
    // Entries are stored oldest first and the rows reverse them, so the third preset leads and
    // Portrait, the first one added, comes last.
    EXPECT_EQ(content.rows[0].name, "Preset 3");
    EXPECT_EQ(content.rows[1], (AdjustPresetRow{product, "Product", false}));
    EXPECT_EQ(content.rows[2], (AdjustPresetRow{portrait, "Portrait", true}));

    content = adjustPopoverContent(CaptureOneAdjustTool::overlays, bank(3, gone));
    for (const auto& row : content.rows) {
        EXPECT_FALSE(row.isSelected) << row.name;
    }
}

TEST(AdjustPopoverContentTest, TheListGrowsByRowsOfTwentySixUpToFive) {
    // The height is 26 per row up to five rows: 5 * 26 = 130, and 6 or 9 presets stay at 130.
    const std::pair<int, double> cases[] = {{0, 0}, {1, 26}, {5, 130}, {6, 130}, {9, 130}};
    for (const auto& [count, height] : cases) {
        EXPECT_DOUBLE_EQ(
            adjustPopoverContent(CaptureOneAdjustTool::exports, bank(count)).listHeight, height)
            << count;
    }
}

TEST(AdjustPopoverContentTest, OnlyTheStylesPopoverHasNoNameRow) {
    EXPECT_FALSE(adjustPopoverContent(CaptureOneAdjustTool::styles, bank(1)).showsNameRow);
    for (const auto tool : {CaptureOneAdjustTool::guides, CaptureOneAdjustTool::overlays,
                            CaptureOneAdjustTool::exports}) {
        EXPECT_TRUE(adjustPopoverContent(tool, bank(1)).showsNameRow);
    }
}

TEST(AdjustPopoverContentTest, FeedbackShowsOnlyForItsToolAndTheSelectedSet) {
    using enum CaptureOneAdjustTool;
    // Both pairs have to match, the two tools and the two Set numbers; the next two lines break
    // one pair each.
    EXPECT_TRUE(showsAdjustFeedback(guides, guides, 3, 3));
    EXPECT_FALSE(showsAdjustFeedback(guides, overlays, 3, 3));
    EXPECT_FALSE(showsAdjustFeedback(guides, guides, 3, 4));
    EXPECT_EQ(adjustFeedbackColour(true), makeSRGBColor(1.0, 0.56, 0.51));
    EXPECT_EQ(adjustFeedbackColour(false), (SrgbColor{1, 1, 1, 0.78}));
}

TEST(AdjustPopoverContentTest, ASaveEmptiesTheNameOnlyAfterItsOwnSuccess) {
    // Three conditions hold together: the save succeeded, the Set is unchanged and the name is
    // still the one saved. Otherwise the text is kept, so typing done during the save is not lost.
    EXPECT_TRUE(clearsNameAfterSave(true, 2, 2, "Thirds", "Thirds"));
    EXPECT_FALSE(clearsNameAfterSave(false, 2, 2, "Thirds", "Thirds"));
    // The Set moved on, or the user typed on while the save ran.
    EXPECT_FALSE(clearsNameAfterSave(true, 2, 3, "Thirds", "Thirds"));
    EXPECT_FALSE(clearsNameAfterSave(true, 2, 2, "Thirds", "Thirds 2"));
    EXPECT_TRUE(clearsNameAfterSave(true, 2, 2, "", ""));
}

}  // namespace
}  // namespace lumora
