/*
 * Reads the active camera's exposure settings and lens from Capture One, and can return them
 * together with the camera's descriptor. Sources are tried from cheap to costly: a document
 * snapshot when polling fast, then scripts, then the attribute list, and last a walk over the
 * interface. Fast polling stops as soon as a reading is usable, while a standard read goes on
 * merging sources until nothing is left to learn. `readDocumentCameraState` asks for camera and
 * settings in one script and turns to `readCameraSettings` for what that reply lacks.
 */
#include "camera/values/CameraDisplayNames.h"
#include "camera/values/ExposureValues.h"
#include "camera/values/LensText.h"
#include "captureone/CaptureOneService.h"
#include "captureone/runner/detail/CameraReplyText.h"
#include "model/TrimmedText.h"
#include "text/Text.h"

namespace lumora {

namespace {

// Fast polling has the shorter limit of each pair except that attribute reads start from 0.48,
// above the 0.45 of a standard settings read.
constexpr double standardSettingsTimeout = 0.45;
constexpr double fastPollingSettingsTimeout = 0.32;
constexpr double fastAttributeTimeout = 0.48;
constexpr double standardAttributeTimeout = 0.6;
constexpr double fastPollingStateTimeout = 0.9;
constexpr double standardStateTimeout = 1.25;

std::optional<std::string> nonBlankDocumentID(const std::optional<std::string>& documentID) {
    return documentID ? trimmedNonEmpty(*documentID) : std::nullopt;
}

bool hasValue(const std::string& value) {
    return value != noCameraValue;
}

// The lens is left out on purpose: fast polling accepts a reading without it, and `isSettled`
// checks it separately.
bool isComplete(const CameraSettings& settings) {
    return hasValue(settings.iso) && hasValue(settings.shutter) && hasValue(settings.aperture);
}

bool hasAnyExposureValue(const std::optional<CameraSettings>& settings) {
    return settings &&
           (hasValue(settings->iso) || hasValue(settings->shutter) || hasValue(settings->aperture));
}

// A lens that reports no aperture to the camera.
bool hasNoAperture(const CameraSettings& settings) {
    return normalizedAperture(normalizedCameraValue(settings.aperture)) == "0";
}

// Nothing more can be learnt about the reading: every value is there, and so is the lens
// unless the lens cannot report one.
bool isSettled(const std::optional<CameraSettings>& settings) {
    return settings && isComplete(*settings) &&
           (hasNoAperture(*settings) || hasValue(settings->lens));
}

}  // namespace

// Returns none when Capture One is not running or no source gave a value. A result may be partial:
// one known exposure value out of three is enough, and the others keep the no-value mark.
std::optional<CameraSettings> CaptureOneService::readCameraSettings(
    const std::optional<std::string>& documentID, CameraSettingsReadMode readMode) {
    const auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return std::nullopt;
    }
    const bool fastPolling = readMode == CameraSettingsReadMode::fastPolling;
    if (const auto document = nonBlankDocumentID(documentID); fastPolling && document) {
        // A snapshot that knows the camera list is final for a fast poll. If it has no usable
        // exposure settings the result is none, and no script is started.
        if (const auto snapshot = fastDocumentSnapshot(*document, *bundleIdentifier);
            snapshot && snapshot->cameraListAvailable) {
            if (snapshot->isUsable() && snapshot->settings &&
                snapshot->settings->hasExposureValues()) {
                return snapshot->settings;
            }
            return std::nullopt;
        }
    }

    // Fast polling judges this reading at once. A standard read keeps it aside and merges it last,
    // after the fuller script and the attribute list.
    const auto readingA = runCameraSettingsScript(
        scripts::cameraSettingsScript(*bundleIdentifier, documentID, false), readMode);
    if (fastPolling) {
        if (readingA && isComplete(*readingA)) {
            if (!isISO100Reading(readingA->iso)) {
                return readingA;
            }
            // Capture One reports a low ISO setting as 100; the attribute list names it.
            const auto attributes =
                iso100AttributeSettings(*bundleIdentifier, documentID, fastAttributeTimeout);
            if (!attributes) {
                return readingA;
            }
            const auto merged = mergedCameraSettings(readingA, attributes);
            // The merged reading is used only if its ISO is recognised as a low one; otherwise the
            // 100 stands as first read.
            return canonicalLowISO(merged->iso) ? merged : readingA;
        }
        // Reached when the script gave nothing or left a value out, so the attribute list gets a
        // chance to fill the gap.
        const auto merged = mergedCameraSettings(
            readingA, cameraAttributeSettings(*bundleIdentifier, documentID, fastAttributeTimeout));
        if (hasAnyExposureValue(merged)) {
            return merged;
        }
        return accessibilityFallbackSettings();
    }

    const auto readingB = runCameraSettingsAndLensScript(
        scripts::cameraSettingsScript(*bundleIdentifier, documentID, true));
    // ISO, shutter and aperture without a lens are not settled, so the read goes on, unless the
    // aperture normalizes to "0" and no lens is expected.
    if (isSettled(readingB)) {
        return readingB;
    }
    const auto merged = mergedCameraSettings(
        mergedCameraSettings(readingB, cameraAttributeSettings(*bundleIdentifier, documentID,
                                                               standardAttributeTimeout)),
        readingA);
    if (isSettled(merged)) {
        return merged;
    }
    auto withLens = merged;
    // The extra lens query is spared for a lens without an aperture. It is still made when nothing
    // has been read so far.
    if (!merged || !hasNoAperture(*merged)) {
        if (const auto lens = lensText(*bundleIdentifier, documentID);
            lens && normalizedLensText(*lens) != noCameraValue) {
            const std::string none(noCameraValue);
            // The lens travels in a settings value whose exposure fields hold the no-value mark,
            // so the merge has only a lens to add.
            withLens = mergedCameraSettings(merged, CameraSettings{none, none, none, *lens});
        }
    }
    // A lens alone does not count as a reading; without any exposure value the interface walk is
    // tried.
    if (hasAnyExposureValue(withLens)) {
        return withLens;
    }
    return accessibilityFallbackSettings();
}

