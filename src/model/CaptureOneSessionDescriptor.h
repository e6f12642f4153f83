#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/JsonFwd.h"

namespace lumora {

// One Capture One session document that is open now; its identity in lists is sessionID.
struct CaptureOneSessionDescriptor {
    // Capture One's id of the document.
    std::string sessionID;
    // Capture One's name of the document, usually ending in ".cosessiondb".
    std::string sessionName;
    std::optional<std::string> documentFolderPath;
    std::optional<std::string> capturePath;
    std::optional<std::string> selectsPath;
    std::optional<std::string> outputPath;

    // Names the session across launches: "session:<standardized folder>::<name>" when the
    // folder is known, else "document:<id>::<name>".
    std::string identityKey() const;
    // Same non-blank trimmed IDs, or else the same standardized session folder; the order of
    // the two does not matter.
    bool isSameSession(const CaptureOneSessionDescriptor& other) const;

    bool operator==(const CaptureOneSessionDescriptor&) const = default;
};

void to_json(Json& json, const CaptureOneSessionDescriptor& session);
// Requires "sessionID" and "sessionName".
void from_json(const Json& json, CaptureOneSessionDescriptor& session);

// The session assigned to a workspace slot (1 for the primary strip, 2 for the second strip);
// its identity in lists is slot.
struct CaptureOneSessionAssignment {
    int slot = 0;
    std::string sessionID;
    std::string sessionName;
    std::optional<std::string> documentFolderPath;
    std::optional<std::string> capturePath;
    std::optional<std::string> selectsPath;
    std::optional<std::string> outputPath;

    // The stored assignment as an open session, to compare it with the sessions open now.
    CaptureOneSessionDescriptor sessionDescriptor() const;
    // An open session assigned to the slot, its fields as they are.
    static CaptureOneSessionAssignment forSession(const CaptureOneSessionDescriptor& session,
                                                  int slot);

    bool operator==(const CaptureOneSessionAssignment&) const = default;
};

void to_json(Json& json, const CaptureOneSessionAssignment& assignment);
// Requires "slot", "sessionID" and "sessionName".
void from_json(const Json& json, CaptureOneSessionAssignment& assignment);

// The name shown for a session or document: trimmed, a trailing ".cosessiondb" in any letter
// case dropped, "Untitled Session" when nothing is left.
std::string sessionDisplayName(std::string_view documentName);

// The form in which session folders, capture folders and image paths are compared: absolute
// (a relative path is taken against the current directory), "." and ".." resolved, a trailing
// "/" dropped. Symbolic links are left as they are.
std::string standardizedPath(std::string_view path);

}  // namespace lumora
