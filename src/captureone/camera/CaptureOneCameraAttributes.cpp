#include "captureone/camera/CaptureOneCameraAttributes.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "camera/values/ExposureValues.h"
#include "camera/values/LensText.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "captureone/capture/CaptureOneSelectionScripts.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/detail/CameraReplyText.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/TrimmedText.h"
#include "text/Regex.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr double namedLensTimeout = 0.7;
constexpr double lensWalkTimeout = 3.25;
constexpr double propertyValuesTimeout = 2;
constexpr double capturedExposureTimeout = 0.85;

// Trimmed, lower-cased, every run of characters that are neither letters nor digits removed:
// "Lens/Max. aperture value" gives "lensmaxaperturevalue".
std::string attributeKey(std::string_view name) {
    static const text::Regex separators = *text::Regex::compile("[^\\p{L}\\p{N}]+");
    return separators.replacingAll(text::lowercased(text::trimmedWhiteSpace(name)), "");
}

// Counts, ranges, defaults, the lens and the battery name values that are not the current
// exposure.
bool isIgnoredAttributeKey(std::string_view key) {
    static constexpr std::string_view ignoredWords[] = {
        "available", "possible", "supported", "minimum", "maximum", "min",  "max",
        "count",     "counter",  "range",     "list",    "default", "lens", "battery"};
    return std::any_of(
        std::begin(ignoredWords), std::end(ignoredWords),
        [&](std::string_view word) { return key.find(word) != std::string_view::npos; });
}

bool containsAny(std::string_view key, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) {
        return key.find(word) != std::string_view::npos;
    });
}

bool equalsAny(std::string_view key, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), key) != words.end();
}

bool isISOKey(std::string_view key) {
    return key == "iso" || containsAny(key, {"isosensitivity", "isospeed", "isosetting"});
}

bool isShutterKey(std::string_view key) {
    return containsAny(key, {"shutter", "exposuretime"}) ||
           equalsAny(key, {"tv", "tvvalue", "timevalue"});
}

bool isApertureKey(std::string_view key) {
    return containsAny(key, {"aperture", "fnumber", "fstop"}) ||
           equalsAny(key, {"av", "avvalue", "iris"});
}

std::string normalizedAttributeValue(const std::string& value,
                                     std::string (*fieldNormaliser)(std::string_view)) {
    const std::string usable = normalizedCameraValue(value);
    return usable == noCameraValue ? usable : fieldNormaliser(usable);
}

// The lens reply: a named lens when it names one, else one made from the focal range.
std::optional<std::string> lensFromReply(const std::optional<std::string>& reply) {
    const std::string trimmed = text::trimmedWhiteSpace(reply.value_or(""));
    if (trimmed.empty()) {
        return std::nullopt;
    }
    const auto parts = detail::splitAtSeparator(trimmed, "||");
    if (const std::string lens = normalizedLensText(parts[0]); lens != noCameraValue) {
        return lens;
    }
    return CaptureOneCameraAttributes::lensTextFromFocalRange(detail::partOrEmpty(parts, 1),
                                                              detail::partOrEmpty(parts, 2),
                                                              detail::partOrEmpty(parts, 3));
}

std::optional<Date> fileModificationDate(const std::string& path) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) {
        return std::nullopt;
    }
    return std::chrono::file_clock::to_sys(written);
}

}  // namespace

CaptureOneCameraAttributes::CaptureOneCameraAttributes(BridgeContext& context,
                                                       CaptureOneCameras& cameras)
    : context_(context),
      cameras_(cameras),
      iso100AttributeSettingsQueue_(
          context.makeSerialQueue("lumora.captureone.iso100-attributes")) {}

std::optional<CameraSettings> CaptureOneCameraAttributes::cameraAttributeSettings(
    std::string_view bundleIdentifier, const std::optional<std::string>& documentID,
    double timeout) const {
    const auto reply = context_.runAppleScript(
        scripts::cameraAttributesScript(bundleIdentifier, documentID), timeout);
    const auto trimmed = detail::documentReplyText(reply);
    if (!trimmed) {
        return std::nullopt;
    }
    return parseCameraAttributeReply(*trimmed);
}

std::optional<CameraSettings> CaptureOneCameraAttributes::iso100AttributeSettings(
    std::string_view bundleIdentifier, const std::optional<std::string>& documentID,
    double timeout) {
    if (documentID && trimmedNonEmpty(*documentID)) {
        return cameraAttributeSettings(bundleIdentifier, documentID, timeout);
    }
    return iso100AttributeSettingsQueue_->syncResult([&] {
        if (cachedISO100AttributeSettingsAt_ &&
            context_.uptime() - *cachedISO100AttributeSettingsAt_ <
                iso100AttributeSettingsCacheTTL) {
            return cachedISO100AttributeSettings_;
        }
        cachedISO100AttributeSettings_ =
            cameraAttributeSettings(bundleIdentifier, std::nullopt, timeout);
        cachedISO100AttributeSettingsAt_ = context_.uptime();
        return cachedISO100AttributeSettings_;
    });
}

