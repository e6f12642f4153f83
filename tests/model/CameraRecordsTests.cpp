/*
 * Checks how the camera records are read from and written to stored JSON, and how they compare in
 * memory. Two helpers carry the storage checks: one turns hand-built JSON into text and decodes
 * it, the other encodes a value and decodes the result. Decoding gives an empty optional on
 * failure, so the tests can separate keys that have a default from keys whose absence rejects the
 * record. Text fields compare by canonical equivalence, which the round trips also rely on through
 * the records' equality.
 */
#include <gtest/gtest.h>

#include "model/CameraAssignment.h"
#include "model/CameraDescriptor.h"
#include "model/CameraSettings.h"
#include "model/OrvoHelperCameraSettingsPreset.h"
#include "model/SavedPreset.h"
#include "model/StoredJson.h"

namespace lumora {
namespace {

// Dumps to text first, so a test goes through the same text decoder as stored data instead of
// converting the Json object directly.
template <typename T>
std::optional<T> decoded(const Json& json) {
    return decodeStored<T>(json.dump());
}

template <typename T>
std::optional<T> roundTripped(const T& value) {
    return decodeStored<T>(encodeStoredValue(value));
}

TEST(CameraRecords, CameraSettingsReadMissingKeysAsEmptyText) {
    auto settings = decoded<CameraSettings>(Json::object());
    ASSERT_TRUE(settings);
    EXPECT_EQ(*settings, CameraSettings{});
    // A missing key is tolerated but a wrong type is not: the number 100 is not turned into text.
    EXPECT_FALSE(decoded<CameraSettings>({{"iso", 100}}));
}

TEST(CameraRecords, HasExposureValuesLooksAtTrimmedIsoShutterAndApertureOnly) {
    struct Case {
        CameraSettings settings;
        bool expected;
    };
    // The fields are iso, shutter, aperture and lens, in that order. In the first row " - " trims
    // to a dash, which counts as no value, and "50 mm" is a lens, so the answer is false. "Auto"
    // does count as a value.
    const Case cases[] = {
        {{" - ", "", "-", "50 mm"}, false},
        {{"Auto", "", "", ""}, true},
        {{"\n", "1/125", "-", ""}, true},
        {{"", "", " f/8\t", ""}, true},
        {{}, false},
    };
    for (const auto& [settings, expected] : cases) {
        EXPECT_EQ(settings.hasExposureValues(), expected) << settings.iso << settings.shutter;
    }
}

TEST(CameraRecords, TextsCompareByCanonicalEquivalence) {
    // The same visible text in two encodings: one code point for the accented letter, or a plain e
    // followed by a combining accent. A byte comparison would call them different; letter case
    // still matters.
    const CameraSettings composed{"", "", "", "Caf\u00e9"};
    const CameraSettings decomposed{"", "", "", "Cafe\u0301"};
    EXPECT_EQ(composed, decomposed);
    EXPECT_NE(composed, (CameraSettings{"", "", "", "cafe\u0301"}));

    CameraAssignment first{1, "name:Caf\u00e9", "M", "D", std::nullopt};
    CameraAssignment second = first;
    second.cameraID = "name:Cafe\u0301";
    EXPECT_EQ(first, second);
    second.captureOneIdentifier = "x";
    EXPECT_NE(first, second);
}

TEST(CameraRecords, SavedPresetRequiresCameraAndSlotAndDefaultsTheRest) {
    auto preset = decoded<SavedPreset>({{"cameraID", "serial:123"}, {"setSlot", 2}});
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->setSlot, 2);
    EXPECT_TRUE(preset->iso.empty() && preset->shutter.empty() && preset->aperture.empty() &&
                preset->lens.empty());
    // A missing date reads as the distant past, so savedAt needs no optional.
    EXPECT_EQ(preset->savedAt, distantPast());
    EXPECT_FALSE(preset->pendingApply);
    EXPECT_FALSE(preset->sessionIdentity);

