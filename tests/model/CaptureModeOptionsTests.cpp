/*
 * Covers the option records for bracket and plate captures, the ordering of exposure offsets, and
 * the wording of capture errors. Option records differ in strictness when read: focus options fill
 * gaps from their defaults, while exposure and plate options reject a record that lacks a required
 * key. Ordering and error texts are plain value tables, where a row gives the input and the exact
 * result.
 */
#include <gtest/gtest.h>

#include "model/CaptureModeOptions.h"
#include "model/CaptureWorkflowError.h"
#include "model/StoredJson.h"

namespace lumora {
namespace {

TEST(CaptureModeOptions, ArrangePutsOneNeutralExposureWhereTheOrderSays) {
    struct Case {
        ExposureBracketOrder order;
        std::vector<int> offsets;
        std::vector<int> expected;
    };
    const std::vector<int> seven{-3, -2, -1, 0, 1, 2, 3};
    // Where neutral goes first or last, zeros are taken out and a single one is put back at that
    // end, so {2, -1, 0, 0, -2} becomes {0, -1, -2, 2}. The negatives keep their given order and
    // are not sorted. An empty list still gains the neutral shot in those two orders, but stays
    // empty for lowNeutralHigh.
    const Case cases[] = {
        {ExposureBracketOrder::neutralLowHigh, seven, {0, -3, -2, -1, 1, 2, 3}},
        {ExposureBracketOrder::lowHighNeutral, seven, {-3, -2, -1, 1, 2, 3, 0}},
        {ExposureBracketOrder::lowNeutralHigh, seven, seven},
        {ExposureBracketOrder::neutralLowHigh, {2, -1, 0, 0, -2}, {0, -1, -2, 2}},
        {ExposureBracketOrder::lowNeutralHigh, {}, {}},
        {ExposureBracketOrder::neutralLowHigh, {}, {0}},
        {ExposureBracketOrder::lowHighNeutral, {}, {0}},
    };
    for (const auto& [order, offsets, expected] : cases) {
        EXPECT_EQ(arrange(order, offsets), expected) << toRawValue(order);
    }
}

TEST(CaptureModeOptions, FocusOptionsTolerateMissingKeys) {
    auto options = decodeStored<FocusBracketOptions>(R"({"shotCount":9})");
    ASSERT_TRUE(options);
    // Starts from the defaults and changes the one key present in the text, so the comparison
    // covers the fields that were left out.
    FocusBracketOptions expected;
    expected.shotCount = 9;
    EXPECT_EQ(*options, expected);

    expected.colorTag = 2;
    expected.namingTemplate = "[IMAGE NAME]_[FOCUS BRKT]";
    expected.openLiveView = false;
    EXPECT_EQ(decodeStored<FocusBracketOptions>(encodeStoredValue(expected)), expected);
}

TEST(CaptureModeOptions, ExposureAndPlateOptionsRequireAllButTheColourTag) {
    // A default record writes its required keys and leaves out the unset colour tag. Looping over
    // what was written means a newly written key is tested as required without touching this test.
    const Json exposure = ExposureBracketOptions{};
    EXPECT_FALSE(exposure.contains("colorTag"));
    EXPECT_EQ(decodeStored<ExposureBracketOptions>(exposure.dump()), ExposureBracketOptions{});
    for (const auto& [key, value] : exposure.items()) {
        Json missing = exposure;
        missing.erase(key);
        EXPECT_FALSE(decodeStored<ExposureBracketOptions>(missing.dump())) << key;
    }
    Json unknownDriver = exposure;
    // A text that matches no known driver rejects the record; it does not fall back to the default
    // driver.
    unknownDriver["driver"] = "aperture";
    EXPECT_FALSE(decodeStored<ExposureBracketOptions>(unknownDriver.dump()));

    PlateCaptureOptions plate;
    // Four required keys, and a fifth once the colour tag is set. The loop below removes the four
    // in turn and leaves out colorTag, whose absence is allowed.
    EXPECT_EQ(Json(plate).size(), 4u);
    plate.colorTag = 3;
    plate.affixPosition = PlateAffixPosition::prefix;
    const Json tagged = plate;
    EXPECT_EQ(tagged.size(), 5u);
    EXPECT_EQ(decodeStored<PlateCaptureOptions>(tagged.dump()), plate);
    for (const char* key :
         {"useAffixNaming", "affixPosition", "affixText", "insertAffixBeforeCounter"}) {
        Json missing = tagged;
        missing.erase(key);
        EXPECT_FALSE(decodeStored<PlateCaptureOptions>(missing.dump())) << key;
    }
}

TEST(CaptureWorkflowError, MessagesJoinTheValueWithoutAnythingAdded) {
    struct Case {
        CaptureWorkflowError error;
        const char* message;
    };
    // The setting name is inserted exactly as passed, so "ISO" and "shutter" keep their own letter
    // case. Errors built without a value have a fixed text.
    const Case cases[] = {
        {CaptureWorkflowError::unavailableSettingValues("ISO"),
         "Could not read available ISO values from Capture One."},
        {CaptureWorkflowError::baseSettingNotFound("shutter"),
         "Current shutter is not in the camera's available value list."},
        {CaptureWorkflowError::failedToSetCameraValue("ISO"),
         "Failed to apply ISO value in Capture One."},
        {CaptureWorkflowError::failedToRestoreCameraValue("ISO"),
         "Bracket finished, but failed to restore original ISO value."},
        {CaptureWorkflowError::invalidExposureShotCount(),
         "Exposure bracket shot count must be an odd number greater than 1."},
        {CaptureWorkflowError::failedToAdjustFocus(),
         "Capture One could not move focus. Check camera/lens focus settings, Live View, and "
         "whether scripted focus adjustment is enabled."},
        {CaptureWorkflowError::cancelled(), "Capture mode cancelled."},
    };
    for (const auto& [error, message] : cases) {
        EXPECT_EQ(error.description(), message);
    }
    // The carried value is part of equality, so the same kind of failure on two settings counts as
    // two different errors.
    EXPECT_NE(CaptureWorkflowError::failedToSetCameraValue("ISO"),
              CaptureWorkflowError::failedToSetCameraValue("shutter"));
}

}  // namespace
}  // namespace lumora
