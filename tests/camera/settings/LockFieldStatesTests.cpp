/*
 * Checks how a live camera reading is compared with saved or target settings, and how the outcome
 * is worded. The comparisons look past formatting, so "ISO 1,600" equals "1600", while the
 * messages repeat the values as they were read. One table sends the same pair of settings through
 * three comparisons, because a blank, rejected or zero value counts differently in them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "camera/ExposureFixtures.h"
#include "camera/settings/LockFieldStates.h"
#include "camera/settings/LockMessages.h"

namespace lumora {
namespace {

using Field = CameraControlField;
using Fields = std::vector<CameraControlField>;
using State = FieldVisualState;

using testing::settings;

TEST(LockFieldStatesTests, FieldStateOfEachCell) {
    struct Case {
        FieldKey field;
        const char* live;
        const char* saved;
        State state;
    };
    // A dash is a gap and gives unknown, but "n/a" is a reading that differs and gives fail.
    // Aperture "0" also counts as unknown. A lens that differs gives unknown rather than fail,
    // unlike the exposure fields.
    const std::vector<Case> cases = {
        {FieldKey::iso, "ISO 1,600", "1600", State::pass},
        {FieldKey::iso, "200", "100", State::fail},
        {FieldKey::iso, "n/a", "100", State::fail},
        {FieldKey::iso, "", "100", State::unknown},
        {FieldKey::shutter, "1/125 sec", "1/125", State::pass},
        {FieldKey::shutter, "-", "1/125", State::unknown},
        {FieldKey::aperture, "0", "5.6", State::unknown},
        {FieldKey::aperture, "f/8", "5.6", State::fail},
        {FieldKey::lens, "RF 24-70mm F2.8 L", "rf24-70mmf2.8l", State::pass},
        {FieldKey::lens, "RF 24-70mm F2.8 L", "EF 50mm", State::unknown},
        {FieldKey::lens, "EF 50mm", "", State::unknown},
    };
    for (const auto& c : cases) {
        // Only the cell's own field is looked at.
        const auto live = settings(c.live, c.live, c.live, c.live);
        const auto saved = settings(c.saved, c.saved, c.saved, c.saved);
        EXPECT_EQ(lockFieldState(c.field, live, saved), c.state)
            << toRawValue(c.field) << ": " << c.live << " / " << c.saved;
        // With nothing saved the state is unknown, even for values that pass against saved
        // settings.
        EXPECT_EQ(lockFieldState(c.field, live, std::nullopt), State::unknown);
    }
}

TEST(LockFieldStatesTests, SavedMatchLockMismatchAndShotCheckTreatGapsDifferently) {
    // Each comparison: does the camera hold the saved settings, has it left the Lock target,
    // and which fields of a shot differ.
    struct Case {
        const char* name;
        CameraSettings live;
        CameraSettings target;
        bool matchesSaved;
        bool leftTarget;
        Fields shotFields;
    };
    // A dash for the live ISO stops a match with the saved settings, yet is neither a departure
    // from the target nor a shot mismatch. "n/a" does count as leaving the target, though the shot
    // check still lists nothing. Aperture "0" against "8" matches and stays on target, but the
    // shot check reports the aperture.
    const std::vector<Case> cases = {
        {"same by key",
         settings("ISO 1,600", "1/125 sec", "f/5.6"),
         settings("1600", "1/125", "5.6"),
         true,
         false,
         {}},
        {"blank live ISO",
         settings("-", "1/125", "5.6"),
         settings("200", "1/125", "5.6"),
         false,
         false,
         {}},
        {"rejected live ISO",
         settings("n/a", "1/125", "5.6"),
         settings("200", "1/125", "5.6"),
         false,
         true,
         {}},
        {"manual lens",
         settings("100", "1/125", "0"),
         settings("100", "1/125", "8"),
         true,
         false,
         {Field::aperture}},
        {"drift",
         settings("200", "1/60", "5.6"),
         settings("100", "1/125", "5.6"),
         false,
         true,
         {Field::iso, Field::shutter}},
        {"blank target", settings("200", "1/60", "5.6"), settings("", "", ""), false, false, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(liveSettingsMatchSaved(c.live, c.target), c.matchesSaved) << c.name;
        EXPECT_EQ(lockTargetMismatch(c.live, c.target), c.leftTarget) << c.name;
        EXPECT_EQ(mismatchedCameraFields(c.live, c.target), c.shotFields) << c.name;
    }
}

TEST(LockFieldStatesTests, MessagesNameTheValuesAsRead) {
    // The field list passed in decides what is named: the aperture is left out here because it
    // isn't listed. The word "ISO" comes from the message, the values from the two settings.
    EXPECT_EQ(lockWarningMessage({Field::iso, Field::shutter}, settings("200", "1/60", "5.6"),
                                 settings("100", "1/125", "5.6")),
              "Lock warning: last shot ISO 200 vs target 100, Shutter 1/60 vs target 1/125");
    // The texts aren't normalised for display: "0" and "f/5.6" appear just as they were given.
    EXPECT_EQ(lockWarningMessage({Field::aperture}, settings("200", "1/60", "0"),
                                 settings("100", "1/125", "f/5.6")),
              "Lock warning: last shot Aperture 0 vs target f/5.6");

    struct Case {
        CameraSettings requested;
        CameraSettings applied;
        const char* message;
    };
    // A queued field is named when the value read back differs from the one requested, and the
    // message shows the value read back. For 125, 1/125, 5.6 against 100, 1/125, 5.6 only the ISO
    // differs, giving "at ISO 100". Differences in formatting alone, such as "1/125 sec", keep the
    // plain message.
    const std::vector<Case> cases = {
        {settings("ISO 100", "1/125", "5.6"), settings("100", "1/125 sec", "f/5.6"),
         "Applied queued camera settings"},
        {settings("125", "1/125", "5.6"), settings("100", "1/125", "5.6"),
         "Applied queued settings at ISO 100"},
        {settings("125", "1/50", "7.1"), settings("100", "1/60", "8"),
         "Applied queued settings at ISO 100, shutter 1/60, aperture 8"},
        // Only the queued fields count: one, two or three of them, the others read back
        // as the camera happens to stand.
        {settings("400", "", "-"), settings("400", "1/125", "5.6"),
         "Applied queued camera settings"},
        {settings("125", "", ""), settings("100", "1/125", "5.6"),
         "Applied queued settings at ISO 100"},
        {settings("", "1/50", "7.1"), settings("100", "1/60", "8"),
         "Applied queued settings at shutter 1/60, aperture 8"},
        {settings("125", "1/50", ""), settings("100", "1/60", "5.6"),
         "Applied queued settings at ISO 100, shutter 1/60"},
        {settings("", "1/125", "5.6"), settings("-", "1/125", "5.6"),
         "Applied queued camera settings"},
        // A queued value the read-back could not see is reported as read.
        {settings("400", "1/125", "5.6"), settings("-", "1/125", "5.6"),
         "Applied queued settings at ISO -"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(queuedApplyMessage(c.requested, c.applied), c.message);
    }
}

}  // namespace
}  // namespace lumora
