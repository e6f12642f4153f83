#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "captureone/runner/CaptureOneServiceError.h"
#include "captureone/runner/detail/ScriptReplyFields.h"

// Splitting and cleaning of the camera scripts' replies: exact separator texts, white space
// trimmed the way every reply is trimmed before it is compared.
namespace lumora::detail {

// The parts trimmed, empty ones dropped, order kept.
std::vector<std::string> nonEmptyTrimmedParts(std::string_view reply, std::string_view separator);
// The part at the index, or the empty text past the end.
std::string partOrEmpty(const std::vector<std::string>& parts, std::size_t index);
// The reply trimmed; none when there was no reply or it is "NO_DOCUMENT".
std::optional<std::string> documentReplyText(const std::optional<std::string>& reply);
// The texts joined by the separator.
std::string joinedReply(const std::vector<std::string>& parts, std::string_view separator);

// A camera read's failure to show: Capture One could not give what was asked.
inline std::unexpected<CaptureOneServiceError> unavailable(std::string message) {
    return std::unexpected(CaptureOneServiceError::captureOneUnavailable(std::move(message)));
}

// The reply of a script that reads the document's active camera: its identifier and name, then
// its ISO, shutter speed and aperture, joined by "||"; further fields may follow.
struct ActiveCameraReply {
    // The reply trimmed, and split at "||".
    std::string text;
    std::vector<std::string> parts;
    std::string cameraID;
    std::string cameraName;

    // The three exposure values as a four-field reply with an empty lens.
    std::string settingsReply() const;
    // The identifier, else the name: the key the camera is known by.
    const std::string& cameraKey() const { return cameraID.empty() ? cameraName : cameraID; }
};

// The failures every such reply shares: none or blank ("Capture One did not respond"),
// "NO_DOCUMENT", "NO_CAMERA", and neither identifier nor name (a malformed reply).
std::expected<ActiveCameraReply, CaptureOneServiceError> activeCameraReply(
    const std::optional<std::string>& reply);

}  // namespace lumora::detail
