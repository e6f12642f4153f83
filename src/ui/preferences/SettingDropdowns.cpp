/*
 * Describes the setting dropdowns as data and turns that data plus the current settings into what
 * a row shows. Each dropdown has a typed spec with its texts, a reader for the current value, the
 * setter to call and its options in list order. visitSettingDropdownSpec picks the spec, which
 * lets both public operations work without knowing the value type: settingDropdownRow builds the
 * row and then applies exceptions for particular dropdowns, and chooseSettingOption turns an
 * option's index back into a value for the setter. The same option order serves both, so an index
 * taken from a row fits the spec.
 */
#include "ui/preferences/SettingDropdowns.h"

#include <string_view>

namespace lumora {

namespace {

// One choice of a dropdown. The texts are views that do not own their characters, and the specs
// are static, so they have to point at storage that lasts as long as the program, such as
// literals.
template <typename Value>
struct SettingDropdownOptionSpec {
    Value value;
    std::string_view text;
    // The row's symbol while this is the current choice.
    std::string_view symbol;
    // Under the closed row while this is the current choice; empty: none.
    std::string_view description;
    // The choice's tooltip in the list; empty: none.
    std::string_view helpText;
};

// The full description of one dropdown over its value type. `current` is a plain function pointer,
// so the lambdas given for it cannot capture anything and read just the settings passed in.
// `setter` names a member of SettingSetters rather than holding a function; the actual function is
// looked up in the object handed to chooseSettingOption.
template <typename Value>
struct SettingDropdownSpec {
    std::string_view title;
    int descriptionLines = 2;
    Value (*current)(const OrvoSettings&);
    std::function<void(Value)> SettingSetters::*setter;
    std::vector<SettingDropdownOptionSpec<Value>> options;
};

// This and the next four texts serve both as the description under the closed row and as the
// option's tooltip, so they are named once and used twice.
constexpr std::string_view settingDropdownAutoAssignmentText =
    "Recommended for single camera workflows. Lumora assigns a detected camera when the current "
    "set has none.";
constexpr std::string_view settingDropdownManualAssignmentText =
    "Recommended for multi camera workflows. Lumora only changes a set's camera when you assign "
    "it.";
constexpr std::string_view settingDropdownManualRefreshText =
    "Folder counts update only when Refresh is clicked.";
constexpr std::string_view settingDropdownTwentySecondsText =
    "Quiet fallback refresh every 20 seconds.";
constexpr std::string_view settingDropdownSixtySecondsText =
    "Lower background load with a 60 second fallback refresh.";

const SettingDropdownSpec<SetSlotLabelStyle>& setLabelSpec() {
    using enum SetSlotLabelStyle;
    static const SettingDropdownSpec<SetSlotLabelStyle> spec{
        "Set Indicator",
        2,
        [](const OrvoSettings& settings) {
            // The stored label style is converted to the enum first, so that it can be compared
            // with the option values.
            return setSlotLabelStyleFromSettings(settings.slotLabelStyle);
        },
        &SettingSetters::setSlotLabelStyle,
        {{set, "Set", "tag", "Label slots as Set 1, Set 2, Set 3.", {}},
         {look, "Look", "tag", "Label slots as Look 1, Look 2, Look 3.", {}},
         {shot, "Shot", "tag", "Label slots as Shot 1, Shot 2, Shot 3.", {}},
         {cam, "Cam", "tag", "Label slots as Cam 1, Cam 2, Cam 3.", {}}}};
    return spec;
}

const SettingDropdownSpec<CameraSlotMode>& cameraSlotAssignmentSpec() {
    // Automatic has to stay the first option: settingDropdownRow disables options.front() when two
    // sessions are in use.
    static const SettingDropdownSpec<CameraSlotMode> spec{
        "Camera Slot Assignment",
        3,
        [](const OrvoSettings& settings) { return settings.cameraSlotMode; },
        &SettingSetters::setCameraSlotMode,
        {{CameraSlotMode::auto_, "Auto Camera Slot Assignment", "camera.badge.clock",
          settingDropdownAutoAssignmentText, settingDropdownAutoAssignmentText},
         {CameraSlotMode::manual, "Manual Camera Slot Assignment", "camera.badge.ellipsis",
          settingDropdownManualAssignmentText, settingDropdownManualAssignmentText}}};
    return spec;
}

const SettingDropdownSpec<SessionWorkflowMode>& sessionWorkflowModeSpec() {
    static const SettingDropdownSpec<SessionWorkflowMode> spec{
        "Session Mode",
        3,
        [](const OrvoSettings& settings) { return settings.sessionWorkflowMode; },
        &SettingSetters::setSessionWorkflowMode,
        {{SessionWorkflowMode::single,
          "Single Session",
          "rectangle.stack",
          "One Capture One session with its own sets, camera, folders, and references.",
          {}},
         {SessionWorkflowMode::multi,
          "Vura Zezarud",
          "rectangle.3.group",
          "Two Capture One sessions in separate windows, each with its own sets and camera.",
          {}}}};
    return spec;
}

const SettingDropdownSpec<FolderRefreshCadence>& folderRefreshCadenceSpec() {
    using enum FolderRefreshCadence;
    static const SettingDropdownSpec<FolderRefreshCadence> spec{
        "Folder Refresh",
        2,
        [](const OrvoSettings& settings) { return settings.folderRefreshCadence; },
        &SettingSetters::setFolderRefreshCadence,
        {{manual, "Manual", "hand.tap", settingDropdownManualRefreshText,
          settingDropdownManualRefreshText},
         {twentySeconds, "20 sec", "arrow.clockwise", settingDropdownTwentySecondsText,
          settingDropdownTwentySecondsText},
         {sixtySeconds, "60 sec", "arrow.clockwise", settingDropdownSixtySecondsText,
          settingDropdownSixtySecondsText}}};
    return spec;
}

const SettingDropdownSpec<ReferenceFileScope>& referenceScopeSpec() {
    static const SettingDropdownSpec<ReferenceFileScope> spec{
        "Reference Files",
        2,
        [](const OrvoSettings& settings) { return settings.referenceFileScope; },
        &SettingSetters::setReferenceFileScope,
        {{ReferenceFileScope::bySet,
          "By Set",
          "rectangle.stack.badge.person.crop",
          "Each set keeps its own reference files.",
          {}},
         {ReferenceFileScope::general,
          "General",
          "tray.full",
          "One shared reference library appears on every set.",
          {}}}};
    return spec;
}

const SettingDropdownSpec<WindowStackingMode>& windowBehaviorSpec() {
    using enum WindowStackingMode;
    // The option texts keep a view of what menuTitle returns, so those characters have to outlive
    // this static spec. The same holds for the titles in the dock position and theme specs.
    static const SettingDropdownSpec<WindowStackingMode> spec{
        "Window Behavior",
        2,
        [](const OrvoSettings& settings) { return settings.windowStackingMode; },
        &SettingSetters::setWindowStackingMode,
        {{menuBar,
          menuTitle(menuBar),
          "rectangle.on.rectangle",
          "Hide the Lumora window and keep the helper in the system tray and mobile connections "
          "running.",
          {}},
         {normalWindow,
          menuTitle(normalWindow),
          "rectangle.on.rectangle",
          "Lumora is an ordinary window of the desktop, without floating above other apps or "
          "reserving screen space.",
          {}},
         {reserveArea,
          menuTitle(reserveArea),
          "rectangle.on.rectangle",
          "Lumora stays visible and moves other app windows out of its strip: the desktop keeps "
          "its band free, as for a panel. No permission is needed.",
          {}}}};
    return spec;
}

const SettingDropdownSpec<DockEdge>& dockPositionSpec() {
    using enum DockEdge;
    static const SettingDropdownSpec<DockEdge> spec{
        "Dock Position",
        2,
        [](const OrvoSettings& settings) { return settings.dockEdge; },
        &SettingSetters::setDockEdge,
        {{top, menuTitle(top), "dock.rectangle", "Dock across the top of the screen.", {}},
         {bottom, menuTitle(bottom), "dock.rectangle", "Dock across the bottom of the screen.", {}},
         {left,
          menuTitle(left),
          "dock.rectangle",
          "Use an upright fitted sidebar on the left side.",
          {}},
         {right,
          menuTitle(right),
          "dock.rectangle",
          "Use an upright fitted sidebar on the right side.",
          {}}}};
    return spec;
}

const SettingDropdownSpec<ThemeColor>& themeColorSpec() {
    using enum ThemeColor;
    // The Capture One accent is not offered: a stored one reads as Orange.
    static const SettingDropdownSpec<ThemeColor> spec{
        "Theme Color",
        0,
        [](const OrvoSettings& settings) {
            // With captureOne stored, no option would match and the list would show no selection.
            // Mapped to orange, the row reads Orange, that option is marked, and the dot and
            // border take the orange accent.
            return settings.themeColor == captureOne ? orange : settings.themeColor;
        },
        &SettingSetters::setThemeColor,
        {{orange, title(orange), {}, {}, {}},
         {blue, title(blue), {}, {}, {}},
         {green, title(green), {}, {}, {}},
         {teal, title(teal), {}, {}, {}},
         {pink, title(pink), {}, {}, {}},
         {purple, title(purple), {}, {}, {}},
         {red, title(red), {}, {}, {}},
         {yellow, title(yellow), {}, {}, {}},
         {clearShaded, title(clearShaded), {}, {}, {}}}};
    return spec;
}

// Runs `visit` with the dropdown's spec.
template <typename Visit>
decltype(auto) visitSettingDropdownSpec(SettingDropdown dropdown, Visit&& visit) {
    // The specs differ in type, so `visit` is instantiated for each one and has to return the same
    // type from them all. themeColor leaves the switch for the final return, which gives the
    // function a result on every path; a new dropdown without its own case would end up there and
    // show the theme's options.
    switch (dropdown) {
        case SettingDropdown::setLabel:
            return visit(setLabelSpec());
        case SettingDropdown::cameraSlotAssignment:
            return visit(cameraSlotAssignmentSpec());
        case SettingDropdown::sessionWorkflowMode:
            return visit(sessionWorkflowModeSpec());
        case SettingDropdown::folderRefreshCadence:
            return visit(folderRefreshCadenceSpec());
        case SettingDropdown::referenceScope:
            return visit(referenceScopeSpec());
        case SettingDropdown::windowBehavior:
            return visit(windowBehaviorSpec());
        case SettingDropdown::dockPosition:
            return visit(dockPositionSpec());
        case SettingDropdown::themeColor:
            break;
    }
    return visit(themeColorSpec());
}

// Turns the specs' "empty means none" into a missing value, which the view tests to decide whether
// to create an icon or a description label.
std::optional<std::string> settingDropdownText(std::string_view text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

// The family's row: the current choice's symbol, name and description, white borders.
template <typename Value>
SettingDropdownRow settingDropdownFamilyRow(const SettingDropdownSpec<Value>& spec,
                                            const OrvoSettings& settings) {
    const Value current = spec.current(settings);
    // Starts on the first option, so a stored value that matches none still gives the row a name
    // and symbol. In that case no option below is marked as selected, because the marks compare
    // values and do not follow this pointer.
    const auto* shown = &spec.options.front();
    for (const auto& option : spec.options) {
        if (option.value == current) {
            shown = &option;
        }
    }
    SettingDropdownRow row{
        .title = std::string(spec.title),
        .symbol = settingDropdownText(shown->symbol),
        .valueText = std::string(shown->text),
        .description = settingDropdownText(shown->description),
        .descriptionLines = spec.descriptionLines,
    };
    for (const auto& option : spec.options) {
        row.options.push_back({.title = std::string(option.text),
                               .isSelected = option.value == current,
                               .helpText = settingDropdownText(option.helpText)});
    }
    return row;
}

}  // namespace

const std::vector<SettingDropdown>& allSettingDropdowns() {
    using enum SettingDropdown;
    // Names the same eight dropdowns that visitSettingDropdownSpec tells apart; a new one needs an
    // entry here as well as a case there.
    static const std::vector<SettingDropdown> dropdowns{
        setLabel,       cameraSlotAssignment, sessionWorkflowMode, folderRefreshCadence,
        referenceScope, windowBehavior,       dockPosition,        themeColor};
    return dropdowns;
}

// Builds the common row from the spec first, then overrides single fields for the dropdowns that
// depend on more than their own value. The overrides change the returned copy, so the shared specs
// stay as they are.
SettingDropdownRow settingDropdownRow(SettingDropdown dropdown, const OrvoSettings& settings) {
    auto row = visitSettingDropdownSpec(
        dropdown, [&](const auto& spec) { return settingDropdownFamilyRow(spec, settings); });
    const bool dualSession = settings.sessionWorkflowMode == SessionWorkflowMode::multi;
    switch (dropdown) {
        case SettingDropdown::cameraSlotAssignment:
            // Vura Zezarud keeps each camera on its own session: only manual assignment.
            if (dualSession) {
                // Replaces the description of whichever mode is stored, since the reason given
                // here applies to both.
                row.description =
                    "Vura Zezarud uses manual assignment so each camera stays linked to its "
                    "assigned session.";
                auto& automatic = row.options.front();
                automatic.isEnabled = false;
                automatic.opacity = 0.38;
                automatic.helpText = "Automatic assignment is disabled in Vura Zezarud mode.";
            }
            break;
        case SettingDropdown::referenceScope:
            // The view fixes the description label to this height when it is built, so the row
            // keeps its size when the scope changes between texts of different length.
            row.descriptionHeight = 24;
            // The border depends on the theme and not on the scope, so a new theme alone makes
            // this row differ from the one shown, and the view's refresh repaints it.
            row.border = withOpacity(accentColor(settings.themeColor), 0.18);
            break;
        case SettingDropdown::themeColor: {
            const auto current = themeColorSpec().current(settings);
            row.dotColour = accentColor(current);
            row.border = withOpacity(accentColor(current), 0.24);
            const auto& options = themeColorSpec().options;
            // The row's options were added by walking this same vector, so equal indexes mean the
            // same colour choice.
            for (std::size_t index = 0; index < options.size(); ++index) {
                row.options[index].swatch = accentColor(options[index].value);
            }
            break;
        }
        default:
            break;
    }
    return row;
}

// Finds the typed value behind an option's position and passes it to the matching setter. With the
// nine theme colours, index 1 sets blue and index 9 does nothing. Whether an option is enabled is
// not looked at here; the view expresses that by disabling the option's row.
void chooseSettingOption(SettingDropdown dropdown, std::size_t index,
                         const SettingSetters& setters) {
    visitSettingDropdownSpec(dropdown, [&](const auto& spec) {
        const auto& setter = setters.*(spec.setter);
        // An empty std::function throws when called, so a setter left unset in SettingSetters
        // makes the choice a no-op instead.
        if (index < spec.options.size() && setter) {
            setter(spec.options[index].value);
        }
    });
}

}  // namespace lumora
