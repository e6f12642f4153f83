/*
 * Turns the text replies of the camera scripts into CameraSettings and merges two such readings.
 * Replies are split at their separators, and the fields pass through the exposure and lens
 * normalisers, with noCameraValue standing for a field that could not be read. A reply without a
 * usable ISO, shutter or aperture gives no settings at all, so callers can go on to another source
 * and join the results with mergedCameraSettings. The ISO has a merging rule of its own because of
 * low ISO readings.
 */
#include "captureone/camera/CameraSettingsReplies.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "camera/values/ExposureValues.h"
#include "camera/values/LensText.h"
#include "captureone/camera/CameraAttributeNames.h"
#include "captureone/camera/CaptureOneCameraScripts.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/detail/CameraReplyText.h"
#include "text/Text.h"

namespace lumora {

namespace {

// The general clean-up runs first, and a value it finds unusable is returned at once, so the
// field's own normaliser does not see it.
std::string normalizedField(std::string_view value,
                            std::string (*fieldNormaliser)(std::string_view)) {
    const std::string usable = normalizedCameraValue(value);
    return usable == noCameraValue ? usable : fieldNormaliser(usable);
}

// The search resumes where the last piece was cut out. The target must not be empty, since an
// empty one is found at the same place forever.
std::string removingAll(std::string value, std::string_view target) {
    for (std::size_t found = value.find(target); found != std::string::npos;
         found = value.find(target, found)) {
        value.erase(found, target.size());
    }
    return value;
}

// The whole text as a decimal number with a point, whatever the process locale.
std::optional<double> decimalNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars stops at the first character that does not fit, so "100x" is refused by the end
    // test. Text such as "inf" parses in full and is refused by the finite test.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Fields go by position, ISO, shutter, aperture, and further ones are ignored. One readable field
// is enough for a result; the lens stays noCameraValue here.
std::optional<CameraSettings> CameraSettingsReplies::parseCameraSettingsReply(
    std::string_view reply) {
    const auto parts = detail::splitAtSeparator(reply, "||");
    if (parts.size() < 3) {
        return std::nullopt;
    }
    CameraSettings settings{
        .iso = normalizedField(parts[0], normalizedISO),
        .shutter = normalizedField(parts[1], normalizedShutter),
        .aperture = normalizedField(parts[2], normalizedAperture),
        .lens = std::string(noCameraValue),
    };
    if (settings.iso == noCameraValue && settings.shutter == noCameraValue &&
        settings.aperture == noCameraValue) {
        return std::nullopt;
    }
    return settings;
}

// Asks for a fourth field and then lets parseCameraSettingsReply read the first three from the
// same reply. A lens alone gives no result, because that parser refuses a reply without exposure
// values.
std::optional<CameraSettings> CameraSettingsReplies::parseCameraSettingsAndLensReply(
    std::string_view reply) {
    const auto parts = detail::splitAtSeparator(reply, "||");
    if (parts.size() < 4) {
        return std::nullopt;
    }
    auto settings = parseCameraSettingsReply(reply);
    if (!settings) {
        return std::nullopt;
    }
    settings->lens = normalizedLensText(parts[3]);
    return settings;
}

// With both readings present the choice is made field by field, so a primary without a shutter
// speed takes just that from the fallback.
std::optional<CameraSettings> CameraSettingsReplies::mergedCameraSettings(
    const std::optional<CameraSettings>& primary, const std::optional<CameraSettings>& fallback) {
    if (!primary) {
        return fallback;
    }
    if (!fallback) {
        return primary;
    }
    const auto preferred = [](const std::string& first, const std::string& second) {
        return first != noCameraValue ? first : second;
    };
    return CameraSettings{
        .iso = mergedISOReading(primary->iso, fallback->iso),
        .shutter = preferred(primary->shutter, fallback->shutter),
        .aperture = preferred(primary->aperture, fallback->aperture),
        .lens = preferred(primary->lens, fallback->lens),
    };
}

// A low ISO in the primary wins outright. One in the fallback wins if the primary is unread or
// reads 100, so a camera reported as plain 100 by one source can still show the low setting the
// other one saw. Against a primary of 400 the fallback's low reading is ignored, and 400 stays.
std::string CameraSettingsReplies::mergedISOReading(std::string_view primary,
                                                    std::string_view fallback) {
    if (auto low = canonicalLowISO(primary)) {
        return *low;
    }
    if (auto low = canonicalLowISO(fallback);
        low && (primary == noCameraValue || isISO100Reading(primary))) {
        return *low;
    }
    return std::string(primary != noCameraValue ? primary : fallback);
}

// Low readings are ruled out first so that they do not count as 100. "ISO 100" is lower-cased,
// loses "iso" and then its blank, and the remaining "100" is compared as a number, so "100.0"
// counts as well.
bool CameraSettingsReplies::isISO100Reading(std::string_view value) {
    if (canonicalLowISO(value)) {
        return false;
    }
    const std::string usable = normalizedCameraValue(value);
    if (usable == noCameraValue || normalizedISO(usable) == noCameraValue) {
        return false;
    }
    const std::string digits =
        text::trimmedWhiteSpace(removingAll(removingAll(text::lowercased(usable), "iso"), ","));
    const auto number = decimalNumber(digits);
    return number && std::abs(*number - 100) < 0.01;
}

// Works in two passes: the rows are first gathered into name and value pairs, then the pairs are
// matched against the exposure settings by their normalised names. The lens is not read from
// attributes and stays noCameraValue.
std::optional<CameraSettings> CameraSettingsReplies::parseCameraAttributeReply(
    std::string_view reply) {
    // The first row of a name wins; rows are kept in the order Capture One listed them, and
    // the first matching entry decides a field.
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& row : detail::splitAtSeparator(reply, scripts::replies::attributeRow)) {
        const auto parts = detail::splitAtSeparator(row, scripts::replies::attributeValue);
        if (parts.size() < 2) {
            continue;
        }
        const std::string name = text::trimmedWhiteSpace(parts[0]);
        const std::string value = text::trimmedWhiteSpace(parts[1]);
        // Unusable rows are dropped before the duplicate test, so an empty "ISO" row does not keep
        // a later filled one of the same name out.
        if (name.empty() || value.empty() || value == "missing value") {
            continue;
        }
        // Names are compared as written, so "ISO" and "iso" both stay in the list, and their order
        // decides in the second pass.
        const bool seen = std::any_of(entries.begin(), entries.end(),
                                      [&](const auto& entry) { return entry.first == name; });
        if (!seen) {
            entries.emplace_back(name, value);
        }
    }

