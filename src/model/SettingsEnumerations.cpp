/*
 * Gives the settings enumerations their display titles, their slot labels and, for two of them,
 * hand-written JSON coding. Those two, WatchConnectionMode and WindowStackingMode, need it because
 * their decoders accept texts that fromRawValue rejects. Encoding goes through toRawValue, so a
 * record read from such a text is written back with a current one. Display titles are separate
 * from the stored texts and can change without affecting saved files.
 */
#include "model/SettingsEnumerations.h"

#include "model/StoredJson.h"
#include "text/Text.h"

namespace lumora {

std::string_view title(ThemeColor theme) {
    switch (theme) {
        case ThemeColor::orange:
        case ThemeColor::captureOne:
            return "Orange";
        case ThemeColor::blue:
            return "Blue";
        case ThemeColor::green:
            return "Green";
        case ThemeColor::teal:
            return "Teal";
        case ThemeColor::pink:
            return "Pink";
        case ThemeColor::purple:
            return "Purple";
        case ThemeColor::red:
            return "Red";
        case ThemeColor::yellow:
            return "Yellow";
        case ThemeColor::clearShaded:
            return "White";
    }
    // Reached only by a value outside the enumeration, for example one cast from an integer; the
    // other titles below end with a fallback for the same reason.
    return "Orange";
}

std::string_view title(AppLanguage language) {
    switch (language) {
        case AppLanguage::system:
            return "System Default";
        case AppLanguage::english:
            return "English";
        case AppLanguage::spanish:
            return "Spanish";
        case AppLanguage::french:
            return "French";
        case AppLanguage::german:
            return "German";
        case AppLanguage::italian:
            return "Italian";
        case AppLanguage::portuguese:
            return "Portuguese";
        case AppLanguage::japanese:
            return "Japanese";
    }
    return "System Default";
}

// The raw text doubles as the visible word, so changing a style's stored text would change the
// labels too. The number is not padded.
std::string slotLabel(SetSlotLabelStyle style, int displayNumber) {
    return std::string(toRawValue(style)) + "-" + std::to_string(displayNumber);
}

SetSlotLabelStyle setSlotLabelStyleFromSettings(std::string_view storedText) {
    // The raw texts are upper-case, so " look " has to become "LOOK" before the lookup can find
    // it. A text such as "LOOK-3" matches no style and yields set.
    const auto normalized = text::uppercased(text::trimmedWhiteSpace(storedText));
    return fromRawValue(SetSlotLabelStyle{}, normalized).value_or(SetSlotLabelStyle::set);
}

// A stored moodboard, shotList or callSheet panel therefore opens as references.
SessionPanel selectableSessionPanel(SessionPanel panel) {
    return panel == SessionPanel::folders ? SessionPanel::folders : SessionPanel::references;
}

bool isVertical(DockEdge edge) {
    return edge == DockEdge::left || edge == DockEdge::right;
}

// The unnamed parameter only selects the overload; its value is ignored. The list is built on
// first use and returned by reference.
const std::vector<std::pair<WatchConnectionMode, std::string_view>>& allCases(WatchConnectionMode) {
    static const std::vector<std::pair<WatchConnectionMode, std::string_view>> cases{
        {WatchConnectionMode::pairedIPhone, "pairedIPhone"}};
    return cases;
}

std::string_view toRawValue(WatchConnectionMode) {
    // With a single enumerator the value need not be examined. A second one would need changes
    // here, in allCases, in fromRawValue and in the decoder.
    return "pairedIPhone";
}

// Stricter than the decoder below: an unknown text gives no value here, while from_json reads it
// as pairedIPhone.
std::optional<WatchConnectionMode> fromRawValue(WatchConnectionMode, std::string_view raw) {
    if (raw == "pairedIPhone") {
        return WatchConnectionMode::pairedIPhone;
    }
    return std::nullopt;
}

void to_json(Json& json, const WatchConnectionMode& mode) {
    json = std::string(toRawValue(mode));
}

void from_json(const Json& json, WatchConnectionMode& mode) {
    if (!json.is_string()) {
        throw DecodeError("WatchConnectionMode is not text");
    }
    // Only the type of the JSON value is checked; its text is deliberately not looked at.
    mode = WatchConnectionMode::pairedIPhone;
}

// The one table for this enumeration: toRawValue and fromRawValue both search it, so a new mode
// needs its raw text added here.
const std::vector<std::pair<WindowStackingMode, std::string_view>>& allCases(WindowStackingMode) {
    static const std::vector<std::pair<WindowStackingMode, std::string_view>> cases{
        {WindowStackingMode::menuBar, "menuBar"},
        {WindowStackingMode::normalWindow, "normalWindow"},
        {WindowStackingMode::reserveArea, "reserveArea"}};
    return cases;
}

std::string_view toRawValue(WindowStackingMode mode) {
    for (const auto& [candidate, raw] : allCases(WindowStackingMode{})) {
        if (candidate == mode) {
            // The view points at a string literal, so it stays valid after the call.
            return raw;
        }
    }
    // A mode missing from the table yields an empty text, which the decoder would then reject.
    return {};
}

std::optional<WindowStackingMode> fromRawValue(WindowStackingMode, std::string_view raw) {
    for (const auto& [candidate, text] : allCases(WindowStackingMode{})) {
        if (text == raw) {
            return candidate;
        }
    }
    return std::nullopt;
}

void to_json(Json& json, const WindowStackingMode& mode) {
    json = std::string(toRawValue(mode));
}

void from_json(const Json& json, WindowStackingMode& mode) {
    if (!json.is_string()) {
        throw DecodeError("WindowStackingMode is not text");
    }
    // Refers to the text inside the JSON value without copying it, which relies on the type check
    // above.
    const auto& stored = json.get_ref<const std::string&>();
    // Window behaviours of earlier versions: both now open as an ordinary window.
    if (stored == "aboveOtherApps" || stored == "behindOtherApps") {
        // Must come before the lookup, since fromRawValue does not know these texts and the decode
        // would fail.
        mode = WindowStackingMode::normalWindow;
        return;
    }
    auto parsed = fromRawValue(WindowStackingMode{}, stored);
    if (!parsed) {
        throw DecodeError("Unknown window behavior: " + stored);
    }
    // Reached only with a recognised text; on either failure above, mode keeps its earlier value.
    mode = *parsed;
}

std::string_view menuTitle(DockEdge edge) {
    switch (edge) {
        case DockEdge::top:
            return "Top";
        case DockEdge::bottom:
            return "Bottom";
        case DockEdge::left:
            return "Left side";
        case DockEdge::right:
            return "Right side";
    }
    return "Top";
}

std::string_view menuTitle(WindowStackingMode mode) {
    switch (mode) {
        case WindowStackingMode::menuBar:
            // The title differs from the raw text "menuBar", so titles cannot be used to look a
            // mode up.
            return "System Tray";
        case WindowStackingMode::normalWindow:
            return "Normal Window";
        case WindowStackingMode::reserveArea:
            return "Reserve Area";
    }
    return "Reserve Area";
}

}  // namespace lumora
