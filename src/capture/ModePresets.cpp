/*
 * Converts the capture options of the three modes to storable presets and back. Each from() copies
 * live options into a preset and writes its enums as text; each options() goes the other way,
 * filling absent fields with defaults and mapping unknown text to a fixed choice. Affix naming
 * gets the most care: older presets may lack a switch or a template, so both are worked out from
 * the prefix and suffix. Templates and plate affixes are normalised in both directions, so a
 * stored text that was never normalised is still cleaned when it is applied.
 */
#include "capture/ModePresets.h"

#include "capture/CaptureModeNaming.h"
#include "text/Regex.h"
#include "text/Text.h"

namespace lumora {

namespace {

// Text of white space only counts as blank, so a stray space in a prefix does not turn naming on.
bool isBlank(std::string_view text) {
    return text::trimmedWhiteSpace(text).empty();
}

// Stands in for a missing naming switch: on as soon as the template, prefix or suffix has visible
// text. The token switches do not count here.
bool derivedNamingSwitch(const std::optional<std::string>& namingTemplate, std::string_view prefix,
                         std::string_view suffix) {
    return (namingTemplate && !isBlank(*namingTemplate)) || !isBlank(prefix) || !isBlank(suffix);
}

// The stored template, or one built from the prefix, the suffix and the token the switch adds
// (older presets kept no template).
std::string appliedTemplate(const std::optional<std::string>& namingTemplate,
                            std::string_view prefix, std::string_view suffix, bool addToken,
                            std::string_view token) {
    // A template with visible text wins outright; prefix, suffix and token are then ignored, so
    // nothing is added twice.
    if (namingTemplate && !isBlank(*namingTemplate)) {
        return normalizeNamingTemplate(*namingTemplate);
    }
    // Joins the parts that are not blank with "_" and puts the token last. Prefix "A", suffix " B
    // " and token "[COUNTER]" give "A_B_[COUNTER]"; a blank prefix gives "B_[COUNTER]", with no
    // leading "_". With nothing to join the result is empty.
    std::string built;
    for (const auto part : {prefix, suffix}) {
        if (auto trimmed = text::trimmedWhiteSpace(part); !trimmed.empty()) {
            built += (built.empty() ? "" : "_") + trimmed;
        }
    }
    if (addToken) {
        built += (built.empty() ? "" : "_") + std::string(token);
    }
    return built;
}

}  // namespace

// The pattern takes the brackets along when they are there, so "[plate]" becomes "[PLATE]" and not
// "[[PLATE]]". The word boundaries leave "plates" alone, and also "plate_1", since "_" counts as a
// word character. An existing "[PLATE]" is replaced by itself, so saving and applying again adds
// nothing.
std::string normalizedPlateAffix(std::string_view affixText) {
    const std::string normalized = normalizeNamingTemplate(affixText);
    const auto plateWord = text::Regex::compile(R"((?i)\[plate\]|\bplate\b)");
    // The replacement is itself a template, so the token is escaped to be inserted literally. If
    // the pattern does not compile, the normalised text is returned without the replacement.
    return plateWord ? plateWord->replacingAll(normalized, text::escapedTemplate("[PLATE]"))
                     : normalized;
}

// Fills every optional field except perhaps colorTag, which is copied as it is, so a preset saved
// here does not need the fallbacks in options().
ExposureBracketPreset ExposureBracketPreset::from(std::string id, std::string name,
                                                  const ExposureBracketOptions& options) {
    return {
        .id = std::move(id),
        .name = std::move(name),
        .shotCount = options.shotCount,
        .incrementClicks = options.incrementClicks,
        .driverRawValue = options.driver == ExposureBracketDriver::shutter ? "shutter" : "iso",
        .orderRawValue = std::string(toRawValue(options.order)),
        .useAffixNaming = options.useAffixNaming,
        .namingTemplate = normalizeNamingTemplate(options.namingTemplate),
        .prefix = options.prefix,
        .suffix = options.suffix,
        .includeExposureIndicator = options.includeExposureIndicator,
        .insertAffixBeforeCounter = options.insertAffixBeforeCounter,
        .colorTag = options.colorTag,
    };
}

ExposureBracketOptions ExposureBracketPreset::options() const {
    ExposureBracketOptions options;
    options.shotCount = shotCount;
    options.incrementClicks = incrementClicks;
    // Any text but "shutter" selects iso, matching from(), which writes "iso" for every driver but
    // shutter.
    options.driver =
        driverRawValue == "shutter" ? ExposureBracketDriver::shutter : ExposureBracketDriver::iso;
    // A missing order and an unknown one both end as lowNeutralHigh.
    options.order = ExposureBracketOrder::lowNeutralHigh;
    if (orderRawValue) {
        options.order = fromRawValue(ExposureBracketOrder{}, *orderRawValue)
                            .value_or(ExposureBracketOrder::lowNeutralHigh);
    }
    // Set before the template is built, because appliedTemplate below reads it to decide on the
    // indicator token.
    options.includeExposureIndicator = includeExposureIndicator.value_or(false);
    // A stored switch wins, even a stored false beside a filled template; only a missing one is
    // derived.
    options.useAffixNaming =
        useAffixNaming.value_or(derivedNamingSwitch(namingTemplate, prefix, suffix));
    options.namingTemplate = appliedTemplate(namingTemplate, prefix, suffix,
                                             options.includeExposureIndicator, "[EV INDICATOR]");
    options.prefix = prefix;
    options.suffix = suffix;
    options.insertAffixBeforeCounter = insertAffixBeforeCounter.value_or(true);
    options.colorTag = colorTag;
    return options;
}

// A counter value below 2 is stored as 1, and options() applies the same floor on the way back, so
// a 0 or negative number in the file cannot reach the options.
FocusBracketPreset FocusBracketPreset::from(std::string id, std::string name,
                                            const FocusBracketOptions& options) {
    return {
        .id = std::move(id),
        .name = std::move(name),
        .shotCount = options.shotCount,
        .focusStep = options.focusStep,
        .doubleTapStepTwo = options.doubleTapStepTwo,
        .useAffixNaming = options.useAffixNaming,
        .namingTemplate = normalizeNamingTemplate(options.namingTemplate),
        .prefix = options.prefix,
        .suffix = options.suffix,
        .useTwoDigitCounter = options.useTwoDigitCounter,
        .focusCounterValue = options.focusCounterValue >= 2 ? options.focusCounterValue : 1,
        .insertAffixBeforeCounter = options.insertAffixBeforeCounter,
        .colorTag = options.colorTag,
        .openInHeliconFocus = false,
        .openLiveView = options.openLiveView,
        .resetFocusWhenComplete = options.resetFocusWhenComplete,
    };
}

FocusBracketOptions FocusBracketPreset::options() const {
    FocusBracketOptions options;
    options.shotCount = shotCount;
    options.focusStep = focusStep;
    options.doubleTapStepTwo = doubleTapStepTwo.value_or(false);
    // Needed before the template is built: it decides whether "[COUNTER]" is appended to a
    // template made from prefix and suffix.
    options.useTwoDigitCounter = useTwoDigitCounter.value_or(false);
    options.useAffixNaming =
        useAffixNaming.value_or(derivedNamingSwitch(namingTemplate, prefix, suffix));
    options.namingTemplate =
        appliedTemplate(namingTemplate, prefix, suffix, options.useTwoDigitCounter, "[COUNTER]");
    options.prefix = prefix;
    options.suffix = suffix;
    const int storedCounter = focusCounterValue.value_or(1);
    options.focusCounterValue = storedCounter >= 2 ? storedCounter : 1;
    options.insertAffixBeforeCounter = insertAffixBeforeCounter.value_or(true);
    options.colorTag = colorTag;
    options.openInHeliconFocus = false;
    // Absent live view and focus reset switches count as on, unlike the double tap and two digit
    // switches above, which count as off.
    options.openLiveView = openLiveView.value_or(true);
    options.resetFocusWhenComplete = resetFocusWhenComplete.value_or(true);
    return options;
}

PlateProtocolPreset PlateProtocolPreset::from(std::string id, std::string name,
                                              const PlateCaptureOptions& options) {
    return {
        .id = std::move(id),
        .name = std::move(name),
        .useAffixNaming = options.useAffixNaming,
        .affixPositionRawValue =
            options.affixPosition == PlateAffixPosition::suffix ? "suffix" : "prefix",
        .affixText = normalizedPlateAffix(options.affixText),
        .insertAffixBeforeCounter = options.insertAffixBeforeCounter,
        .colorTag = options.colorTag,
    };
}

// There is no template here, so a missing switch is derived from the affix text alone: on when it
// is not blank.
PlateCaptureOptions PlateProtocolPreset::options() const {
    PlateCaptureOptions options;
    options.useAffixNaming = useAffixNaming.value_or(!isBlank(affixText));
    // Unknown position text falls to suffix, while from() writes "prefix" for anything but suffix.
    // Both agree on the two known texts.
    options.affixPosition =
        affixPositionRawValue == "prefix" ? PlateAffixPosition::prefix : PlateAffixPosition::suffix;
    options.affixText = normalizedPlateAffix(affixText);
    options.insertAffixBeforeCounter = insertAffixBeforeCounter.value_or(true);
    options.colorTag = colorTag;
    return options;
}

}  // namespace lumora
