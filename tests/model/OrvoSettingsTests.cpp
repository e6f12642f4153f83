/*
 * Checks the defaults of the application settings, how stored JSON is read and written, and how
 * set display numbers are repaired. Most decoding tests go through one helper that serializes a
 * JSON value and reads it back as stored text. Missing keys take defaults and certain older texts
 * are translated, while an unknown text or a wrong type fails the whole record. The closing test
 * works on the settings in memory, without any JSON.
 */
#include <gtest/gtest.h>

#include "model/OrvoSettings.h"
#include "model/StoredJson.h"

namespace lumora {
namespace {

// Gives an empty optional when decoding fails, so callers test for presence before they look at
// fields.
std::optional<OrvoSettings> decoded(const Json& json) {
    return decodeStored<OrvoSettings>(json.dump());
}

TEST(OrvoSettings, DefaultsAreTheDocumentedOnes) {
    const OrvoSettings settings;
    EXPECT_EQ(settings.selectedSetSlot, 1);
    EXPECT_EQ(settings.nextSetStorageSlot, 3);
    EXPECT_EQ(settings.visibleSetSlotCount, 1);
    EXPECT_EQ(settings.visibleCameraSlotCount, 1);
    EXPECT_EQ(settings.slotLabelStyle, "SET");
    EXPECT_EQ(settings.selectedUtilityPanel, UtilityPanel::captureMode);
    EXPECT_EQ(settings.selectedSessionPanel, SessionPanel::folders);
    EXPECT_EQ(settings.windowStackingMode, WindowStackingMode::reserveArea);
    EXPECT_EQ(settings.folderRefreshCadence, FolderRefreshCadence::twentySeconds);
    EXPECT_TRUE(settings.allowMobileHelperChanges);
    EXPECT_TRUE(settings.moodboardWatchesCaptureOneAlbum);
    EXPECT_EQ(settings.lastExposureBracketOptions.shotCount, 7);
    EXPECT_EQ(settings.lastFocusBracketOptions.shotCount, 6);

    // An empty object decodes to exactly these defaults, which ties the values above to the
    // handling of missing keys.
    EXPECT_EQ(decoded(Json::object()), settings);
}

TEST(OrvoSettings, WindowBehaviourFollowsTheOlderFlagWhenMissing) {
    struct Case {
        Json json;
        std::optional<WindowStackingMode> expected;
    };
    // A stored mode wins over the older flag, as the menuBar case shows. Without a mode, a flag of
    // false or null gives a normal window, and with neither key the default reserveArea applies.
    // The two texts ending in OtherApps are older names that read as a normal window, while an
    // unknown text or a number fails.
    const Case cases[] = {
        {{{"keepAboveOtherWindows", false}}, WindowStackingMode::normalWindow},
        {{{"keepAboveOtherWindows", nullptr}}, WindowStackingMode::normalWindow},
        {{{"windowStackingMode", "behindOtherApps"}}, WindowStackingMode::normalWindow},
        {{{"windowStackingMode", "aboveOtherApps"}}, WindowStackingMode::normalWindow},
        {{{"windowStackingMode", "menuBar"}, {"keepAboveOtherWindows", true}},
         WindowStackingMode::menuBar},
        {{{"dockEdge", "left"}}, WindowStackingMode::reserveArea},
        {{{"windowStackingMode", "floating"}}, std::nullopt},
        {{{"windowStackingMode", 1}}, std::nullopt},
    };
    for (const auto& [json, expected] : cases) {
        const auto settings = decoded(json);
        // Presence is asserted first, since the expected value is dereferenced below and is empty
        // for the failing cases.
        ASSERT_EQ(settings.has_value(), expected.has_value()) << json;
        if (settings) {
            EXPECT_EQ(settings->windowStackingMode, *expected) << json;
        }
    }
}

TEST(OrvoSettings, UnknownWindowBehaviourNamesTheStoredText) {
    try {
        // Converts directly instead of using the helper, whose empty optional would hide the error
        // text.
        Json({{"windowStackingMode", "floating"}}).get<OrvoSettings>();
        FAIL() << "decoding should fail";
    } catch (const DecodeError& error) {
        EXPECT_STREQ(error.what(), "Unknown window behavior: floating");
    }
    // The enum's own lookup does not know the older name, so the translation has to happen where
    // the settings are decoded.
    EXPECT_FALSE(fromRawValue(WindowStackingMode{}, "behindOtherApps"));
}

TEST(OrvoSettings, OlderTextsReadInTodaysTerms) {
    // A stored true for the older flag reads as false, and is written back that way. The other
    // three texts map to current values and are written under current names.
    auto settings = decoded({{"keepAboveOtherWindows", true},
                             {"themeColor", "captureOne"},
                             {"selectedSessionPanel", "callSheet"},
                             {"watchConnectionMode", "standalone"}});
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->keepAboveOtherWindows);
    EXPECT_EQ(settings->themeColor, ThemeColor::orange);
    EXPECT_EQ(settings->selectedSessionPanel, SessionPanel::references);
    EXPECT_EQ(settings->watchConnectionMode, WatchConnectionMode::pairedIPhone);
    EXPECT_EQ(Json(*settings).at("keepAboveOtherWindows"), false);
    EXPECT_EQ(Json(*settings).at("watchConnectionMode"), "pairedIPhone");
}

TEST(OrvoSettings, UnknownTextsAndWrongTypesFailTheRecord) {
    // Names are matched with their case: "CaptureOne" fails here, although "captureOne" is
    // accepted as an older theme color. Numbers are not read from text, so "1" is refused as a
    // slot.
    const Json failing[] = {
        {{"selectedUtilityPanel", "notes"}},
        {{"themeColor", "CaptureOne"}},
        {{"dockEdge", "middle"}},
        {{"cameraSlotMode", "Auto"}},
        {{"watchConnectionMode", 3}},
        {{"selectedSetSlot", "1"}},
        {{"lockedSetSlots", {"a"}}},
        {{"lastExposureBracketOptions", Json::object()}},
        {{"lastPlateCaptureOptions", {{"useAffixNaming", true}}}},
    };
    for (const auto& json : failing) {
        EXPECT_FALSE(decoded(json)) << json;
    }
    // An empty object is accepted for the focus bracket, while the same value for the exposure
    // bracket is among the failures above.
    EXPECT_TRUE(decoded({{"lastFocusBracketOptions", Json::object()}}));
}

TEST(OrvoSettings, SingleAlbumFillsAnEmptyAlbumList) {
    // The single id is copied into the list when no list is stored, and stays in its own field
    // too. A stored list with entries is left as it is.
    auto single = decoded({{"moodboardCaptureOneAlbumID", "doc::album"}});
    ASSERT_TRUE(single);
    EXPECT_EQ(single->moodboardCaptureOneAlbumIDs, std::vector<std::string>{"doc::album"});
    EXPECT_EQ(single->moodboardCaptureOneAlbumID, "doc::album");

    auto both = decoded({{"moodboardCaptureOneAlbumID", "doc::album"},
                         {"moodboardCaptureOneAlbumIDs", {"a", "b"}}});
    ASSERT_TRUE(both);
    EXPECT_EQ(both->moodboardCaptureOneAlbumIDs, (std::vector<std::string>{"a", "b"}));
}

TEST(OrvoSettings, EveryFieldIsWrittenExceptAnAbsentAlbumID) {
    OrvoSettings settings;
    const Json json = settings;
    EXPECT_EQ(json.size(), 30u);
    EXPECT_FALSE(json.contains("moodboardCaptureOneAlbumID"));
    // The album id is the one optional key, so setting it raises the size from 30 to 31.
    settings.moodboardCaptureOneAlbumID = "x";
    EXPECT_EQ(Json(settings).size(), 31u);
}

TEST(OrvoSettings, StoredFormRoundTrips) {
    // Fields are moved away from their defaults, because a field that was not stored would
    // otherwise decode to the default and go unnoticed.
    OrvoSettings settings;
    settings.selectedSetSlot = 4;
    settings.sessionSetSlots = {{1, {1, 3, 4}}, {2, {2}}};
    settings.setDisplayNumbersBySession = {{1, {{1, 1}, {3, 2}, {4, 3}}}, {2, {{2, 1}}}};
    settings.selectedSetSlotBySession = {{1, 3}, {2, 2}};
    settings.nextSetStorageSlot = 5;
    settings.slotLabelStyle = "LOOK";
    settings.cameraSlotMode = CameraSlotMode::manual;
    settings.sessionWorkflowMode = SessionWorkflowMode::multi;
    settings.lockedSetSlots = {3, 1};
    settings.autoPilotEnabled = true;
    settings.dockEdge = DockEdge::right;
    settings.windowStackingMode = WindowStackingMode::menuBar;
    settings.themeColor = ThemeColor::clearShaded;
    settings.referenceFileScope = ReferenceFileScope::general;
    settings.folderRefreshCadence = FolderRefreshCadence::manual;
    settings.allowMobileHelperChanges = false;
    settings.appLanguage = AppLanguage::japanese;
    settings.moodboardCaptureOneAlbumIDs = {"d::a"};
    settings.lastExposureBracketOptions.driver = ExposureBracketDriver::shutter;
    settings.lastFocusBracketOptions.colorTag = 4;
    settings.lastPlateCaptureOptions.affixText = "PLATE";

    const auto bytes = encodeStoredValue(settings);
    EXPECT_EQ(decodeStored<OrvoSettings>(bytes), settings);
    // Slot numbers become text keys of a JSON object. The four spaces before "1" also fix the
    // indentation at two spaces a level.
    EXPECT_NE(bytes.find("\"sessionSetSlots\": {\n    \"1\": ["), std::string::npos);
}

TEST(OrvoSettings, NormalizingKeepsUniquePositiveNumbersAndDropsUnlistedWorkspaces) {
    OrvoSettings settings;
    settings.sessionSetSlots = {{1, {1, 3, 4}}};
    // Slot 1 keeps number 1. Slot 3 repeats it and gets 2, and slot 4 has 0, which is not
    // positive, and gets 3. Entry 2 is dropped because the session slots do not list it.
    settings.setDisplayNumbersBySession = {{1, {{1, 1}, {3, 1}, {4, 0}}}, {2, {{2, 1}}}};
    settings.normalizeSetDisplayNumbers();
    EXPECT_EQ(settings.setDisplayNumbersBySession,
              (SlotMap<SlotMap<int>>{{1, {{1, 1}, {3, 2}, {4, 3}}}}));

    settings.sessionSetSlots = {{1, {5, 6, 7}}, {2, {2}}};
    // Valid numbers stay even when they leave gaps: slot 5 keeps 2 and slot 7 keeps 9. Slot 6 has
    // -1 and gets 1, the lowest number not in use. Entry 2 is listed but has no numbers, so one is
    // created.
    settings.setDisplayNumbersBySession = {{1, {{5, 2}, {6, -1}, {7, 9}}}};
    settings.normalizeSetDisplayNumbers();
    EXPECT_EQ(settings.setDisplayNumbersBySession,
              (SlotMap<SlotMap<int>>{{1, {{5, 2}, {6, 1}, {7, 9}}}, {2, {{2, 1}}}}));
}

}  // namespace
}  // namespace lumora