    std::optional<std::string> iso;
    std::optional<std::string> shutter;
    std::optional<std::string> aperture;
    for (const auto& [name, value] : entries) {
        const std::string key = normalizedAttributeName(name);
        if (!isPlainValueAttributeKey(key)) {
            continue;
        }
        // A field is settled once its optional is set, even if normalising gave noCameraValue; a
        // later matching attribute does not replace it.
        if (!iso && isISOAttributeKey(key)) {
            iso = normalizedField(value, normalizedISO);
        } else if (!shutter && isShutterAttributeKey(key)) {
            shutter = normalizedField(value, normalizedShutter);
        } else if (!aperture && isApertureAttributeKey(key)) {
            aperture = normalizedField(value, normalizedAperture);
        }
    }
    const std::string none(noCameraValue);
    CameraSettings settings{iso.value_or(none), shutter.value_or(none), aperture.value_or(none),
                            none};
    if (settings.iso == none && settings.shutter == none && settings.aperture == none) {
        return std::nullopt;
    }
    return settings;
}

// Both focal lengths are required, the aperture is optional. With lengths formatted as 24 and 70
// and aperture 2.8 the text is "24-70mm f/2.8".
std::optional<std::string> CameraSettingsReplies::lensTextFromFocalRange(
    std::string_view minimumFocal, std::string_view maximumFocal,
    std::string_view maximumAperture) {
    const auto minimum = formattedFocalLength(minimumFocal);
    const auto maximum = formattedFocalLength(maximumFocal);
    if (!minimum || !maximum) {
        return std::nullopt;
    }
    std::string text = *minimum;
    // The formatted texts are compared, so a fixed lens with 50 at both ends becomes "50mm" and
    // not "50-50mm".
    if (*maximum != *minimum) {
        text += "-" + *maximum;
    }
    text += "mm";
    if (const auto aperture = formattedApertureNumber(maximumAperture)) {
        text += " f/" + *aperture;
    }
    // The built text goes through the same normaliser as a lens name read from a reply, so both
    // sources yield the same form, and a text it refuses counts as no lens.
    std::string lens = normalizedLensText(text);
    if (lens == noCameraValue) {
        return std::nullopt;
    }
    return lens;
}

}  // namespace lumora
