/*
 * Checks the function that turns the device list, the Device Control switch, the theme and a
 * folder access callback into plain data for the row and its cards. No widget is involved, so
 * texts, colours and order are compared directly. The switch affects the access shown, but not the
 * level saved for a device.
 */
#include <gtest/gtest.h>

#include "ui/preferences/MobileHelperRowModel.h"

namespace lumora {
namespace {

// Derives the name and token from the id, so "A" gives "Studio A" and "token-A", and devices with
// different ids differ in all three.
HelperDeviceAuthorization rowModelDevice(std::string id, std::string platform, bool canControl) {
    // The id is copied and not moved, because the name and the token are still built from it
    // further down.
    return {.deviceID = id,
            .deviceName = "Studio " + id,
            .platform = std::move(platform),
            .authorizationToken = "token-" + id,
            .canControl = canControl};
}

TEST(MobileHelperRowModelTest, CardsShowEachDevicesEffectiveAccess) {
    const auto accent = accentColor(ThemeColor::green);
    const auto grey = whiteAt(0.42);
    // canControl, Device Control -> access text, icon colour, picker on Control.
    const std::tuple<bool, bool, std::string, SrgbColor, bool> cases[] = {
        {true, true, "Control", accent, true},
        {true, false, "View Only (Control paused)", grey, true},
        {false, true, "View Only", grey, false},
        {false, false, "View Only", grey, false},
    };
    for (const auto& [canControl, deviceControl, accessText, colour, showsControl] : cases) {
        // The last two cases share the text "View Only"; the suffix tells them apart when one
        // fails.
        SCOPED_TRACE(accessText + (deviceControl ? " on" : " off"));
        // The folder access callback is left empty although there is a device in the list, so the
        // function has to cope without one.
        const auto row = mobileHelperRowModel({rowModelDevice("A", "iPhone", canControl)},
                                              deviceControl, ThemeColor::green, {});
        ASSERT_EQ(row.cards.size(), 1u);
        EXPECT_EQ(row.cards[0].accessText, accessText);
        EXPECT_EQ(row.cards[0].iconColour, colour);
        // The picker follows canControl alone. In the second case the access reads as paused and
        // the icon is grey, yet the picker stays on Control.
        EXPECT_EQ(row.cards[0].pickerShowsControl, showsControl);
    }
}

TEST(MobileHelperRowModelTest, DeviceControlSetsTheStateLineAndTheBorderStrength) {
    const auto on = mobileHelperRowModel({}, true, ThemeColor::pink, {});
    EXPECT_EQ(on.stateLine, "Choose View Only or Control for each approved device.");
    // The border is the theme's accent at 0.22 while control is on and at 0.10 while it is paused.
    EXPECT_EQ(on.border, withOpacity(accentColor(ThemeColor::pink), 0.22));
    EXPECT_TRUE(on.cards.empty());
    const auto off = mobileHelperRowModel({}, false, ThemeColor::pink, {});
    EXPECT_EQ(off.stateLine,
              "All devices are View Only while control is paused. Saved access levels are kept.");
    EXPECT_EQ(off.border, withOpacity(accentColor(ThemeColor::pink), 0.10));
}

TEST(MobileHelperRowModelTest, OnlyExactlyIPadShowsTheTabletSymbol) {
    // The match is exact and minds upper and lower case: "ipad", "iPad Pro" and an empty platform
    // all fall back to the phone symbol.
    const std::pair<std::string, std::string> cases[] = {{"iPad", "ipad"},
                                                         {"ipad", "iphone"},
                                                         {"iPad Pro", "iphone"},
                                                         {"", "iphone"},
                                                         {"iPhone", "iphone"}};
    for (const auto& [platform, symbol] : cases) {
        const auto row = mobileHelperRowModel({rowModelDevice("A", platform, false)}, true,
                                              ThemeColor::orange, {});
        EXPECT_EQ(row.cards[0].platformSymbol, symbol) << platform;
    }
}

TEST(MobileHelperRowModelTest, CardsKeepTheListsOrderAndAskForEachGrantOnce) {
    std::vector<std::string> asked;
    const auto row = mobileHelperRowModel(
        {rowModelDevice("B", "iPad", true), rowModelDevice("A", "iPhone", false),
         rowModelDevice("C", "iPhone", true)},
        true, ThemeColor::orange, [&](const HelperDeviceAuthorization& device) {
            // Recording each call shows both the order of the questions and that no device is
            // asked about twice.
            asked.push_back(device.deviceID);
            return device.deviceID != "A";
        });
    EXPECT_EQ(asked, (std::vector<std::string>{"B", "A", "C"}));
    ASSERT_EQ(row.cards.size(), 3u);
    EXPECT_EQ(row.cards[0].device.deviceID, "B");
    EXPECT_TRUE(row.cards[0].hasFolderAccess);
    EXPECT_FALSE(row.cards[1].hasFolderAccess);
    // Compares the whole device, so the card must also carry its token and platform unchanged.
    EXPECT_EQ(row.cards[2].device, rowModelDevice("C", "iPhone", true));
}

}  // namespace
}  // namespace lumora
