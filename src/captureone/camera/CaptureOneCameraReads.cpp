/*
 * Reads the live exposure values, the lens and the active camera by asking one source after
 * another until a reading is good enough: the document snapshot, the settings scripts, the
 * attribute list, the lens lookup and last the Accessibility panel. Fast polling accepts less and
 * asks fewer sources than the standard read. readDocumentCameraState adds the camera to the
 * settings and turns to readCameraSettings when its own reply falls short. In the merges the first
 * argument wins and the later one fills gaps, low ISO settings aside, so the order of the calls
 * decides which value is kept.
 */
#include "captureone/camera/CaptureOneCameraReads.h"

#include "camera/values/CameraDisplayNames.h"
#include "camera/values/ExposureValues.h"
#include "camera/values/LensText.h"
#include "captureone/camera/CameraSettingsReplies.h"
#include "captureone/camera/CaptureOneCameraAttributes.h"
#include "captureone/camera/CaptureOneCameraPanel.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "captureone/documents/CaptureOneFastDocuments.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/CaptureOneAutomation.h"
#include "captureone/runner/CaptureOneServiceError.h"
#include "captureone/runner/detail/CameraReplyText.h"
#include "model/TrimmedText.h"
#include "text/Text.h"

namespace lumora {

namespace {

// The limits add up, since the scripts run one after another. A fast read may be allowed 0.32 +
// 0.48 = 0.8 before the panel is tried, a standard one 0.45 + 0.48 + 0.6 = 1.53 before the lens
// lookup.
constexpr double standardSettingsTimeout = 0.45;
constexpr double fastPollingSettingsTimeout = 0.32;
constexpr double fastAttributeTimeout = 0.48;
constexpr double standardAttributeTimeout = 0.6;
constexpr double fastPollingStateTimeout = 0.9;
constexpr double standardStateTimeout = 1.25;
constexpr double cameraSettingsAndLensTimeout = 0.48;

// A blank identifier counts as no document, so it does not reach the snapshot lookup.
std::optional<std::string> nonBlankDocumentID(const std::optional<std::string>& documentID) {
    return documentID ? trimmedNonEmpty(*documentID) : std::nullopt;
}

bool hasValue(const std::string& value) {
    return value != noCameraValue;
}

bool isComplete(const CameraSettings& settings) {
    return hasValue(settings.iso) && hasValue(settings.shutter) && hasValue(settings.aperture);
}

bool hasAnyExposureValue(const std::optional<CameraSettings>& settings) {
    return settings &&
           (hasValue(settings->iso) || hasValue(settings->shutter) || hasValue(settings->aperture));
}

// A lens that reports no aperture to the camera.
bool hasNoAperture(const CameraSettings& settings) {
    // An aperture of 0 is a value, not a gap, so such a reading can still be complete.
    return normalizedAperture(normalizedCameraValue(settings.aperture)) == "0";
}

// Nothing more can be learnt about the reading: every value is there, and so is the lens
// unless the lens cannot report one.
bool isSettled(const std::optional<CameraSettings>& settings) {
    // ISO 200, 1/125 and aperture 0 without a lens is settled; the same with aperture 5.6 is not,
    // and the lens is still looked for.
    return settings && isComplete(*settings) &&
           (hasNoAperture(*settings) || hasValue(settings->lens));
}

}  // namespace

std::optional<CameraSettings> CaptureOneCameraReads::readCameraSettings(
    const std::optional<std::string>& documentID, CameraSettingsReadMode readMode) {
    const auto bundleIdentifier = context_.captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return std::nullopt;
    }
    const bool fastPolling = readMode == CameraSettingsReadMode::fastPolling;
    if (const auto document = nonBlankDocumentID(documentID); fastPolling && document) {
        if (const auto snapshot =
                parts_.fastDocuments.fastDocumentSnapshot(*document, *bundleIdentifier);
            snapshot && snapshot->cameraListAvailable) {
            // Once the snapshot has a camera list it decides: without a usable exposure the answer
            // is none, and no script runs. Only a missing snapshot or list goes on to the scripts.
            if (snapshot->isUsable() && snapshot->settings &&
                snapshot->settings->hasExposureValues()) {
                return snapshot->settings;
            }
            return std::nullopt;
        }
    }

