/*
 * Asks Capture One through AppleScript for exposure values, the lens, the values a property offers
 * and a captured image's exposure, and parses the text replies. The settings and lens reads run
 * their script directly for a bundle identifier the caller already has, while the property values
 * and the captured exposure go through runWithCaptureOne, which gets one callback to build the
 * script and one to parse the reply. A missing or unusable reply becomes an empty result, not an
 * error. The state kept between calls is the ISO 100 reading and its time, used only on
 * iso100AttributeSettingsQueue_.
 */
#include "captureone/camera/CaptureOneCameraAttributes.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "camera/values/ExposureValues.h"
#include "camera/values/LensText.h"
#include "captureone/camera/CameraSettingsReplies.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "captureone/capture/CaptureOneSelectionScripts.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/detail/CameraReplyText.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/TrimmedText.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr double namedLensTimeout = 0.7;
constexpr double lensWalkTimeout = 3.25;
constexpr double propertyValuesTimeout = 2;
constexpr double capturedExposureTimeout = 0.85;

// The lens reply: a named lens when it names one, else one made from the focal range.
std::optional<std::string> lensFromReply(const std::optional<std::string>& reply) {
    const std::string trimmed = text::trimmedWhiteSpace(reply.value_or(""));
    if (trimmed.empty()) {
        return std::nullopt;
    }
    // The fields are a lens name, the smallest and largest focal length, and the largest aperture.
    // With no usable name, 24, 70 and 2.8 give "24-70mm f/2.8".
    const auto parts = detail::splitAtSeparator(trimmed, "||");
    if (const std::string lens = normalizedLensText(parts[0]); lens != noCameraValue) {
        return lens;
    }
    // partOrEmpty lets a reply with fewer than four fields through; the missing ones reach the
    // range parser as empty text.
    return CameraSettingsReplies::lensTextFromFocalRange(detail::partOrEmpty(parts, 1),
                                                         detail::partOrEmpty(parts, 2),
                                                         detail::partOrEmpty(parts, 3));
}

std::optional<Date> fileModificationDate(const std::string& path) {
    // The error_code overload reports a missing or unreadable file here instead of throwing.
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) {
        return std::nullopt;
    }
    // file_clock may count from another epoch than the system clock, so the time has to be
    // converted before it is used as a Date.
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
    return CameraSettingsReplies::parseCameraAttributeReply(*trimmed);
}

std::optional<CameraSettings> CaptureOneCameraAttributes::iso100AttributeSettings(
    std::string_view bundleIdentifier, const std::optional<std::string>& documentID,
    double timeout) {
    // The cached reading does not record a document, so a named one is read afresh and leaves the
    // cache alone.
    if (documentID && trimmedNonEmpty(*documentID)) {
        return cameraAttributeSettings(bundleIdentifier, documentID, timeout);
    }
    // Callers that arrive together wait here in turn; the later ones then find the first one's
    // reading still fresh and run no script.
    return iso100AttributeSettingsQueue_->syncResult([&] {
        if (cachedISO100AttributeSettingsAt_ &&
            context_.uptime() - *cachedISO100AttributeSettingsAt_ <
                iso100AttributeSettingsCacheTTL) {
            return cachedISO100AttributeSettings_;
        }
        // A failed read is cached as well, so a run of callers does not repeat a failing script
        // within the 0.75 s.
        cachedISO100AttributeSettings_ =
            cameraAttributeSettings(bundleIdentifier, std::nullopt, timeout);
        // Timed after the script, so its running time does not eat into the lifetime: a read from
        // 10.0 to 10.4 serves until 11.15.
        cachedISO100AttributeSettingsAt_ = context_.uptime();
        return cachedISO100AttributeSettings_;
    });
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

std::vector<std::string> CaptureOneCameraAttributes::cameraPropertyValues(
    scripts::CameraValueListProperty property, const std::optional<std::string>& cameraIdentifier,
    const std::optional<std::string>& documentID) {
    // The empty list is the result when there is no Capture One to ask.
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
            // Expects the path, ISO, shutter speed and aperture in this order; further fields are
            // ignored.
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
            // The path comes from the reply, not from the argument, and the file date is read at
            // its standardised form.
            const std::string standardized = standardizedPath(filePath);
            // capturedAt is the file's modification time. It stays empty when the file cannot be
            // read, and the exposure is still returned.
            return CaptureOneCapturedExposureSnapshot{
                .filePath = standardized,
                .settings = std::move(settings),
                .capturedAt = fileModificationDate(standardized),
            };
        });
}

}  // namespace lumora
