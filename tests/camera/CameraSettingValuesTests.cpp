/*
 * Checks how ISO, shutter, aperture and lens texts are compared, merged, stored and turned into
 * correction requests. The tests build on one another's ideas: comparison keys strip spelling,
 * blank and unusable values are then told apart, and the merge, the stored form and the request
 * decide field by field with those notions. The value "-" marks a blank reading, while a zero
 * aperture is a real reading that cannot be used, and much of the behaviour here follows from that
 * difference.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "camera/ExposureFixtures.h"
#include "camera/values/CameraSettingValues.h"

namespace lumora {
namespace {

using Field = CameraControlField;

using testing::settings;

// Tracing "  ISO 3,200 ": the outer spaces, the label and the thousands comma go, leaving "3200".
// "Lo 0.3" keeps its word, since the number alone would read as another setting. Texts that are
// not accepted, such as ISO 500000 or "n/a", share the key "-", but a zero aperture keeps the key
// "0".
TEST(CameraSettingValuesTests, ComparisonKeysIgnoreSpellingButNotValue) {
    struct Case {
        const char* value;
        Field field;
        const char* key;
    };
    const std::vector<Case> cases = {
        {"  ISO 3,200 ", Field::iso, "3200"},
        {"ISO 1,600", Field::iso, "1600"},
        {"1600", Field::iso, "1600"},
        {"Lo 0.3", Field::iso, "lo0.3"},
        {"ISO 500000", Field::iso, "-"},
        {"1/8000 s", Field::shutter, "1/8000"},
        {"1/125 sec", Field::shutter, "1/125"},
        {"2 seconds", Field::shutter, "2"},
        {"2s", Field::shutter, "2"},
        {"2 sec", Field::shutter, "2"},
        {"1/60 sec.", Field::shutter, "1/60"},
        {"1\"", Field::shutter, "1"},
        {"\u0192/2.8", Field::aperture, "2.8"},
        {"F/5.6", Field::aperture, "5.6"},
        {"f 8", Field::aperture, "8"},
        {"0", Field::aperture, "0"},
        {"missing value", Field::iso, "-"},
        {"missing value", Field::shutter, "-"},
        {"n/a", Field::aperture, "-"},
        {"", Field::iso, "-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cameraValueComparisonKey(c.value, c.field), c.key)
            << "value: \"" << c.value << "\" field: " << toRawValue(c.field);
    }
}

// Zero is not blank, yet it is unusable as an aperture in each spelling listed, "f/0" included.
// "n/a" and "--" are neither blank nor unusable by these two checks, so code that must reject them
// has to go through the comparison key or the accepted form.
TEST(CameraSettingValuesTests, BlankUnusableAndDifferingValues) {
    struct Case {
        const char* value;
        bool blank;
        bool unusableAperture;
    };
    const std::vector<Case> cases = {
        {"", true, true},     {" - \n", true, true}, {"0", false, true},    {"0.0", false, true},
        {"f/0", false, true}, {"5.6", false, false}, {"n/a", false, false}, {"--", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isBlankCameraValue(c.value), c.blank) << c.value;
        EXPECT_EQ(isUnusableCameraValue(c.value, FieldKey::aperture), c.unusableAperture)
            << c.value;
        // For ISO there is no rule about zero, so unusable means the same as blank, even for "0".
        EXPECT_EQ(isUnusableCameraValue(c.value, FieldKey::iso), c.blank) << c.value;
    }

    // A value that is blank or not accepted on either side counts as no difference, so a failed
    // read cannot look like a changed setting.
    EXPECT_FALSE(cameraValuesDiffer("-", "1/125", Field::shutter));
    EXPECT_FALSE(cameraValuesDiffer("1/125", "missing value", Field::shutter));
    EXPECT_FALSE(cameraValuesDiffer(" 1/125 ", "1/125", Field::shutter));
    EXPECT_TRUE(cameraValuesDiffer("1/125", "1/60", Field::shutter));
    // The difference is between accepted texts, not comparison keys.
    EXPECT_TRUE(cameraValuesDiffer("ISO 100", "100", Field::iso));
}

// Blank fields are filled one by one from the previous read; without one they stay as read, an
// empty text included. A zero aperture is no blank, so it is not replaced by the earlier 8, and it
// clears the lens to "-" even though the read named "RF 35mm". The last row reaches the same state
// by another path: the blank aperture is first filled with the old "0.0", and that zero then
// clears the lens.
TEST(CameraSettingValuesTests, MergeFillsBlanksFromThePreviousRead) {
    const auto previous = settings("400", "1/60", "8", "EF 50mm");
    struct Case {
        const char* name;
        CameraSettings read;
        std::optional<CameraSettings> previous;
        CameraSettings merged;
    };
    const std::vector<Case> cases = {
        {"no previous keeps blanks", settings("-", "", "5.6", "-"), std::nullopt,
         settings("-", "", "5.6", "-")},
        {"blank shutter", settings("200", "-", "5.6", "RF 35mm"), previous,
         settings("200", "1/60", "5.6", "RF 35mm")},
        {"blank lens", settings("", " ", "-", ""), previous,
         settings("400", "1/60", "8", "EF 50mm")},
        {"zero aperture read", settings("200", "1/60", "0", "RF 35mm"), previous,
         settings("200", "1/60", "0", "-")},
        {"zero aperture kept", settings("200", "1/60", "-", "RF 35mm"),
         settings("400", "1/60", "0.0", "EF 50mm"), settings("200", "1/60", "0.0", "-")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mergedLiveSettings(c.read, c.previous), c.merged) << c.name;
    }
}

TEST(CameraSettingValuesTests, StoredFormKeepsOnlyAcceptedValues) {
    // Accepted text keeps its wording, so "ISO 200" is trimmed but not reduced to 200. A zero
    // aperture and an unavailable lens are stored as empty text, not as "-".
    EXPECT_EQ(storableCameraSettings(settings(" ISO 200 ", "1/125 sec", "0", "not available")),
              settings("ISO 200", "1/125 sec", "", ""));
    // An accepted lens name is stored exactly as given, outer spaces included, unlike the trimmed
    // ISO above.
    EXPECT_EQ(storableCameraSettings(settings("-", "missing value", "f/5.6", " EF 50mm ")),
              settings("", "", "f/5.6", " EF 50mm "));
    // The low ISO name is rewritten to one spelling, "Lo 1.0". The shutter of 1/100000 and the
    // aperture of 200 are not accepted and become empty.
    EXPECT_EQ(storableCameraSettings(settings("lo 1", "1/100000", "200", "-")),
              settings("Lo 1.0", "", "", ""));
}

// A field is requested when both sides are usable and their comparison keys differ. "ISO 100"
// against a live "100" therefore asks for nothing, although cameraValuesDiffer calls those two
// texts different. The request carries the target's own text, such as "f/5.6", and leaves the
// other fields absent. A live aperture of 0 is never corrected here, as the camera reports no
// aperture that could have drifted.
TEST(CameraSettingValuesTests, CorrectionRequestNamesOnlyDriftedUsableFields) {
    const std::optional<std::string> none;
    struct Case {
        const char* name;
        CameraSettings live;
        CameraSettings target;
        CameraControlRequest request;
    };
    const std::vector<Case> cases = {
        {"all on target",
         settings("100", "1/125", "5.6"),
         settings("ISO 100", "1/125 sec", "f/5.6"),
         {}},
        {"drifted iso and shutter",
         settings("200", "1/60", "5.6"),
         settings("ISO 100", "1/125", "5.6"),
         {.iso = "ISO 100", .shutter = "1/125", .aperture = none}},
        {"blank live iso", settings("-", "1/125", "5.6"), settings("200", "1/125", "5.6"), {}},
        {"rejected live iso",
         settings("missing value", "1/125", "5.6"),
         settings("200", "1/125", "5.6"),
         {}},
        {"blank target", settings("100", "1/125", "5.6"), settings("", "", ""), {}},
        {"manual lens", settings("100", "1/125", "0"), settings("100", "1/125", "5.6"), {}},
        {"zero target aperture", settings("100", "1/125", "8"), settings("100", "1/125", "0"), {}},
        {"aperture drift",
         settings("100", "1/125", "8"),
         settings("100", "1/125", "f/5.6"),
         {.iso = none, .shutter = none, .aperture = "f/5.6"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lockCorrectionRequest(c.live, c.target), c.request) << c.name;
    }
}

}  // namespace
}  // namespace lumora
