/*
 * Pins the wording and arithmetic behind the camera settings controls: button tooltips, the value
 * picker's rows, highlight, height and scroll offset, and the preset menu's titles. The tests pass
 * plain values to free functions and compare exact results, so no widget or camera takes part. The
 * picker steps build on one another: a current value is chosen from the live and saved texts, the
 * row equal to it becomes the scroll target, and its index, the row count and the list height give
 * the scroll offset.
 */
#include <gtest/gtest.h>

#include "ui/camera/CameraSettingsTexts.h"

namespace lumora {
namespace {

TEST(CameraSettingsTextsTest, ButtonTooltips) {
    const std::pair<const char*, const char*> dock[] = {
        {"Save", "Save the current live camera settings for this set."},
        {"SAVE", "Save the current live camera settings for this set."},
        {"Apply", "Apply the saved camera settings to the assigned camera."},
        {"applying", "Apply the saved camera settings to the assigned camera."},
        {"Refresh", "Refresh"},
    };
    // Titles match regardless of case, and "applying" counts as Apply. A title with no text of its
    // own, such as "Refresh", comes back as its own tooltip.
    for (const auto& [title, tooltip] : dock) {
        EXPECT_EQ(dockButtonHelpText(title), tooltip) << title;
    }
    EXPECT_EQ(sideCameraActionHelpText("Save"),
              "Save the current live camera settings for this set.");
    // Unlike the dock, the side camera action has no sentence for Apply, so the title is echoed.
    EXPECT_EQ(sideCameraActionHelpText("Apply"), "Apply");

    const auto paused =
        "Lock remains armed but pauses correction while a capture mode is active. Click to "
        "unlock.";
    const auto plain = "Lock saved ISO, shutter, and aperture until you unlock it.";
    // The paused wording needs both flags; either one alone gives the plain text.
    EXPECT_EQ(autoPilotHelpText(true, true), paused);
    EXPECT_EQ(autoPilotHelpText(true, false), plain);
    EXPECT_EQ(autoPilotHelpText(false, true), plain);
}

TEST(CameraSettingsTextsTest, PickerHighlightsTheLiveValueElseTheSavedOne) {
    struct Case {
        const char* live;
        const char* saved;
        const char* current;
    };
    const Case cases[] = {
        {" 400 ", "200", "400"},
        {"", "200", "200"},
        {"\n", " 800\n", "800"},
        {"", "", ""},
    };
    // Both texts are trimmed before the choice, so a live "\n" counts as absent and " 800\n"
    // yields "800".
    for (const auto& [live, saved, current] : cases) {
        EXPECT_EQ(valuePickerCurrentValue(live, saved), current) << live << "|" << saved;
    }

    const std::vector<std::string> iso = {"100", "200", "400"};
    // With no live text the saved "200" is matched. The scroll target is that row's index, 1, not
    // a pixel offset.
    const auto content = valuePickerContent(FieldKey::iso, iso, false, "", "200");
    ASSERT_EQ(content.rows.size(), 3);
    EXPECT_FALSE(content.rows[0].isCurrent);
    EXPECT_TRUE(content.rows[1].isCurrent);
    EXPECT_EQ(content.scrollTarget, 1);
    EXPECT_EQ(content.listHeight, 180);
    EXPECT_FALSE(content.emptyNote);

    // Exact text only: "ISO 200" is no option, so nothing is highlighted and nothing scrolls.
    const auto unmatched = valuePickerContent(FieldKey::iso, iso, false, "ISO 200", "");
    EXPECT_FALSE(unmatched.scrollTarget);
    for (const auto& row : unmatched.rows) {
        EXPECT_FALSE(row.isCurrent) << row.value;
    }
}

TEST(CameraSettingsTextsTest, PickerRowsEmptyNotesAndHeights) {
    // Matching uses the raw value "5.6", although the row reads "f/5.6". A "0" keeps its row but
    // reads "Unavailable".
    const auto apertures =
        valuePickerContent(FieldKey::aperture, {"4", "5.6", "0"}, false, "5.6", "");
    const std::vector<ValuePickerRow> rows = {
        {"4", "f/4", false}, {"5.6", "f/5.6", true}, {"0", "Unavailable", false}};
    EXPECT_EQ(apertures.rows, rows);
    EXPECT_EQ(valuePickerContent(FieldKey::shutter, {"1/125"}, false, "", "").rows[0].text,
              "1/125");

    EXPECT_EQ(valuePickerContent(FieldKey::iso, {}, true, "", "").emptyNote, "Loading...");
    EXPECT_EQ(valuePickerContent(FieldKey::lens, {}, false, "", "").emptyNote, "Unavailable");

    // At 30 a row, 3 rows need 90 and are raised to 180, 7 need exactly 210, and 20 need 600 and
    // are cut to 260.
    const std::pair<std::size_t, double> heights[] = {{3, 180}, {7, 210}, {20, 260}};
    for (const auto& [count, height] : heights) {
        const std::vector<std::string> values(count, "x");
        EXPECT_EQ(valuePickerContent(FieldKey::iso, values, false, "", "").listHeight, height)
            << count;
    }
}

TEST(CameraSettingsTextsTest, PickerScrollCentresTheCurrentRowWithinTheList) {
    struct Case {
        std::size_t index;
        std::size_t count;
        double listHeight;
        double offset;
    };
    const Case cases[] = {
        {0, 20, 260, 0},     // near the top: stays at the top
        {10, 20, 260, 185},  // 10 * 30 + 15 - 130
        {19, 20, 260, 340},  // the last row: the list's end (600 - 260)
        {2, 3, 180, 0},      // everything fits
    };
    // The row's middle minus half the list height is held between 0 and the content's overflow.
    // Row 19 gives 19 * 30 + 15 - 130 = 455, which is cut to 340.
    for (const auto& [index, count, listHeight, offset] : cases) {
        EXPECT_DOUBLE_EQ(valuePickerScrollOffset(index, count, listHeight), offset) << index;
    }
}

TEST(CameraSettingsTextsTest, PresetMenuTitles) {
    EXPECT_FALSE(cameraPresetListScrolls(10));
    EXPECT_TRUE(cameraPresetListScrolls(11));

    const OrvoHelperCameraSettingsPreset portrait{
        .name = "Portrait", .iso = "100", .shutter = "1/125", .aperture = "8"};
    EXPECT_EQ(cameraPresetRowTitle(portrait), "Portrait (ISO 100, 1/125, f/8)");
    // A name that already equals the full title does not get the values appended a second time.
    auto named = portrait;
    named.name = "Portrait (ISO 100, 1/125, f/8)";
    EXPECT_EQ(cameraPresetRowTitle(named), "Portrait (ISO 100, 1/125, f/8)");

    EXPECT_FALSE(cameraPresetNameSubmittable(""));
    EXPECT_FALSE(cameraPresetNameSubmittable(" \n\t"));
    EXPECT_TRUE(cameraPresetNameSubmittable(" Key "));

    const SavedPreset saved{.iso = "200", .shutter = "1/60", .aperture = "5.6"};
    // Without saved values there is no preview at all, while a blank name only falls back to
    // "Preset name".
    EXPECT_FALSE(cameraPresetPreviewTitle("Key", std::nullopt));
    EXPECT_EQ(cameraPresetPreviewTitle("Key", saved), "Key (ISO 200, 1/60, f/5.6)");
    EXPECT_EQ(cameraPresetPreviewTitle("   ", saved), "Preset name (ISO 200, 1/60, f/5.6)");
}

}  // namespace
}  // namespace lumora