// Returns none on the main thread, so a caller there gets no last resort and has to cope with a
// missing reading. A snapshot without any exposure value also counts as none.
std::optional<CameraSettings> CaptureOneService::accessibilityFallbackSettings() {
    // The walk over Capture One's interface blocks; it never holds up the main thread.
    if (mainRunLoop_ != nullptr && mainRunLoop_->isMainThread()) {
        return std::nullopt;
    }
    const auto snapshot = accessibilityCameraSnapshot();
    if (snapshot && hasAnyExposureValue(snapshot->settings)) {
        return snapshot->settings;
    }
    return std::nullopt;
}

std::optional<CameraSettings> CaptureOneService::runCameraSettingsScript(
    const Script& script, CameraSettingsReadMode readMode) const {
    const auto reply = runAppleScript(script, readMode == CameraSettingsReadMode::standard
                                                  ? standardSettingsTimeout
                                                  : fastPollingSettingsTimeout);
    // A reply that yields no document text ends here as none, which callers treat like any source
    // that gave nothing.
    const auto trimmed = detail::documentReplyText(reply);
    if (!trimmed) {
        return std::nullopt;
    }
    return parseCameraSettingsReply(*trimmed);
}

CaptureOneService::Expected<CaptureOneCameraReading> CaptureOneService::readDocumentCameraState(
    const std::optional<std::string>& documentID, CameraSettingsReadMode readMode) {
    const auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return detail::unavailable("Capture One is not running");
    }
    ensureAutomationAccess(*bundleIdentifier, true);

    const bool fastPolling = readMode == CameraSettingsReadMode::fastPolling;
    if (const auto document = nonBlankDocumentID(documentID); fastPolling && document) {
        if (const auto snapshot = fastDocumentSnapshot(*document, *bundleIdentifier);
            snapshot && snapshot->cameraListAvailable) {
            // Stored before the settings are checked, so the identifier list is refreshed even if
            // this poll ends in an error.
            storeAvailableIdentifiers(snapshot->availableIdentifiers);
            if (snapshot->isUsable() && snapshot->camera && snapshot->settings &&
                snapshot->settings->hasExposureValues()) {
                return CaptureOneCameraReading{*snapshot->camera, *snapshot->settings};
            }
            return detail::unavailable("No camera connected");
        }
    }

    const auto reply =
        runAppleScript(scripts::documentCameraStateScript(*bundleIdentifier, documentID),
                       fastPolling ? fastPollingStateTimeout : standardStateTimeout);
    auto parsed = detail::activeCameraReply(reply);
    if (!parsed) {
        return std::unexpected(parsed.error());
    }
    const auto& parts = parsed->parts;
    std::vector<std::string> identifiers;
    // The sixth field holds the camera list. A shorter reply is still valid and only leaves the
    // list empty.
    if (parts.size() >= 6) {
        identifiers = detail::nonEmptyTrimmedParts(parts[5], scripts::replies::cameraItem);
    }
    // An empty list may just mean the field was absent, so the identifiers stored earlier are
    // kept.
    if (!identifiers.empty()) {
        storeAvailableIdentifiers(identifiers);
    }
    const auto replied = parseCameraSettingsAndLensReply(parsed->settingsReply());

    std::optional<CameraSettings> settings;
    // With all three values present and an aperture of "0" there is no lens to look up, so both
    // modes skip the second read.
    if (replied && isComplete(*replied) && hasNoAperture(*replied)) {
        settings = replied;
    } else if (!fastPolling) {
        // The standard read adds the lens and the attribute list's values.
        settings = mergedCameraSettings(
            replied, readCameraSettings(documentID, CameraSettingsReadMode::standard));
    } else {
        // Any parsed reply is accepted here, even a partial one; another read is made only when
        // the settings could not be parsed at all.
        settings =
            replied ? replied : readCameraSettings(documentID, CameraSettingsReadMode::fastPolling);
    }
    if (!settings) {
        return detail::unavailable("Capture One did not expose live camera settings");
    }
    return CaptureOneCameraReading{
        replyCameraDescriptor(parsed->cameraKey(), parsed->cameraName, identifiers), *settings};
}

// Names the camera from the list first, then from the reply, then from the key, so an empty
// identifier list still leaves two sources for a display name.
CameraDescriptor CaptureOneService::replyCameraDescriptor(
    const std::string& key, const std::string& cameraName,
    const std::vector<std::string>& identifiers) {
    std::string displayName;
    if (auto listed = disambiguatedCameraName(key, identifiers)) {
        displayName = *listed;
    } else if (auto named = trimmedNonEmpty(cameraName)) {
        displayName = *named;
    } else {
        displayName = cameraBaseName(key);
    }
    return CameraDescriptor{
        .identifier = key,
        .hiddenID = key,
        .modelName = cameraBaseName(key),
        .displayName = displayName,
        .batteryText = "",
        .captureOneIdentifier = key,
        .isSelected = true,
    };
}

}  // namespace lumora