    // Read in both modes. Fast polling builds on it; the standard read uses it last, for gaps the
    // other sources leave.
    const auto readingA = runCameraSettingsScript(
        scripts::cameraSettingsScript(*bundleIdentifier, documentID, false), readMode);
    if (fastPolling) {
        if (readingA && isComplete(*readingA)) {
            if (!CameraSettingsReplies::isISO100Reading(readingA->iso)) {
                return readingA;
            }
            // Capture One reports a low ISO setting as 100; the attribute list names it.
            const auto attributes = parts_.attributes.iso100AttributeSettings(
                *bundleIdentifier, documentID, fastAttributeTimeout);
            if (!attributes) {
                return readingA;
            }
            // The merge is used only when it brings a low ISO setting. Otherwise the first reading
            // stays as it was, so this check cannot change its shutter speed or aperture.
            const auto merged = CameraSettingsReplies::mergedCameraSettings(readingA, attributes);
            return canonicalLowISO(merged->iso) ? merged : readingA;
        }
        // With a value missing, the attribute list fills the gaps, and a partial result is enough
        // for a fast poll.
        const auto merged = CameraSettingsReplies::mergedCameraSettings(
            readingA, parts_.attributes.cameraAttributeSettings(*bundleIdentifier, documentID,
                                                                fastAttributeTimeout));
        if (hasAnyExposureValue(merged)) {
            return merged;
        }
        return accessibilityFallbackSettings();
    }

    const auto readingB = runCameraSettingsAndLensScript(
        scripts::cameraSettingsScript(*bundleIdentifier, documentID, true));
    if (isSettled(readingB)) {
        return readingB;
    }
    // The order of trust is the script with the lens, the attribute list, then the first script.
    // If they give the shutter as none, 1/125 and 1/60, the result is 1/125.
    const auto merged = CameraSettingsReplies::mergedCameraSettings(
        CameraSettingsReplies::mergedCameraSettings(
            readingB, parts_.attributes.cameraAttributeSettings(*bundleIdentifier, documentID,
                                                                standardAttributeTimeout)),
        readingA);
    if (isSettled(merged)) {
        return merged;
    }
    auto withLens = merged;
    // A lens that reports no aperture is not looked up, which spares two scripts that could not
    // name it. With no reading at all the lookup still runs.
    if (!merged || !hasNoAperture(*merged)) {
        if (const auto lens = parts_.attributes.lensText(*bundleIdentifier, documentID);
            lens && normalizedLensText(*lens) != noCameraValue) {
            const std::string none(noCameraValue);
            // The lens goes in as the fallback with its exposure fields empty, so it only fills a
            // gap and replaces nothing already read.
            withLens = CameraSettingsReplies::mergedCameraSettings(
                merged, CameraSettings{none, none, none, *lens});
        }
    }
    // A lens alone is not a reading; without any exposure value the panel is tried instead.
    if (hasAnyExposureValue(withLens)) {
        return withLens;
    }
    return accessibilityFallbackSettings();
}

std::optional<CameraSettings> CaptureOneCameraReads::accessibilityFallbackSettings() {
    // The walk over Capture One's interface blocks; it never holds up the main thread.
    if (context_.mainRunLoop() != nullptr && context_.mainRunLoop()->isMainThread()) {
        return std::nullopt;
    }
    const auto snapshot = parts_.panel.accessibilityCameraSnapshot();
    // The snapshot may name a camera without any exposure value, and that is no use here.
    if (snapshot && hasAnyExposureValue(snapshot->settings)) {
        return snapshot->settings;
    }
    return std::nullopt;
}

std::optional<CameraSettings> CaptureOneCameraReads::runCameraSettingsScript(
    const Script& script, CameraSettingsReadMode readMode) const {
    const auto reply = context_.runAppleScript(script, readMode == CameraSettingsReadMode::standard
                                                           ? standardSettingsTimeout
                                                           : fastPollingSettingsTimeout);
    const auto trimmed = detail::documentReplyText(reply);
    if (!trimmed) {
        return std::nullopt;
    }
    return CameraSettingsReplies::parseCameraSettingsReply(*trimmed);
}

