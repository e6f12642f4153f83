/*
 * Pins the texts under which settings enumerations are stored and shown, and the rules for reading
 * them back. fromRawValue and decodeStored want the exact text, while
 * setSlotLabelStyleFromSettings first tidies what it gets. The value handed to fromRawValue and
 * allCases, such as ThemeColor{}, only picks the enumeration.
 */
#include <gtest/gtest.h>

#include "model/NotificationNames.h"
#include "model/SetNotesMeasurements.h"
#include "model/SettingsEnumerations.h"
#include "model/StoredJson.h"

namespace lumora {
namespace {

TEST(SettingsEnumerations, BuildingFromTextIsExactAndCaseSensitive) {
    EXPECT_FALSE(fromRawValue(ThemeColor{}, "CaptureOne"));
    EXPECT_EQ(fromRawValue(ThemeColor{}, "captureOne"), ThemeColor::captureOne);
    EXPECT_EQ(title(ThemeColor::captureOne), "Orange");
    EXPECT_EQ(title(ThemeColor::clearShaded), "White");
    EXPECT_EQ(title(AppLanguage::system), "System Default");
    // The raw text may differ from the enumerator's name: look is stored as LOOK, so the
    // lower-case form finds nothing.
    EXPECT_EQ(fromRawValue(SetSlotLabelStyle{}, "LOOK"), SetSlotLabelStyle::look);
    EXPECT_FALSE(fromRawValue(SetSlotLabelStyle{}, "look"));
    // The input is JSON, hence the inner quotes. A text that names no case gives no value, not a
    // default.
    EXPECT_FALSE(decodeStored<UtilityPanel>("\"notes\""));
    EXPECT_EQ(decodeStored<SessionPanel>("\"shotList\""), SessionPanel::shotList);
}

TEST(SettingsEnumerations, CasesAreListedInDeclarationOrder) {
    std::vector<std::string_view> themes;
    for (const auto& [theme, raw] : allCases(ThemeColor{})) {
        themes.push_back(raw);
    }
    // Compared as a list, so inserting, moving or renaming a case fails here.
    EXPECT_EQ(themes,
              (std::vector<std::string_view>{"orange", "blue", "green", "teal", "pink", "purple",
                                             "red", "yellow", "captureOne", "clearShaded"}));
    EXPECT_EQ(allCases(WindowStackingMode{}).front().first, WindowStackingMode::menuBar);
    EXPECT_EQ(allCases(DockEdge{}).back().first, DockEdge::right);
}

TEST(SettingsEnumerations, SettingsLabelTextIsTrimmedAndUpperCased) {
    struct Case {
        const char* stored;
        SetSlotLabelStyle expected;
    };
    for (const auto& [stored, expected] :
         {Case{"  look \n", SetSlotLabelStyle::look}, Case{"Look", SetSlotLabelStyle::look},
          Case{"SCENE", SetSlotLabelStyle::set}, Case{"", SetSlotLabelStyle::set},
          Case{"cam", SetSlotLabelStyle::cam}}) {
        // "  look \n" becomes LOOK before it is matched. An empty text still gives a style, set,
        // where the strict lookup has no value to return.
        EXPECT_EQ(setSlotLabelStyleFromSettings(stored), expected) << stored;
    }
    EXPECT_EQ(slotLabel(SetSlotLabelStyle::cam, 12), "CAM-12");
    EXPECT_EQ(slotLabel(SetSlotLabelStyle::look, 3), "LOOK-3");
}

TEST(SettingsEnumerations, WatchConnectionAcceptsAnyTextButNothingElse) {
    EXPECT_EQ(decodeStored<WatchConnectionMode>("\"anything\""), WatchConnectionMode::pairedIPhone);
    // Leniency covers the content of a text, not its JSON type, and fromRawValue stays strict even
    // here.
    EXPECT_FALSE(decodeStored<WatchConnectionMode>("2"));
    EXPECT_FALSE(fromRawValue(WatchConnectionMode{}, "anything"));
    EXPECT_EQ(encodeStoredValue(WatchConnectionMode::pairedIPhone), "\"pairedIPhone\"");
}

TEST(SettingsEnumerations, SidebarEdgesAreVertical) {
    EXPECT_FALSE(isVertical(DockEdge::top));
    EXPECT_FALSE(isVertical(DockEdge::bottom));
    EXPECT_TRUE(isVertical(DockEdge::left));
    EXPECT_TRUE(isVertical(DockEdge::right));
}

TEST(SetNotesMeasurements, BothKeysAreRequired) {
    EXPECT_FALSE(decodeStored<SetNotesMeasurements>(R"({"cameraHeight":"1.6 m"})"));
    auto empty =
        decodeStored<SetNotesMeasurements>(R"({"cameraHeight":"","distanceToSubject":""})");
    // Keys that are present but empty count as given, so the result equals a default record.
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, SetNotesMeasurements{});
    const SetNotesMeasurements measured{"1.6 m", "4 m"};
    EXPECT_EQ(decodeStored<SetNotesMeasurements>(encodeStoredValue(measured)), measured);
}

}  // namespace
}  // namespace lumora
