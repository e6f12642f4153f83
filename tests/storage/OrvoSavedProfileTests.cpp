/*
 * Checks how a saved profile is written as JSON and read back: the round trip, the keys that must
 * be there, and the values used when a key is missing or out of range. Most tests encode
 * sampleProfile, remove or change a key and decode the resulting text. A decode that fails gives
 * an empty result, which the tests check as false.
 */
#include <gtest/gtest.h>

#include "model/OrvoSavedProfile.h"
#include "model/StoredJson.h"

namespace lumora {
namespace {

// The Set list {1, 3} equals the entry of workspace 1 in the session's Sets, while workspace 2 has
// {2}. The last test needs that difference to tell which workspace a missing list was taken from.
OrvoSavedProfile sampleProfile() {
    OrvoSavedProfile profile;
    profile.name = "Studio A";
    profile.savedAt = *parseIso8601("2026-05-06T07:08:09Z");
    profile.sourceSetSlots = {1, 3};
    profile.orvoSettings.sessionSetSlots = {{1, {1, 3}}, {2, {2}}};
    profile.setNames = {{1, "Wide"}, {3, "Detail"}};
    profile.setNotesMeasurements = {{3, SetNotesMeasurements{"1.2 m", "4 m"}}};
    profile.presets = {{"serial:1__slot3", SavedPreset{.cameraID = "serial:1", .setSlot = 3}}};
    profile.lightSettingsTablesBySet = {{3, OrvoLightSettingsTable{}}};
    profile.captureOneAdjustStatesBySet = {{3, CaptureOneAdjustState::empty()}};
    return profile;
}

// Works on its own copy, so a loop can remove a different key each time from the same full
// profile.
Json withoutKey(Json json, const std::string& key) {
    json.erase(key);
    return json;
}

TEST(OrvoSavedProfile, EncodesAllSixteenKeysAndDecodesToAnEqualRecord) {
    const auto profile = sampleProfile();
    const Json json = profile;
    // The count catches a key that is added or dropped even where the round trip would still
    // compare equal.
    EXPECT_EQ(json.size(), 16u);
    EXPECT_EQ(json["savedAt"], "2026-05-06T07:08:09Z");
    EXPECT_EQ(decodeStored<OrvoSavedProfile>(encodeStoredValue(profile)), profile);
}

TEST(OrvoSavedProfile, NameDateAndSettingsAreRequired) {
    const Json json = sampleProfile();
    for (auto key : {"name", "savedAt", "orvoSettings"}) {
        EXPECT_FALSE(decodeStored<OrvoSavedProfile>(withoutKey(json, key).dump())) << key;
    }
    auto badSettings = json;
    // A bad value deep inside the settings fails the whole profile; it does not fall back to a
    // default.
    badSettings["orvoSettings"]["selectedUtilityPanel"] = "unknown";
    EXPECT_FALSE(decodeStored<OrvoSavedProfile>(badSettings.dump()));

    // Every other key falls back to its default.
    const Json minimal = {
        {"name", "Bare"}, {"savedAt", "2026-05-06T07:08:09Z"}, {"orvoSettings", Json::object()}};
    const auto bare = decodeStored<OrvoSavedProfile>(minimal.dump());
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->lightSettingsTable, OrvoLightSettingsTable::default_());
    EXPECT_EQ(bare->captureOneAdjustState, CaptureOneAdjustState::empty());
    EXPECT_EQ(bare->folderConfig, FolderConfig{});
    EXPECT_TRUE(bare->presets.empty());
}

TEST(OrvoSavedProfile, WorkspaceSlotBelowTwoReadsAsOne) {
    struct Case {
        std::optional<int> stored;
        int decoded;
    };
    const Json json = sampleProfile();
    // An absent key, 0 and -4 all read as 1, while 2 is the lowest value here that is kept as
    // stored.
    for (auto [stored, decoded] : {Case{std::nullopt, 1}, Case{0, 1}, Case{-4, 1}, Case{2, 2}}) {
        auto variant = withoutKey(json, "sourceWorkspaceSlot");
        if (stored) {
            variant["sourceWorkspaceSlot"] = *stored;
        }
        EXPECT_EQ(decodeStored<OrvoSavedProfile>(variant.dump())->sourceWorkspaceSlot, decoded);
    }
}

TEST(OrvoSavedProfile, MissingSetListIsTakenFromTheSettingsOfItsWorkspace) {
    // The list follows the workspace: the sample's gives {1, 3}, workspace 2 gives {2}, and with
    // no Sets stored for any workspace the list is empty.
    auto json = withoutKey(sampleProfile(), "sourceSetSlots");
    EXPECT_EQ(decodeStored<OrvoSavedProfile>(json.dump())->sourceSetSlots, (std::vector{1, 3}));
    json["sourceWorkspaceSlot"] = 2;
    EXPECT_EQ(decodeStored<OrvoSavedProfile>(json.dump())->sourceSetSlots, (std::vector{2}));
    json["orvoSettings"]["sessionSetSlots"] = Json::object();
    EXPECT_TRUE(decodeStored<OrvoSavedProfile>(json.dump())->sourceSetSlots.empty());
}

}  // namespace
}  // namespace lumora
