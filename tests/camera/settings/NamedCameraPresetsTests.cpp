/*
 * Checks saving, deleting and loading named camera presets against a real file in a temporary
 * folder. Calls go through the presets object to the store and on to the storage, and the tests
 * read the file back to see what was kept. Refusals come back as error texts, and a refused change
 * must leave the file as it was.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "camera/CameraPresetStore.h"
#include "camera/settings/NamedCameraPresets.h"
#include "platform/NotificationCenter.h"
#include "storage/OrvoStorage.h"
#include "support/ManualRunLoop.h"
#include "support/MemoryCredentialStore.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"
#include "text/Text.h"

namespace lumora {
namespace {

// Camera, slot and lens are fixed, so the presets in these tests differ by exposure and name
// alone.
SavedPreset saved(std::string iso, std::string shutter, std::string aperture) {
    return {.cameraID = "serial:1",
            .setSlot = 1,
            .iso = std::move(iso),
            .shutter = std::move(shutter),
            .aperture = std::move(aperture),
            .lens = "EF 50mm"};
}

// The members are built in the order they are declared and torn down in reverse. The storage takes
// the objects above it, the store takes the storage and the presets take the store, so moving a
// member up can hand over something not yet built.
class NamedCameraPresetsTest : public ::testing::Test {
protected:
    lumora::testing::TemporaryDirectory folder;
    platform::TestClock clock;
    platform::ManualRunLoop runLoop{clock};
    platform::NotificationCenter notifications;
    platform::MemoryCredentialStore credentials;
    OrvoStorage storage{
        {.rootURL = folder.path() / "Lumora", .applicationSupportURL = folder.path()},
        notifications,
        credentials,
        runLoop};
    CameraPresetStore store{storage};
    NamedCameraPresets presets{store};
    text::LocaleScope locale{"en_US"};

    std::vector<std::string> namesOnFile() {
        std::vector<std::string> names;
        // The list is kept in a local because looping directly over the value inside the temporary
        // result could leave a dangling reference. The result isn't checked for an error here, so
        // use this helper where the file is readable.
        const auto onFile = presets.read().value();
        for (const auto& preset : onFile) {
            names.push_back(preset.name);
        }
        return names;
    }
};

TEST_F(NamedCameraPresetsTest, SavedPresetsAreWrittenSortedAndRefusedWithTheirReason) {
    struct Step {
        const char* name;
        std::optional<SavedPreset> saved;
        const char* status;
    };
    // The steps build on one another. "portrait" is refused because "Portrait" is already there
    // with the same exposure: case doesn't make a name different. The same name with aperture 5.6
    // is accepted. Dashes for the exposure are refused with the same text as having no saved
    // settings.
    const std::vector<Step> steps = {
        {"Portrait", saved("100", "1/125", "8"), "Camera preset saved"},
        {"portrait", saved("100", "1/125", "8"),
         "A camera preset with that name and exposure settings already exists. Choose another "
         "name."},
        {"Portrait", saved("100", "1/125", "5.6"), "Camera preset saved"},
        {"Beauty", saved("200", "1/160", "11"), "Camera preset saved"},
        {"Flat", saved("-", "", "-"), "Save camera settings first, then create a preset."},
        {"Flat", std::nullopt, "Save camera settings first, then create a preset."},
        {"  ", saved("100", "1/125", "8"), "Enter a preset name (up to 80 characters)."},
    };
    for (const auto& step : steps) {
        const auto change = presets.save(step.name, step.saved);
        EXPECT_EQ(change ? change->statusMessage : change.error(), step.status) << step.name;
        // After a successful save, the list handed back must equal the one on file, so a caller
        // can show it without reading again.
        if (change) {
            EXPECT_EQ(change->presets, presets.read().value()) << step.name;
        }
    }
    // The saved name gets its exposure added in brackets. The order is by name, not by time of
    // saving: Beauty went in last but comes first, and f/5.6 precedes f/8 although it was saved
    // later.
    EXPECT_EQ(namesOnFile(), (std::vector<std::string>{"Beauty (ISO 200, 1/160, f/11)",
                                                       "Portrait (ISO 100, 1/125, f/5.6)",
                                                       "Portrait (ISO 100, 1/125, f/8)"}));
    EXPECT_EQ(presets.read()->front().lens, "EF 50mm");
}

TEST_F(NamedCameraPresetsTest, DeleteRemovesAllRequestedOrNothing) {
    // The exposures are equal, so the different names are what lets these presets exist side by
    // side.
    for (const char* name : {"A", "B", "C"}) {
        ASSERT_TRUE(presets.save(name, saved("100", "1/125", "8")));
    }
    const auto onFile = presets.read().value();
    const Uuid missing = Uuid::random();

    // The first identifier is on file and could be deleted, but the unknown one makes the whole
    // request fail.
    const auto refused = presets.remove({onFile[0].id, missing});
    EXPECT_EQ(refused.error(), "That camera preset is no longer available.");
    EXPECT_EQ(presets.read().value(), onFile);
    EXPECT_EQ(presets.remove({}).error(), "");

    // Removing the first and third entries shows that the right one, the middle, stays.
    const auto two = presets.remove({onFile[0].id, onFile[2].id});
    ASSERT_TRUE(two);
    EXPECT_EQ(two->statusMessage, "Deleted 2 camera presets");
    EXPECT_EQ(namesOnFile(), (std::vector<std::string>{onFile[1].name}));
    EXPECT_EQ(presets.remove({onFile[1].id})->statusMessage, "Deleted 1 camera preset");
    EXPECT_TRUE(presets.read()->empty());
}

TEST_F(NamedCameraPresetsTest, LoadFindsAUsablePresetStillOnFile) {
    ASSERT_TRUE(presets.save("Portrait", saved("100", "1/125", "8")));
    const auto portrait = presets.read()->front();
    EXPECT_EQ(presets.presetToLoad(portrait.id), portrait);
    EXPECT_EQ(presets.presetToLoad(Uuid::random()).error(),
              "That camera preset is no longer available.");

    // Written by hand or by an older version: nothing the camera can take.
    auto blank = portrait;
    blank.id = Uuid::random();
    blank.iso = blank.shutter = blank.aperture = "-";
    // Written straight through the storage, because saving through the presets object would refuse
    // an exposure of dashes.
    ASSERT_TRUE(storage.saveNamedCameraSettingsPresets({portrait, blank}));
    EXPECT_EQ(presets.presetToLoad(blank.id).error(),
              "Save camera settings first, then create a preset.");
}

TEST_F(NamedCameraPresetsTest, UnreadableFileIsAnErrorAndLeftUntouched) {
    const auto file = storage.namedCameraSettingsURL();
    // Nothing has been saved yet, so the folder may not exist and has to be made before the file
    // is written.
    std::filesystem::create_directories(file.parent_path());
    // This is well-formed JSON with one bad identifier. The whole file then counts as unreadable,
    // rather than the entry being skipped.
    const std::string damaged = R"([{"id": "not a uuid", "name": "Portrait"}])";
    lumora::testing::writeFile(file, damaged);

    EXPECT_FALSE(presets.read());
    const auto saving = presets.save("Beauty", saved("200", "1/160", "11"));
    ASSERT_FALSE(saving);
    // Saving passes on the reading error instead of starting from an empty list, which would
    // overwrite what is in the damaged file.
    EXPECT_EQ(saving.error(), presets.read().error());
    EXPECT_FALSE(presets.remove({Uuid::random()}));
    EXPECT_FALSE(presets.presetToLoad(Uuid::random()));
    EXPECT_EQ(lumora::testing::readFile(file), damaged);
}

}  // namespace
}  // namespace lumora
