/*
 * Checks how a camera field's live value, saved value and lock state become the texts, colours and
 * tooltips of its cell. The first test covers the rules for showing a value and for counting it as
 * saved; the next two see the same rules at work in fieldCellLook, which returns the whole look as
 * one value. The last test covers the picker's list height, which depends on the row count alone.
 */
#include <gtest/gtest.h>

#include "ui/camera/FieldCellLook.h"

namespace lumora {
namespace {

TEST(FieldCellLookTest, DisplayTextAndSavedValue) {
    const std::tuple<FieldKey, const char*, const char*> texts[] = {
        {FieldKey::iso, " 200 ", "200"},
        {FieldKey::iso, "", "-"},
        {FieldKey::shutter, "\n", "-"},
        {FieldKey::aperture, "5.6", "f/5.6"},
        {FieldKey::aperture, "f/8", "f/8"},
        {FieldKey::aperture, "0", "Unavailable"},
        {FieldKey::aperture, "", "-"},
        {FieldKey::aperture, "wide", "-"},
        {FieldKey::lens, " RF 50mm ", "RF 50mm"},
    };
    // Values are trimmed and blanks become "-". An aperture gains "f/" unless it has it already,
    // zero reads "Unavailable", and text without a number, such as "wide", falls back to "-".
    for (const auto& [key, value, shown] : texts) {
        EXPECT_EQ(fieldDisplayText(key, value), shown) << value;
    }
    const std::tuple<FieldKey, const char*, bool> saved[] = {
        {FieldKey::iso, "100", true},      {FieldKey::iso, "-", false},
        {FieldKey::iso, "  ", false},      {FieldKey::iso, "", false},
        {FieldKey::aperture, "0", false},  {FieldKey::aperture, "f/0", false},
        {FieldKey::aperture, "5.6", true}, {FieldKey::aperture, "n/a", true},
        {FieldKey::shutter, "0", true},
    };
    // Zero means nothing saved for the aperture only, with or without "f/"; a shutter of "0" still
    // counts. Being saved is not the same as being a valid number, since an aperture of "n/a"
    // counts too.
    for (const auto& [key, value, has] : saved) {
        EXPECT_EQ(fieldHasSavedValue(key, value), has) << value;
    }
}

TEST(FieldCellLookTest, ColoursFollowTheLockStateOnlyWithASavedValue) {
    struct Case {
        FieldVisualState state;
        const char* saved;
        SrgbColor indicator;
        SrgbColor bar;
        SrgbColor fill;
        SrgbColor border;
    };
    const SrgbColor failFill{0.94, 0.32, 0.30, 0.08};
    const SrgbColor failBorder{0.94, 0.32, 0.30, 0.35};
    const Case cases[] = {
        {FieldVisualState::pass, "200", fieldPassGreen, fieldPassGreen, whiteAt(0.045),
         whiteAt(0.08)},
        {FieldVisualState::fail, "200", fieldFailRed, fieldFailRed, failFill, failBorder},
        {FieldVisualState::unknown, "200", whiteAt(0.38), whiteAt(0.28), whiteAt(0.045),
         whiteAt(0.08)},
        // No saved value: the indicator is always the faint square.
        {FieldVisualState::fail, "-", whiteAt(0.24), fieldFailRed, failFill, failBorder},
        {FieldVisualState::pass, " ", whiteAt(0.24), fieldPassGreen, whiteAt(0.045), whiteAt(0.08)},
    };
    // Only the indicator depends on the saved value; the bar, fill and border follow the state
    // alone. A failing cell saved as "-" therefore keeps its red bar and border while its
    // indicator drops to white at 0.24.
    for (const auto& [state, saved, indicator, bar, fill, border] : cases) {
        const auto look = fieldCellLook(FieldKey::iso, "200", saved, state);
        EXPECT_EQ(look.savedIndicator, indicator) << toRawValue(state) << " " << saved;
        EXPECT_EQ(look.leadingBar, bar) << toRawValue(state);
        EXPECT_EQ(look.fill, fill) << toRawValue(state);
        EXPECT_EQ(look.border, border) << toRawValue(state);
    }
}

TEST(FieldCellLookTest, TextsAndTooltips) {
    // A missing live value shows as a dash here and in the tooltip. The accessible description
    // leaves the live value out and names the saved one only.
    const auto iso = fieldCellLook(FieldKey::iso, "", "100", FieldVisualState::unknown);
    EXPECT_EQ(iso.title, "ISO");
    EXPECT_EQ(iso.liveText, "-");
    EXPECT_EQ(iso.savedText, "100");
    EXPECT_EQ(iso.savedSymbol, "checkmark.square.fill");
    EXPECT_TRUE(iso.opensPicker);
    EXPECT_EQ(iso.helpText, "Click to choose ISO. Live: -. Saved: 100.");
    EXPECT_EQ(iso.accessibleDescription, "Saved: 100. Press Space or Return to choose ISO.");

    // The same "0" reads differently on each side: live it is "Unavailable", but saved it counts
    // as no value, hence the dash and the empty square.
    const auto aperture = fieldCellLook(FieldKey::aperture, "0", "0", FieldVisualState::unknown);
    EXPECT_EQ(aperture.liveText, "Unavailable");
    EXPECT_EQ(aperture.savedText, "-");
    EXPECT_EQ(aperture.savedSymbol, "square");
    EXPECT_EQ(aperture.helpText, "Click to choose Aperture. Live: Unavailable. Saved: -.");
    // A reader says no bare dash.
    EXPECT_EQ(aperture.accessibleDescription,
              "Saved: not saved. Press Space or Return to choose Aperture.");

    // The lens differs from the saved one, yet the cell offers no picker, and both texts describe
    // a reference instead of inviting a click.
    const auto lens =
        fieldCellLook(FieldKey::lens, "RF 24-70mm", "EF 50mm", FieldVisualState::unknown);
    EXPECT_FALSE(lens.opensPicker);
    EXPECT_EQ(lens.helpText,
              "Lens reference. Live: RF 24-70mm. Saved: EF 50mm. Lens changes are informational "
              "and do not trigger Lock errors.");
    EXPECT_EQ(lens.accessibleDescription,
              "Lens reference. Saved: EF 50mm. Lens changes are informational and do not trigger "
              "Lock errors.");
    EXPECT_EQ(fieldCellLook(FieldKey::shutter, "1/125", "", FieldVisualState::unknown).helpText,
              "Click to choose Shutter. Live: 1/125. Saved: -.");
}

TEST(FieldCellLookTest, PickerListHeightStaysBetween180And260) {
    const std::pair<std::size_t, double> cases[] = {{0, 180}, {3, 180}, {6, 180}, {7, 210},
                                                    {8, 240}, {9, 260}, {20, 260}};
    // Six rows of 30 make exactly 180, so the minimum holds up to there. Eight give 240, and nine
    // would give 270 but stop at 260.
    for (const auto& [count, height] : cases) {
        EXPECT_DOUBLE_EQ(valuePickerListHeight(count), height) << count;
    }
}

}  // namespace
}  // namespace lumora