CaptureOneExpected<CaptureOneCameraReading> CaptureOneCameraReads::readDocumentCameraState(
    const std::optional<std::string>& documentID, CameraSettingsReadMode readMode) {
    using Reading = CaptureOneExpected<CaptureOneCameraReading>;
    const bool fastPolling = readMode == CameraSettingsReadMode::fastPolling;
    return context_.runWithCaptureOne(
        Reading(std::unexpected(CaptureOneServiceError::captureOneNotRunning())),
        // A fast poll of a document takes its fresh snapshot when there is one.
        [&](const std::string& bundleIdentifier) -> std::optional<Reading> {
            // Comes before the snapshot and the script because both modes need access to Capture
            // One.
            parts_.automation.ensureAutomationAccess(bundleIdentifier, true);
            const auto document = nonBlankDocumentID(documentID);
            if (!fastPolling || !document) {
                return std::nullopt;
            }
            const auto snapshot =
                parts_.fastDocuments.fastDocumentSnapshot(*document, bundleIdentifier);
            if (!snapshot || !snapshot->cameraListAvailable) {
                return std::nullopt;
            }
            // Stored before the camera is judged, so the known identifiers are updated even when
            // the answer is that no camera is connected.
            parts_.cameras.storeAvailableIdentifiers(snapshot->availableIdentifiers);
            if (snapshot->isUsable() && snapshot->camera && snapshot->settings &&
                snapshot->settings->hasExposureValues()) {
                return CaptureOneCameraReading{*snapshot->camera, *snapshot->settings};
            }
            return detail::unavailable("No camera connected");
        },
        [&](std::string_view bundleIdentifier) {
            return scripts::documentCameraStateScript(bundleIdentifier, documentID);
        },
        fastPolling ? fastPollingStateTimeout : standardStateTimeout,
        [&](const std::optional<std::string>& reply) {
            return documentCameraStateFromReply(reply, documentID, fastPolling);
        });
}

CaptureOneExpected<CaptureOneCameraReading> CaptureOneCameraReads::documentCameraStateFromReply(
    const std::optional<std::string>& reply, const std::optional<std::string>& documentID,
    bool fastPolling) {
    auto parsed = detail::activeCameraReply(reply);
    if (!parsed) {
        return std::unexpected(parsed.error());
    }
    const auto& parts = parsed->parts;
    std::vector<std::string> identifiers;
    // The camera list is the sixth field and may be absent; a shorter reply still gives its camera
    // and settings.
    if (parts.size() >= 6) {
        identifiers = detail::nonEmptyTrimmedParts(parts[5], scripts::replies::cameraItem);
    }
    // An empty list here may just mean the field was missing, so it does not overwrite the
    // identifiers stored earlier.
    if (!identifiers.empty()) {
        parts_.cameras.storeAvailableIdentifiers(identifiers);
    }
    const auto replied =
        CameraSettingsReplies::parseCameraSettingsAndLensReply(parsed->settingsReply());

    std::optional<CameraSettings> settings;
    // Complete values with aperture 0 leave no lens to look for, so both modes stop here and save
    // the further reads.
    if (replied && isComplete(*replied) && hasNoAperture(*replied)) {
        settings = replied;
    } else if (!fastPolling) {
        // The standard read adds the lens and the attribute list's values.
        settings = CameraSettingsReplies::mergedCameraSettings(
            replied, readCameraSettings(documentID, CameraSettingsReadMode::standard));
    } else {
        // A fast poll takes even a partial reply as it is; the second read runs only when the
        // reply held no usable value.
        settings =
            replied ? replied : readCameraSettings(documentID, CameraSettingsReadMode::fastPolling);
    }
    if (!settings) {
        return detail::unavailable("Capture One did not expose live camera settings");
    }
    // The descriptor is built with the identifiers of this reply, not with those stored from
    // earlier ones.
    return CaptureOneCameraReading{CaptureOneCameras::replyCameraDescriptor(
                                       parsed->cameraKey(), parsed->cameraName, identifiers),
                                   *settings};
}

// Only the standard read uses this, so it needs one time limit and no mode. The script must be the
// one that includes the lens, since the parser expects four fields.
std::optional<CameraSettings> CaptureOneCameraReads::runCameraSettingsAndLensScript(
    const Script& script) const {
    const auto reply = context_.runAppleScript(script, cameraSettingsAndLensTimeout);
    const auto trimmed = detail::documentReplyText(reply);
    if (!trimmed) {
        return std::nullopt;
    }
    return CameraSettingsReplies::parseCameraSettingsAndLensReply(*trimmed);
}

}  // namespace lumora