std::optional<CameraSettings> CaptureOneCameraAttributes::parseCameraAttributeReply(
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
        if (name.empty() || value.empty() || value == "missing value") {
            continue;
        }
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
        const std::string key = attributeKey(name);
        if (isIgnoredAttributeKey(key)) {
            continue;
        }
        if (!iso && isISOKey(key)) {
            iso = normalizedAttributeValue(value, normalizedISO);
        } else if (!shutter && isShutterKey(key)) {
            shutter = normalizedAttributeValue(value, normalizedShutter);
        } else if (!aperture && isApertureKey(key)) {
            aperture = normalizedAttributeValue(value, normalizedAperture);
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

std::optional<std::string> CaptureOneCameraAttributes::lensText(
    std::string_view bundleIdentifier, const std::optional<std::string>& documentID) const {
    if (auto lens = lensFromReply(context_.runAppleScript(
            scripts::cameraLensByNameScript(bundleIdentifier, documentID), namedLensTimeout))) {
        return lens;
    }
    auto lens = lensFromReply(context_.runAppleScript(
        scripts::cameraLensByWalkScript(bundleIdentifier, documentID), lensWalkTimeout));
    if (lens && normalizedLensText(*lens) != noCameraValue) {
        return lens;
    }
    return std::nullopt;
}

std::optional<std::string> CaptureOneCameraAttributes::lensTextFromFocalRange(
    std::string_view minimumFocal, std::string_view maximumFocal,
    std::string_view maximumAperture) {
    const auto minimum = formattedFocalLength(minimumFocal);
    const auto maximum = formattedFocalLength(maximumFocal);
    if (!minimum || !maximum) {
        return std::nullopt;
    }
    std::string text = *minimum;
    if (*maximum != *minimum) {
        text += "-" + *maximum;
    }
    text += "mm";
    if (const auto aperture = formattedApertureNumber(maximumAperture)) {
        text += " f/" + *aperture;
    }
    std::string lens = normalizedLensText(text);
    if (lens == noCameraValue) {
        return std::nullopt;
    }
    return lens;
}

std::vector<std::string> CaptureOneCameraAttributes::cameraPropertyValues(
    scripts::CameraValueListProperty property, const std::optional<std::string>& cameraIdentifier,
    const std::optional<std::string>& documentID) {
    return context_.runWithCaptureOne(
        std::vector<std::string>(),
        [&](std::string_view bundleIdentifier) {
            return scripts::cameraPropertyValuesScript(
                bundleIdentifier, documentID, property,
                cameras_.cameraSelection(cameraIdentifier, false, false));
        },
        propertyValuesTimeout,
        [](const std::optional<std::string>& reply) -> std::vector<std::string> {
            const std::string trimmed = text::trimmedWhiteSpace(reply.value_or(""));
            if (trimmed.empty()) {
                return {};
            }
            return splitListReply(trimmed);
        });
}

std::optional<CaptureOneCapturedExposureSnapshot>
CaptureOneCameraAttributes::capturedExposureSnapshot(
    std::string_view path, const std::optional<std::string>& documentID) const {
    const std::string trimmedPath = text::trimmedWhiteSpace(path);
    if (trimmedPath.empty()) {
        return std::nullopt;
    }
    return context_.runWithCaptureOne(
        std::optional<CaptureOneCapturedExposureSnapshot>(),
        [&](std::string_view bundleIdentifier) {
            return scripts::capturedExposureScript(bundleIdentifier, documentID, trimmedPath);
        },
        capturedExposureTimeout,
        [](const std::optional<std::string>& reply)
            -> std::optional<CaptureOneCapturedExposureSnapshot> {
            const auto parts =
                detail::splitAtSeparator(text::trimmedWhiteSpace(reply.value_or("")), "||");
            if (parts.size() < 4) {
                return std::nullopt;
            }
            const std::string filePath = text::trimmedWhiteSpace(parts[0]);
            if (filePath.empty()) {
                return std::nullopt;
            }
            CameraSettings settings{parts[1], parts[2], parts[3], ""};
            if (!settings.hasExposureValues()) {
                return std::nullopt;
            }
            const std::string standardized = standardizedPath(filePath);
            return CaptureOneCapturedExposureSnapshot{
                .filePath = standardized,
                .settings = std::move(settings),
                .capturedAt = fileModificationDate(standardized),
            };
        });
}

}  // namespace lumora
