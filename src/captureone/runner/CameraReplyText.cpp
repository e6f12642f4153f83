/*
 * Cuts script replies into parts and sorts out the fixed words that stand for "nothing there". The
 * active camera reply keeps its raw parts next to the trimmed identifier and name, so that the
 * settings can later be joined again from the same reply.
 */
#include "captureone/runner/detail/CameraReplyText.h"

#include "text/Text.h"

namespace lumora::detail {

// Dropping blank parts shifts the later ones: "A|| ||B" split at "||" gives "A" and "B". Replies
// whose positions have a meaning must not go through here.
std::vector<std::string> nonEmptyTrimmedParts(std::string_view reply, std::string_view separator) {
    std::vector<std::string> parts;
    for (const auto& part : splitAtSeparator(reply, separator)) {
        std::string trimmed = text::trimmedWhiteSpace(part);
        if (!trimmed.empty()) {
            parts.push_back(std::move(trimmed));
        }
    }
    return parts;
}

std::string partOrEmpty(const std::vector<std::string>& parts, std::size_t index) {
    return index < parts.size() ? parts[index] : std::string();
}

// A blank reply comes back as an empty string, not as none.
std::optional<std::string> documentReplyText(const std::optional<std::string>& reply) {
    if (!reply) {
        return std::nullopt;
    }
    std::string trimmed = text::trimmedWhiteSpace(*reply);
    if (trimmed == "NO_DOCUMENT") {
        return std::nullopt;
    }
    return trimmed;
}

std::string joinedReply(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        if (index > 0) {
            joined += separator;
        }
        joined += parts[index];
    }
    return joined;
}

std::string ActiveCameraReply::settingsReply() const {
    // The last empty part makes the text end with a separator: "a", "b" and "c" become
    // "a||b||c||". Missing parts stay as empty places.
    return joinedReply({partOrEmpty(parts, 2), partOrEmpty(parts, 3), partOrEmpty(parts, 4), ""},
                       "||");
}

std::expected<ActiveCameraReply, CaptureOneServiceError> activeCameraReply(
    const std::optional<std::string>& reply) {
    ActiveCameraReply parsed;
    // No reply and a blank one are treated alike.
    parsed.text = text::trimmedWhiteSpace(reply.value_or(""));
    if (parsed.text.empty()) {
        return unavailable("Capture One did not respond");
    }
    if (parsed.text == "NO_DOCUMENT") {
        return unavailable("No Capture One document is open");
    }
    if (parsed.text == "NO_CAMERA") {
        return unavailable("No camera connected");
    }
    parsed.parts = splitAtSeparator(parsed.text, "||");
    parsed.cameraID = text::trimmedWhiteSpace(parsed.parts[0]);
    parsed.cameraName = text::trimmedWhiteSpace(partOrEmpty(parsed.parts, 1));
    // Either one is enough, so "||Name" is accepted with an empty identifier.
    if (parsed.cameraID.empty() && parsed.cameraName.empty()) {
        return std::unexpected(CaptureOneServiceError::malformedResponse());
    }
    return parsed;
}

}  // namespace lumora::detail
