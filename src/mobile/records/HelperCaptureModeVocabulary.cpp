/*
 * Translates capture-mode options to wire texts and back through pairs of functions. Reading never
 * fails: an unknown text gives a default, or no tag for colours. How strict the match is differs
 * by option, since colours and drivers ignore letter case while orders and affix positions must
 * match exactly.
 */
#include "mobile/records/HelperCaptureModeVocabulary.h"

#include <array>

#include "model/SelectFilter.h"
#include "text/Text.h"

namespace lumora {

namespace {

// Holds every order the reader can recognise; one missing here would be written but read back as
// the default.
constexpr std::array<ExposureBracketOrder, 3> helperVocabularyOrders{
    ExposureBracketOrder::lowNeutralHigh, ExposureBracketOrder::neutralLowHigh,
    ExposureBracketOrder::lowHighNeutral};

// The position plus one is the tag number, so the sequence must stay: "green" at index 3 gives 4.
constexpr std::array<std::string_view, 7> helperVocabularyColorNames{
    "red", "orange", "yellow", "green", "blue", "pink", "purple"};

}  // namespace

std::string helperColorTagName(std::optional<int> colorTag) {
    // Checked first so that colorTagName is only asked for 1 to 7.
    if (!colorTag || *colorTag < 1 || *colorTag > 7) {
        return "None";
    }
    return colorTagName(*colorTag);
}

std::optional<int> helperColorTag(std::string_view named) {
    const auto name = text::lowercased(text::trimmedWhiteSpace(named));
    for (std::size_t index = 0; index < helperVocabularyColorNames.size(); ++index) {
        if (name == helperVocabularyColorNames[index]) {
            return static_cast<int>(index) + 1;
        }
    }
    return std::nullopt;
}

std::string_view helperExposureDriverText(ExposureBracketDriver driver) {
    return driver == ExposureBracketDriver::shutter ? "Shutter" : "ISO";
}

ExposureBracketDriver exposureBracketDriver(std::string_view helperText) {
    const auto wanted = text::lowercased(helperText);
    for (auto driver : {ExposureBracketDriver::iso, ExposureBracketDriver::shutter}) {
        // Both spellings are lower-cased as well as the input, so "SHUTTER" matches either.
        if (wanted == text::lowercased(toRawValue(driver)) ||
            wanted == text::lowercased(helperExposureDriverText(driver))) {
            return driver;
        }
    }
    return ExposureBracketDriver::iso;
}

std::string_view helperExposureOrderText(ExposureBracketOrder order) {
    switch (order) {
        case ExposureBracketOrder::lowNeutralHigh:
            return "- > = > +";
        case ExposureBracketOrder::neutralLowHigh:
            return "= > - > +";
        case ExposureBracketOrder::lowHighNeutral:
            return "- > + > =";
    }
    // Reached only by a value outside the enumerators; it gives the same order the reader falls
    // back to.
    return "- > = > +";
}

ExposureBracketOrder exposureBracketOrder(std::string_view helperText) {
    for (auto order : helperVocabularyOrders) {
        if (helperText == helperExposureOrderText(order) || helperText == toRawValue(order)) {
            return order;
        }
    }
    return ExposureBracketOrder::lowNeutralHigh;
}

std::string_view helperPlateAffixPositionText(PlateAffixPosition position) {
    return position == PlateAffixPosition::suffix ? "suffix" : "prefix";
}

PlateAffixPosition plateAffixPosition(std::string_view helperText) {
    // The fallback here is suffix, whereas the writer above falls back to "prefix".
    return helperText == "prefix" ? PlateAffixPosition::prefix : PlateAffixPosition::suffix;
}

}  // namespace lumora
