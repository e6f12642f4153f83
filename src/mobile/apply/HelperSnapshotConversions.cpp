/*
 * Turns the values of an edited snapshot into the options the strip works with. Each function is
 * independent, keeps no state and builds a fresh result from its arguments alone. Numbers arrive
 * wider than the options hold, so they are range-checked or clamped before being narrowed. Words
 * that match no raw value are skipped or give way to a fallback, so a caller gets a complete value
 * without an error path.
 */
#include "mobile/apply/HelperSnapshotConversions.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "mobile/records/HelperCaptureModeVocabulary.h"
#include "model/TrimmedText.h"

namespace lumora {

namespace {

// A count as sent, kept within what the options hold.
int helperSnapshotCount(std::int64_t sent) {
    // Clamping in 64 bits comes before the cast, because narrowing first could wrap a large count
    // into an unrelated one. With a 32-bit int, 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(sent, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

SelectFilter helperSelectFilter(const OrvoHelperSelectFilter& filter,
                                SelectFilterScope currentScope) {
    SelectFilter result;
    // Exactly "all" selects that mode; other text, including an empty or differently cased one,
    // falls to any.
    result.mode = filter.mode == "all" ? SelectFilterMode::all : SelectFilterMode::any;
    for (const auto rating : filter.ratings) {
        // Out-of-range ratings are dropped, not clamped: of 0, 5 and 6 the result holds 0 and 5.
        // Clamping would add a rating the sender never chose.
        if (rating >= 0 && rating <= 5) {
            result.ratings.insert(static_cast<int>(rating));
        }
    }
    for (const auto tag : filter.colorTags) {
        if (tag >= 0 && tag <= 7) {
            result.colorTags.insert(static_cast<int>(tag));
        }
    }
    if (filter.ratingComparisons) {
        for (const auto& [rating, text] : *filter.ratingComparisons) {
            const auto comparison = fromRawValue(RatingFilterComparison{}, text);
            // Only ratings 1 to 5 carry a comparison; the bound also keeps the key an int.
            if (comparison && rating >= 1 && rating <= 5) {
                result.ratingComparisons[static_cast<int>(rating)] = *comparison;
            }
        }
    }
    // An absent scope and an unknown one both end as an empty optional here, so a single fallback
    // below serves both.
    const auto scope = filter.scope ? fromRawValue(SelectFilterScope{}, *filter.scope)
                                    : std::optional<SelectFilterScope>();
    result.scope = scope.value_or(currentScope);
    // Runs last, because it has to see the modes, sets, comparisons and scope together.
    result.normalize();
    return result;
}

std::set<LightSettingsField> lightSettingsColumns(const std::vector<std::string>& columns) {
    std::set<LightSettingsField> fields;
    for (const auto& column : columns) {
        if (const auto field = fromRawValue(LightSettingsField{}, column)) {
            fields.insert(*field);
        }
    }
    // An empty result would leave no columns, so it widens to all. One known name among several
    // unknown ones is enough to prevent that, and then only the known one is kept.
    return fields.empty() ? OrvoLightSettingsTable::allColumns() : fields;
}

OrvoLightGroupSettings lightGroupSettings(const OrvoHelperLightGroup& group) {
    OrvoLightGroupSettings row;
    row.id = group.id;
    row.group = group.group;
    row.channel = group.channel.value_or("");
    row.type = group.type;
    row.modifier = group.modifier;
    row.label = group.label;
    row.power = group.power;
    row.meter = group.meter;
    row.distance = group.distance;
    // The trimmed text only decides whether the value is blank; a value that is not blank is
    // copied as sent, with its surrounding spaces.
    row.colorTemperature = trimmedNonEmpty(group.colorTemperature)
                               ? group.colorTemperature
                               : std::string(defaultLightColorTemperature);
    return row;
}

// The click increment is held to 1 to 3, so 0 becomes 1 and 9 becomes 3, while the shot count is
// bounded only by int. The prefix and suffix are not taken from the settings and start empty.
ExposureBracketOptions exposureBracketOptions(const OrvoHelperExposureBracketSettings& settings) {
    return ExposureBracketOptions{
        .shotCount = helperSnapshotCount(settings.shots),
        .incrementClicks = static_cast<int>(std::clamp<std::int64_t>(settings.increment, 1, 3)),
        .driver = exposureBracketDriver(settings.driver),
        .order = exposureBracketOrder(settings.order),
        .useAffixNaming = settings.useNaming,
        .namingTemplate = settings.namingToken,
        .prefix = "",
        .suffix = "",
        .includeExposureIndicator = settings.includeIndicator,
        .insertAffixBeforeCounter = settings.insertBeforeCounter,
        .colorTag = helperColorTag(settings.colorTag),
    };
}

// Two optional flags have opposite defaults: when absent, the double-tap step is off and live view
// opens. Opening in Helicon Focus is fixed to off, whatever was sent.
FocusBracketOptions focusBracketOptions(const OrvoHelperFocusBracketSettings& settings) {
    return FocusBracketOptions{
        .shotCount = helperSnapshotCount(settings.shots),
        .focusStep = static_cast<int>(std::clamp<std::int64_t>(settings.step, 1, 4)),
        .doubleTapStepTwo = settings.doubleTapStepTwo.value_or(false),
        .useAffixNaming = settings.useNaming,
        .namingTemplate = settings.namingToken,
        .prefix = "",
        .suffix = "",
        .useTwoDigitCounter = settings.useTwoDigitCounter,
        .focusCounterValue = helperSnapshotCount(settings.counter),
        .insertAffixBeforeCounter = settings.insertBeforeCounter,
        .colorTag = helperColorTag(settings.colorTag),
        .openInHeliconFocus = false,
        .openLiveView = settings.openLiveView.value_or(true),
        .resetFocusWhenComplete = settings.resetFocusWhenComplete,
    };
}

PlateCaptureOptions plateCaptureOptions(const OrvoHelperPlateSettings& settings) {
    return PlateCaptureOptions{
        .useAffixNaming = settings.useNaming,
        .affixPosition = plateAffixPosition(settings.affixPosition),
        .affixText = settings.token,
        .insertAffixBeforeCounter = settings.insertBeforeCounter,
        .colorTag = helperColorTag(settings.colorTag),
    };
}

}  // namespace lumora