    EXPECT_FALSE(decoded<SavedPreset>({{"cameraID", "serial:123"}}));
    EXPECT_FALSE(decoded<SavedPreset>({{"setSlot", 2}}));
    // The default is for an absent date only; a date that is present but cannot be parsed rejects
    // the preset.
    EXPECT_FALSE(decoded<SavedPreset>({{"cameraID", "a"}, {"setSlot", 2}, {"savedAt", "x"}}));
}

TEST(CameraRecords, SavedPresetRoundTripsAndLeavesOutAbsentSessionIdentity) {
    SavedPreset preset{
        std::string(offlineCameraKey),         3,    "400",       "1/250", "5.6", "RF 50mm",
        *parseIso8601("2026-02-03T04:05:06Z"), true, std::nullopt};
    const Json json = preset;
    EXPECT_FALSE(json.contains("sessionIdentity"));
    EXPECT_EQ(json.at("savedAt"), "2026-02-03T04:05:06Z");
    EXPECT_EQ(roundTripped(preset), preset);

    preset.sessionIdentity = "session:/Volumes/S/Shoot::Shoot.cosessiondb";
    EXPECT_EQ(roundTripped(preset), preset);

    // An undated preset still writes its date, as year one, and that text must read back as the
    // same value for the round trip to hold.
    SavedPreset undated{"serial:1", 1};
    EXPECT_EQ(Json(undated).at("savedAt"), "0001-01-01T00:00:00Z");
    EXPECT_EQ(roundTripped(undated), undated);
}

TEST(CameraRecords, CameraDescriptorRequiresAllButCaptureOneIdentifier) {
    const Json complete{{"identifier", "serial:1"}, {"hiddenID", "serial:1"},
                        {"modelName", "EOS R5"},    {"displayName", "EOS R5 (2)"},
                        {"batteryText", "80%"},     {"isSelected", true}};
    auto camera = decoded<CameraDescriptor>(complete);
    ASSERT_TRUE(camera);
    EXPECT_FALSE(camera->captureOneIdentifier);
    EXPECT_FALSE(Json(*camera).contains("captureOneIdentifier"));
    EXPECT_EQ(roundTripped(*camera), camera);

    // Each key is removed from a fresh copy, so a failure can only come from that one key.
    for (const char* key :
         {"identifier", "hiddenID", "modelName", "displayName", "batteryText", "isSelected"}) {
        Json missing = complete;
        missing.erase(key);
        EXPECT_FALSE(decoded<CameraDescriptor>(missing)) << key;
    }
}

TEST(CameraRecords, CameraAssignmentFillsNamesFromWhatIsPresent) {
    // The fallbacks chain: displayName takes the cameraID, then modelName takes displayName. With
    // only "uuid:ABC" given both become that id; with "EOS R5" as display name the model follows
    // it instead.
    auto bare = decoded<CameraAssignment>({{"slot", 1}, {"cameraID", "uuid:ABC"}});
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->displayName, "uuid:ABC");
    EXPECT_EQ(bare->modelName, "uuid:ABC");
    EXPECT_FALSE(bare->captureOneIdentifier);

    auto named = decoded<CameraAssignment>(
        {{"slot", 1}, {"cameraID", "uuid:ABC"}, {"displayName", "EOS R5"}});
    ASSERT_TRUE(named);
    EXPECT_EQ(named->modelName, "EOS R5");

    EXPECT_FALSE(decoded<CameraAssignment>({{"cameraID", "uuid:ABC"}}));
    EXPECT_FALSE(decoded<CameraAssignment>({{"slot", 1}}));

    const CameraAssignment full{2, "serial:9", "GFX100", "GFX100 (2)", "co-7"};
    EXPECT_EQ(roundTripped(full), full);
}

TEST(CameraRecords, EnumerationsMatchRawTextsExactly) {
    // The first argument tells the overloads apart by its enumeration type. Matching is
    // case-sensitive, and "lens" is known to FieldKey but not to CameraControlField.
    EXPECT_EQ(fromRawValue(CameraSlotMode{}, "auto"), CameraSlotMode::auto_);
    EXPECT_FALSE(fromRawValue(CameraSlotMode{}, "Auto"));
    EXPECT_FALSE(decodeStored<CameraSlotMode>("\"Auto\""));
    EXPECT_EQ(fromRawValue(FieldKey{}, "lens"), FieldKey::lens);
    EXPECT_FALSE(fromRawValue(FieldKey{}, "Lens"));
    EXPECT_FALSE(fromRawValue(CameraControlField{}, "lens"));
}

TEST(CameraRecords, NamedPresetRequiresAllSixKeys) {
    // The lens is empty on purpose: an empty text is still stored and read back, whereas the loop
    // below shows that a missing key is refused.
    const OrvoHelperCameraSettingsPreset preset{Uuid::random(), "Portrait", "100",
                                                "1/125",        "8",        ""};
    EXPECT_EQ(roundTripped(preset), preset);
    for (const char* key : {"id", "name", "iso", "shutter", "aperture", "lens"}) {
        Json missing = preset;
        missing.erase(key);
        EXPECT_FALSE(decoded<OrvoHelperCameraSettingsPreset>(missing)) << key;
    }
}

}  // namespace
}  // namespace lumora
