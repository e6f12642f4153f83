#include "model/CaptureOneSessionDescriptor.h"

#include <filesystem>

#include "model/StoredJson.h"
#include "model/TrimmedText.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr std::string_view untitledSession = "Untitled Session";
constexpr std::string_view sessionExtension = ".cosessiondb";

std::optional<std::string> trimmedNonEmpty(const std::optional<std::string>& text) {
    return text ? lumora::trimmedNonEmpty(*text) : std::nullopt;
}

bool endsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) {
        return false;
    }
    const auto tail = text.substr(text.size() - suffix.size());
    for (std::size_t index = 0; index < suffix.size(); ++index) {
        const char character = tail[index];
        const char lowered =
            (character >= 'A' && character <= 'Z') ? char(character - 'A' + 'a') : character;
        if (lowered != suffix[index]) {
            return false;
        }
    }
    return true;
}

// The fields a session descriptor and a session assignment share.
template <typename Record>
auto sessionFields() {
    return std::tuple{
        requiredField("sessionID", &Record::sessionID),
        requiredField("sessionName", &Record::sessionName),
        field("documentFolderPath", &Record::documentFolderPath),
        field("capturePath", &Record::capturePath),
        field("selectsPath", &Record::selectsPath),
        field("outputPath", &Record::outputPath),
    };
}

const auto sessionDescriptorFields = sessionFields<CaptureOneSessionDescriptor>();

const auto sessionAssignmentFields =
    std::tuple_cat(std::tuple{requiredField("slot", &CaptureOneSessionAssignment::slot)},
                   sessionFields<CaptureOneSessionAssignment>());

}  // namespace

std::string CaptureOneSessionDescriptor::identityKey() const {
    if (documentFolderPath) {
        return "session:" + standardizedPath(*documentFolderPath) + "::" + sessionName;
    }
    return "document:" + sessionID + "::" + sessionName;
}

bool CaptureOneSessionDescriptor::isSameSession(const CaptureOneSessionDescriptor& other) const {
    const auto ownID = lumora::trimmedNonEmpty(sessionID);
    const auto otherID = lumora::trimmedNonEmpty(other.sessionID);
    if (ownID && otherID && *ownID == *otherID) {
        return true;
    }
    const auto ownFolder = trimmedNonEmpty(documentFolderPath);
    const auto otherFolder = trimmedNonEmpty(other.documentFolderPath);
    if (!ownFolder || !otherFolder) {
        return false;
    }
    return standardizedPath(*ownFolder) == standardizedPath(*otherFolder);
}

void to_json(Json& json, const CaptureOneSessionDescriptor& session) {
    writeFields(json, session, sessionDescriptorFields);
}

void from_json(const Json& json, CaptureOneSessionDescriptor& session) {
    session = decodedFields(json, sessionDescriptorFields);
}

CaptureOneSessionAssignment CaptureOneSessionAssignment::forSession(
    const CaptureOneSessionDescriptor& session, int slot) {
    return CaptureOneSessionAssignment{.slot = slot,
                                       .sessionID = session.sessionID,
                                       .sessionName = session.sessionName,
                                       .documentFolderPath = session.documentFolderPath,
                                       .capturePath = session.capturePath,
                                       .selectsPath = session.selectsPath,
                                       .outputPath = session.outputPath};
}

CaptureOneSessionDescriptor CaptureOneSessionAssignment::sessionDescriptor() const {
    CaptureOneSessionDescriptor descriptor;
    const auto folder = trimmedNonEmpty(documentFolderPath);
    // The stored name, untrimmed, is the last resort of an identity.
    descriptor.sessionID =
        lumora::trimmedNonEmpty(sessionID).value_or(folder.value_or(sessionName));
    descriptor.sessionName =
        lumora::trimmedNonEmpty(sessionName).value_or(std::string(untitledSession));
    descriptor.documentFolderPath = folder;
    descriptor.capturePath = trimmedNonEmpty(capturePath);
    descriptor.selectsPath = trimmedNonEmpty(selectsPath);
    descriptor.outputPath = trimmedNonEmpty(outputPath);
    return descriptor;
}

void to_json(Json& json, const CaptureOneSessionAssignment& assignment) {
    writeFields(json, assignment, sessionAssignmentFields);
}

void from_json(const Json& json, CaptureOneSessionAssignment& assignment) {
    assignment = decodedFields(json, sessionAssignmentFields);
}

std::string sessionDisplayName(std::string_view documentName) {
    auto name = text::trimmedWhiteSpace(documentName);
    if (endsWithIgnoringAsciiCase(name, sessionExtension)) {
        name = text::trimmedWhiteSpace(
            std::string_view(name).substr(0, name.size() - sessionExtension.size()));
    }
    return name.empty() ? std::string(untitledSession) : name;
}

std::string standardizedPath(std::string_view path) {
    std::filesystem::path absolute{std::string(path)};
    if (absolute.is_relative()) {
        std::error_code error;
        const auto current = std::filesystem::current_path(error);
        if (!error) {
            absolute = current / absolute;
        }
    }
    auto standardized = absolute.lexically_normal().string();
    while (standardized.size() > 1 && standardized.back() == '/') {
        standardized.pop_back();
    }
    return standardized;
}

}  // namespace lumora
