/*
 * Checks how named camera presets are validated, titled, sorted and tied to a session, and how a
 * camera is put into a slot. Creating a preset and assigning a camera are static calls that take
 * the current list or map and return the new one, so the tests feed each result into the next
 * call. Just the session test needs a store object, built on a temporary folder, in-memory
 * credentials and a manually driven run loop.
 */
#include <gtest/gtest.h>

#include "camera/CameraAssignmentStore.h"
#include "camera/CameraPresetStore.h"
#include "platform/NotificationCenter.h"
#include "storage/OrvoStorage.h"
#include "support/ManualRunLoop.h"
#include "support/MemoryCredentialStore.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"
#include "text/Text.h"

namespace lumora {
namespace {

// The lens is left blank as "-" on purpose: a preset can be created without one, and the mark is
// stored unchanged, as a later check on presets[1].lens shows.
const CameraSettings portraitValues{.iso = "100", .shutter = "1/125", .aperture = "8", .lens = "-"};

// Keeps the list's order, so that a sort can be checked by position.
std::vector<std::string> titles(const std::vector<OrvoHelperCameraSettingsPreset>& presets) {
    std::vector<std::string> names;
    for (const auto& preset : presets) {
        names.push_back(preset.name);
    }
    return names;
}

// Both edges of the length limit are covered: 80 characters pass and 81 fail. A tab inside the
// name is refused, while outer spaces are accepted as long as something else remains. The values
// are usable throughout, so a refusal can come from the name alone.
TEST(CameraPresetStoreTest, NamesAreValidatedBeforeAnythingElse) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false},
        {"   ", false},
        {std::string(81, 'a'), false},
        {"Look\t1", false},
        {std::string(80, 'a'), true},
        {"  Portrait  ", true},
    };
    for (const auto& [name, accepted] : cases) {
        const auto created = CameraPresetStore::createNamedPreset(name, portraitValues, {});
        EXPECT_EQ(created.has_value(), accepted) << name;
        if (!created) {
            EXPECT_EQ(description(created.error()), "Enter a preset name (up to 80 characters).");
        }
    }
    // A lens alone does not make a preset. With ISO, shutter and aperture blank, the call fails
    // with its own message even though the name is fine.
    const auto unset = CameraPresetStore::createNamedPreset(
        "Flat", {.iso = "-", .shutter = "-", .aperture = "-", .lens = "50 mm"}, {});
    ASSERT_FALSE(unset);
    EXPECT_EQ(description(unset.error()), "Save camera settings first, then create a preset.");
}

TEST(CameraPresetStoreTest, DuplicatesAreRefusedByTitleAndTheListIsSortedNumerically) {
    text::LocaleScope locale{"en_US"};
    auto presets = CameraPresetStore::createNamedPreset("Portrait", portraitValues, {}).value();
    // The titles are compared without regard to case, so "portrait" with the same values collides
    // with "Portrait".
    const auto duplicate =
        CameraPresetStore::createNamedPreset("portrait", portraitValues, presets);
    ASSERT_FALSE(duplicate);
    EXPECT_EQ(duplicate.error(), CameraSettingsPresetError::duplicateName);
    // The stored name is the title, so saving it again with the same values is a duplicate too.
    EXPECT_FALSE(CameraPresetStore::createNamedPreset(presets[0].name, portraitValues, presets));
    // The title is built from the values as well as the name. ISO 200 therefore gives a second
    // title, and both presets may be called "Portrait".
    auto otherISO = portraitValues;
    otherISO.iso = "200";
    presets = CameraPresetStore::createNamedPreset("Portrait", otherISO, presets).value();
    EXPECT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[1].lens, "-");

    // Plain text order would put "Look 10" before "Look 2", so digits have to be compared as
    // numbers. The lowercase "look 1" is added last and must still come first, which shows that a
    // save sorts the list again and that case does not decide the order.
    std::vector<OrvoHelperCameraSettingsPreset> looks;
    for (const char* name : {"Look 10", "Look 2"}) {
        looks = CameraPresetStore::createNamedPreset(name, portraitValues, looks).value();
    }
    looks = CameraPresetStore::createNamedPreset("look 1", portraitValues, looks).value();
    const auto sorted = titles(looks);
    ASSERT_EQ(sorted.size(), 3u);
    // The space after the number shows that more title text follows the name, and keeps a 1 from
    // also matching a 10.
    EXPECT_TRUE(sorted[0].starts_with("look 1 "));
    EXPECT_TRUE(sorted[1].starts_with("Look 2 "));
    EXPECT_TRUE(sorted[2].starts_with("Look 10 "));
}

TEST(CameraPresetStoreTest, SessionProviderDecidesWhichSavedSettingsCount) {
    // Locals are destroyed in reverse order, so the store goes before the storage, and the storage
    // before the services and folder handed to it. Keep this order when adding to the setup.
    testing::TemporaryDirectory folder;
    platform::TestClock clock;
    platform::ManualRunLoop runLoop{clock};
    platform::NotificationCenter notifications;
    platform::MemoryCredentialStore credentials;
    OrvoStorage storage(
        {.rootURL = folder.path() / "Lumora", .applicationSupportURL = folder.path()},
        notifications, credentials, runLoop);
    CameraPresetStore store(storage);
    const SavedPreset withIdentity{.cameraID = "serial:1", .setSlot = 2, .sessionIdentity = "S"};
    const SavedPreset withoutIdentity{.cameraID = "serial:1", .setSlot = 2};
    // Before a provider is set there is no session to compare with, so a preset without an
    // identity counts as current.
    EXPECT_TRUE(store.isPresetInCurrentSession(withoutIdentity));
    // The provider knows slot 2 alone. From here on a preset counts when its identity equals that
    // of its own slot: "S" in slot 2 passes, a missing identity fails, and "S" in slot 3 fails
    // because that slot has no session.
    store.setSessionIdentityProvider([](int slot) -> std::optional<std::string> {
        return slot == 2 ? std::optional<std::string>("S") : std::nullopt;
    });
    EXPECT_TRUE(store.isPresetInCurrentSession(withIdentity));
    EXPECT_FALSE(store.isPresetInCurrentSession(withoutIdentity));
    auto elsewhere = withIdentity;
    elsewhere.setSlot = 3;
    EXPECT_FALSE(store.isPresetInCurrentSession(elsewhere));
}

// The result is a new map in which slot 1 is replaced as a whole, so nothing of "serial:A" may
// survive there. Slot 2 is compared with the original entry to show that it was carried over
// unchanged.
TEST(CameraAssignmentStoreTest, AssigningReplacesOnlyThatSlot) {
    const CameraAssignmentMap before = {{1, {.slot = 1, .cameraID = "serial:A"}},
                                        {2, {.slot = 2, .cameraID = "serial:B"}}};
    const CameraDescriptor camera{.identifier = "serial:C",
                                  .modelName = "Leica SL3",
                                  .displayName = "Leica SL3",
                                  .captureOneIdentifier = "SL3"};
    const auto after = CameraAssignmentStore::assign(camera, 1, before);
    EXPECT_EQ(after.at(1), (CameraAssignment{.slot = 1,
                                             .cameraID = "serial:C",
                                             .modelName = "Leica SL3",
                                             .displayName = "Leica SL3",
                                             .captureOneIdentifier = "SL3"}));
    EXPECT_EQ(after.at(2), before.at(2));
}

}  // namespace
}  // namespace lumora
