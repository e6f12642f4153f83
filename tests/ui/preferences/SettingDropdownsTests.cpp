/*
 * Checks the table behind the setting dropdowns without building a widget. settingDropdownRow()
 * turns the settings and one SettingDropdown into what a row shows: title, symbol, value,
 * description, colours and options. chooseSettingOption() goes the other way and turns an option's
 * index into a call of the matching setter. The two have to agree on the order of the options,
 * since the index is all that ties a listed title to the value its setter gets. The tests work on
 * plain OrvoSettings values, so no model is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/preferences/SettingDropdowns.h"

namespace lumora {
namespace {

// Reduces the options to their titles, so a whole list can be compared at once, order included.
std::vector<std::string> dropdownOptionTitles(const SettingDropdownRow& row) {
    std::vector<std::string> titles;
    for (const auto& option : row.options) {
        titles.push_back(option.title);
    }
    return titles;
}

// The one option marked selected; -1 when none or several are.
int dropdownSelectedIndex(const SettingDropdownRow& row) {
    int selected = -1;
    for (std::size_t index = 0; index < row.options.size(); ++index) {
        if (row.options[index].isSelected) {
            // A second mark ends the search: with options 0 and 2 marked the result is -1, not 0
            // or 2, so a list with two marks can't pass for a good one.
            if (selected != -1) {
                return -1;
            }
            selected = static_cast<int>(index);
        }
    }
    return selected;
}

// The expected row of one dropdown under the settings of the test below. selected is an index into
// options, and lines counts just where a description is expected.
struct SettingDropdownCase {
    SettingDropdown dropdown;
    std::string title;
    std::optional<std::string> symbol;
    std::string valueText;
    std::optional<std::string> description;
    int lines;
    std::vector<std::string> options;
    int selected;
};

TEST(SettingDropdownsTest, EachMemberShowsItsCurrentChoiceTextsAndList) {
    // The session mode stays at its default, which the third case expects to be Single Session. In
    // multi mode the camera case would get another description.
    OrvoSettings settings;
    settings.slotLabelStyle = "SHOT";
    settings.cameraSlotMode = CameraSlotMode::manual;
    settings.folderRefreshCadence = FolderRefreshCadence::manual;
    settings.referenceFileScope = ReferenceFileScope::general;
    settings.windowStackingMode = WindowStackingMode::normalWindow;
    settings.dockEdge = DockEdge::left;
    settings.themeColor = ThemeColor::teal;
    const SettingDropdownCase cases[] = {
        {SettingDropdown::setLabel,
         "Set Indicator",
         "tag",
         "Shot",
         "Label slots as Shot 1, Shot 2, Shot 3.",
         2,
         {"Set", "Look", "Shot", "Cam"},
         2},
        {SettingDropdown::cameraSlotAssignment,
         "Camera Slot Assignment",
         "camera.badge.ellipsis",
         "Manual Camera Slot Assignment",
         "Recommended for multi camera workflows. Lumora only changes a set's camera when you "
         "assign it.",
         3,
         {"Auto Camera Slot Assignment", "Manual Camera Slot Assignment"},
         1},
        {SettingDropdown::sessionWorkflowMode,
         "Session Mode",
         "rectangle.stack",
         "Single Session",
         "One Capture One session with its own sets, camera, folders, and references.",
         3,
         {"Single Session", "Vura Zezarud"},
         0},
        {SettingDropdown::folderRefreshCadence,
         "Folder Refresh",
         "hand.tap",
         "Manual",
         "Folder counts update only when Refresh is clicked.",
         2,
         {"Manual", "20 sec", "60 sec"},
         0},
        {SettingDropdown::referenceScope,
         "Reference Files",
         "tray.full",
         "General",
         "One shared reference library appears on every set.",
         2,
         {"By Set", "General"},
         1},
        {SettingDropdown::windowBehavior,
         "Window Behavior",
         "rectangle.on.rectangle",
         "Normal Window",
         "Lumora is an ordinary window of the desktop, without floating above other apps or "
         "reserving screen space.",
         2,
         {"System Tray", "Normal Window", "Reserve Area"},
         1},
        {SettingDropdown::dockPosition,
         "Dock Position",
         "dock.rectangle",
         "Left side",
         "Use an upright fitted sidebar on the left side.",
         2,
         {"Top", "Bottom", "Left side", "Right side"},
         2},
        {SettingDropdown::themeColor,
         "Theme Color",
         std::nullopt,
         "Teal",
         std::nullopt,
         0,
         {"Orange", "Blue", "Green", "Teal", "Pink", "Purple", "Red", "Yellow", "White"},
         3},
    };
    // A new dropdown without a case here fails at once instead of going untested.
    ASSERT_EQ(std::size(cases), allSettingDropdowns().size());
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.title);
        const auto row = settingDropdownRow(expected.dropdown, settings);
        EXPECT_EQ(row.title, expected.title);
        EXPECT_EQ(row.symbol, expected.symbol);
        EXPECT_EQ(row.valueText, expected.valueText);
        EXPECT_EQ(row.description, expected.description);
        // Theme Color has no description, so the 0 in its case isn't compared.
        if (expected.description) {
            EXPECT_EQ(row.descriptionLines, expected.lines);
        }
        EXPECT_EQ(dropdownOptionTitles(row), expected.options);
        EXPECT_EQ(dropdownSelectedIndex(row), expected.selected);
    }
}

// Covers symbols and descriptions of further choices, which the table above can't show because it
// holds one value for each setting.
TEST(SettingDropdownsTest, SymbolsAndDescriptionsFollowTheCurrentChoice) {
    OrvoSettings settings;
    // Captures settings by reference, so each call sees the value set just before it. A missing
    // symbol or description turns into an empty string, which lets both be compared as one pair of
    // plain strings.
    const auto shown = [&](SettingDropdown dropdown) {
        const auto row = settingDropdownRow(dropdown, settings);
        return std::pair(row.symbol.value_or(""), row.description.value_or(""));
    };
    settings.cameraSlotMode = CameraSlotMode::auto_;
    EXPECT_EQ(shown(SettingDropdown::cameraSlotAssignment),
              std::pair(std::string("camera.badge.clock"),
                        std::string("Recommended for single camera workflows. Lumora assigns a "
                                    "detected camera when the current set has none.")));
    settings.folderRefreshCadence = FolderRefreshCadence::sixtySeconds;
    EXPECT_EQ(shown(SettingDropdown::folderRefreshCadence),
              std::pair(std::string("arrow.clockwise"),
                        std::string("Lower background load with a 60 second fallback refresh.")));
    settings.referenceFileScope = ReferenceFileScope::bySet;
    EXPECT_EQ(shown(SettingDropdown::referenceScope),
              std::pair(std::string("rectangle.stack.badge.person.crop"),
                        std::string("Each set keeps its own reference files.")));
    // Comes last because multi mode also changes the camera row, whose own text is checked above
    // under a single session.
    settings.sessionWorkflowMode = SessionWorkflowMode::multi;
    EXPECT_EQ(shown(SettingDropdown::sessionWorkflowMode),
              std::pair(std::string("rectangle.3.group"),
                        std::string("Two Capture One sessions in separate windows, each with its "
                                    "own sets and camera.")));
}

TEST(SettingDropdownsTest, StoredLabelStyleIsReadTrimmedAndUpperCasedElseSet) {
    OrvoSettings settings;
    // The spaces and the line feed around look are cut and the rest becomes LOOK, which matches
    // Look. In the same way cam becomes CAM, while SCENE and the empty text match no option and
    // give Set.
    const std::pair<std::string, std::string> cases[] = {
        {"  look\n", "Look"}, {"cam", "Cam"}, {"SCENE", "Set"}, {"", "Set"}};
    for (const auto& [stored, shown] : cases) {
        SCOPED_TRACE(stored);
        settings.slotLabelStyle = stored;
        const auto row = settingDropdownRow(SettingDropdown::setLabel, settings);
        EXPECT_EQ(row.valueText, shown);
        // The description is built from the same word as the value, so cam gives Label slots as
        // Cam 1, Cam 2, Cam 3.
        EXPECT_EQ(row.description,
                  "Label slots as " + shown + " 1, " + shown + " 2, " + shown + " 3.");
        // The mark follows the same reading, so a text that matches nothing still leaves one
        // option selected.
        EXPECT_EQ(row.options[dropdownSelectedIndex(row)].title, shown);
    }
}

TEST(SettingDropdownsTest, ThemeShowsColoursAndReadsTheCaptureOneAccentAsOrange) {
    OrvoSettings settings;
    // The list has no entry of its own for captureOne, which takes the name, mark and colour of
    // Orange instead.
    settings.themeColor = ThemeColor::captureOne;
    auto row = settingDropdownRow(SettingDropdown::themeColor, settings);
    const auto orange = makeSRGBColor(0.96, 0.55, 0.13);
    EXPECT_EQ(row.valueText, "Orange");
    EXPECT_EQ(dropdownSelectedIndex(row), 0);
    EXPECT_EQ(row.dotColour, orange);
    // The border is the dot's colour at 0.24 opacity, so it changes with the theme.
    EXPECT_EQ(row.border, withOpacity(orange, 0.24));
    // The last option is White, stored as clearShaded; the same colour comes back as the dot once
    // that theme is set below.
    EXPECT_EQ(row.options.back().swatch, makeSRGBColor(0.78, 0.86, 0.92));
    for (const auto& option : row.options) {
        EXPECT_TRUE(option.swatch.has_value()) << option.title;
    }

    settings.themeColor = ThemeColor::clearShaded;
    row = settingDropdownRow(SettingDropdown::themeColor, settings);
    EXPECT_EQ(row.valueText, "White");
    EXPECT_EQ(row.dotColour, makeSRGBColor(0.78, 0.86, 0.92));
    // Only the theme's list shows swatches.
    for (const auto dropdown : allSettingDropdowns()) {
        if (dropdown != SettingDropdown::themeColor) {
            for (const auto& option : settingDropdownRow(dropdown, settings).options) {
                EXPECT_FALSE(option.swatch.has_value()) << option.title;
            }
        }
    }
}

TEST(SettingDropdownsTest, ReferenceScopeHasAFixedDescriptionHeightAndAnAccentBorder) {
    OrvoSettings settings;
    // An accent other than white is needed here, so that a border taken from it can be told from
    // the plain white one of the dock position row.
    settings.themeColor = ThemeColor::blue;
    // The two scopes have descriptions of their own, yet the height has to be the same for both.
    for (const auto scope : {ReferenceFileScope::bySet, ReferenceFileScope::general}) {
        settings.referenceFileScope = scope;
        const auto row = settingDropdownRow(SettingDropdown::referenceScope, settings);
        EXPECT_EQ(row.descriptionHeight, 24);
        EXPECT_EQ(row.border, withOpacity(makeSRGBColor(0.29, 0.62, 1.0), 0.18));
    }
    // A row with neither trait, for contrast: its height is left open, and its border is a faint
    // white in spite of the blue accent.
    const auto plain = settingDropdownRow(SettingDropdown::dockPosition, settings);
    EXPECT_EQ(plain.descriptionHeight, std::nullopt);
    EXPECT_EQ(plain.border, whiteAt(0.09));
}

TEST(SettingDropdownsTest, CameraRowInVuraZezarudDisablesAutoAndExplainsWhy) {
    OrvoSettings settings;
    const std::string autoHelp =
        "Recommended for single camera workflows. Lumora assigns a detected camera when the "
        "current set has none.";
    const std::string manualHelp =
        "Recommended for multi camera workflows. Lumora only changes a set's camera when you "
        "assign it.";
    // The defaults are auto assignment in a single session, so both options are enabled at full
    // opacity. The values in the aggregates below are title, selected, swatch, help text, enabled
    // and opacity, in that order.
    auto row = settingDropdownRow(SettingDropdown::cameraSlotAssignment, settings);
    EXPECT_EQ(row.options[0], (SettingOptionRow{"Auto Camera Slot Assignment", true, std::nullopt,
                                                autoHelp, true, 1}));
    EXPECT_EQ(row.options[1], (SettingOptionRow{"Manual Camera Slot Assignment", false,
                                                std::nullopt, manualHelp, true, 1}));

    settings.sessionWorkflowMode = SessionWorkflowMode::multi;
    // Whatever the stored mode, even one the file kept as auto.
    for (const auto mode : {CameraSlotMode::auto_, CameraSlotMode::manual}) {
        // The mark keeps to the stored mode: with auto stored, option 0 is selected and disabled
        // at the same time. Description and help text come from the session mode and are the same
        // in both rounds.
        settings.cameraSlotMode = mode;
        row = settingDropdownRow(SettingDropdown::cameraSlotAssignment, settings);
        EXPECT_EQ(row.description,
                  "Vura Zezarud uses manual assignment so each camera stays "
                  "linked to its assigned session.");
        EXPECT_EQ(row.options[0],
                  (SettingOptionRow{
                      "Auto Camera Slot Assignment", mode == CameraSlotMode::auto_, std::nullopt,
                      "Automatic assignment is disabled in Vura Zezarud mode.", false, 0.38}));
        EXPECT_TRUE(row.options[1].isEnabled);
        EXPECT_EQ(row.options[1].opacity, 1);
    }
}

// Each option carries its own help, not just the current one, in the order Manual, 20 sec, 60 sec.
// The dock position shows that an option may have none.
TEST(SettingDropdownsTest, FolderRefreshChoicesCarryTheirDescriptionsAsHelp) {
    const auto row = settingDropdownRow(SettingDropdown::folderRefreshCadence, OrvoSettings{});
    EXPECT_EQ(row.options[0].helpText, "Folder counts update only when Refresh is clicked.");
    EXPECT_EQ(row.options[1].helpText, "Quiet fallback refresh every 20 seconds.");
    EXPECT_EQ(row.options[2].helpText, "Lower background load with a 60 second fallback refresh.");
    EXPECT_EQ(settingDropdownRow(SettingDropdown::dockPosition, OrvoSettings{}).options[0].helpText,
              std::nullopt);
}

TEST(SettingDropdownsTest, AChoiceGoesToItsOwnSetterWithTheListedValue) {
    std::vector<std::string> calls;
    // Makes one recorder for each setter. The inner lambda is generic because the setters take
    // different value types, and toRawValue() brings them all to text, as in edge:right. It copies
    // setter, since that argument is gone by the time of the call, but refers to calls, which
    // outlives it.
    const auto record = [&](std::string setter) {
        return [&calls, setter](auto value) {
            calls.push_back(setter + ":" + std::string(toRawValue(value)));
        };
    };
    const SettingSetters setters{
        .setSlotLabelStyle = record("label"),
        .setCameraSlotMode = record("camera"),
        .setSessionWorkflowMode = record("session"),
        .setFolderRefreshCadence = record("refresh"),
        .setReferenceFileScope = record("scope"),
        .setWindowStackingMode = record("window"),
        .setDockEdge = record("edge"),
        .setThemeColor = record("theme"),
    };
    // The indexes follow the option titles pinned above. Dock position 3 is Right side, so its
    // setter gets right; set label 3 is Cam, which is handed over in its stored form CAM.
    const std::tuple<SettingDropdown, std::size_t, std::string> cases[] = {
        {SettingDropdown::setLabel, 3, "label:CAM"},
        {SettingDropdown::cameraSlotAssignment, 0, "camera:auto"},
        {SettingDropdown::sessionWorkflowMode, 1, "session:multi"},
        {SettingDropdown::folderRefreshCadence, 2, "refresh:sixtySeconds"},
        {SettingDropdown::referenceScope, 0, "scope:bySet"},
        {SettingDropdown::windowBehavior, 2, "window:reserveArea"},
        {SettingDropdown::dockPosition, 3, "edge:right"},
        // White is the last offered; the Capture One accent is skipped.
        {SettingDropdown::themeColor, 8, "theme:clearShaded"},
    };
    for (const auto& [dropdown, index, call] : cases) {
        calls.clear();
        chooseSettingOption(dropdown, index, setters);
        // Compares the whole list, so a second call or a call to another setter fails as well.
        EXPECT_EQ(calls, std::vector<std::string>{call});
    }
    calls.clear();
    // The dock position has four options, so index 4 is one past the end and has to be ignored.
    // The next call has a valid index but no setter to go to, and must return quietly too.
    chooseSettingOption(SettingDropdown::dockPosition, 4, setters);
    chooseSettingOption(SettingDropdown::dockPosition, 0, SettingSetters{});
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace lumora
