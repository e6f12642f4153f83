/*
 * Turns the text replies of the two open-session scripts into descriptors or plain keys. Each
 * whole-reply parser first settles the missing or blank reply and then the no-documents reply, and
 * only then splits on the row marker. The document parser hands its rows to openSessionDescriptor,
 * which splits again on the field marker. Nothing is kept between calls.
 */
#include "captureone/documents/OpenSessions.h"

#include "captureone/documents/OpenSessionsScripts.h"
#include "captureone/runner/detail/CameraReplyText.h"
#include "model/TrimmedText.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr std::string_view untitledSession = "Untitled Session";

}  // namespace

std::optional<CaptureOneSessionDescriptor> openSessionDescriptor(std::string_view row) {
    const auto fields = detail::splitAtSeparator(row, scripts::fieldMarker);
    if (fields.size() < 6) {
        return std::nullopt;
    }
    const auto identifier = trimmedNonEmpty(fields[0]);
    const auto name = text::trimmedWhiteSpace(fields[1]);
    const auto folder = trimmedNonEmpty(fields[2]);
    CaptureOneSessionDescriptor descriptor;
    // The name counts here before its default is applied: with id and folder blank, the name
    // "Wedding" becomes the id, while a blank name gives an empty id beside the name "Untitled
    // Session".
    descriptor.sessionID = identifier.value_or(folder.value_or(name));
    descriptor.sessionName = name.empty() ? std::string(untitledSession) : name;
    descriptor.documentFolderPath = folder;
    descriptor.capturePath = trimmedNonEmpty(fields[3]);
    descriptor.selectsPath = trimmedNonEmpty(fields[4]);
    descriptor.outputPath = trimmedNonEmpty(fields[5]);
    return descriptor;
}

std::expected<std::vector<CaptureOneSessionDescriptor>, CaptureOneServiceError>
parseOpenSessionDocuments(const std::optional<std::string>& reply) {
    const auto trimmed = reply ? text::trimmedWhiteSpace(*reply) : std::string();
    if (trimmed.empty()) {
        return std::unexpected(CaptureOneServiceError::captureOneUnavailable(
            "Capture One did not return its open documents."));
    }
    std::vector<CaptureOneSessionDescriptor> sessions;
    if (trimmed == scripts::noDocumentsReply) {
        return sessions;
    }
    // A non-empty trimmed text proves that the reply holds a value, so it can be dereferenced. The
    // untrimmed text is split, since each field is trimmed on its own.
    for (const auto& row : detail::splitAtSeparator(*reply, scripts::rowMarker)) {
        if (auto descriptor = openSessionDescriptor(row)) {
            sessions.push_back(std::move(*descriptor));
        }
    }
    return sessions;
}

std::expected<std::vector<std::string>, CaptureOneServiceError> parseOpenSessionKeys(
    const std::optional<std::string>& reply) {
    const auto trimmed = reply ? text::trimmedWhiteSpace(*reply) : std::string();
    if (trimmed.empty()) {
        return std::unexpected(CaptureOneServiceError::captureOneUnavailable(
            "Capture One did not return its open sessions."));
    }
    std::vector<std::string> keys;
    if (trimmed == scripts::noDocumentsReply) {
        return keys;
    }
    // A reply of "A", row marker, blank, row marker, "B" gives the keys A and B.
    for (const auto& part : detail::splitAtSeparator(*reply, scripts::rowMarker)) {
        if (auto key = trimmedNonEmpty(part)) {
            keys.push_back(std::move(*key));
        }
    }
    return keys;
}

}  // namespace lumora
