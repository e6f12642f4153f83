#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "captureone/runner/Script.h"

// The script templates that list Capture One's open sessions, and the clause the Lock's
// watchdog script embeds to refuse acting on another camera than the expected one.

namespace lumora::scripts {

namespace templates {
inline constexpr std::string_view openSessionDocuments = "openSessionDocuments";
inline constexpr std::string_view openSessionKeys = "openSessionKeys";
}  // namespace templates

// The reply markers of the two listings.
inline constexpr std::string_view noDocumentsReply = "<<LUM_NO_DOCUMENTS>>";
inline constexpr std::string_view fieldMarker = "<<LUM_FIELD>>";
inline constexpr std::string_view rowMarker = "<<LUM_ROW>>";

// One row per open session (catalogs are skipped): id, name, folder, captures, selects and
// output, each empty when unreadable, joined by the field marker; rows joined by the row
// marker; the no-documents reply when no session is open.
Script openSessionDocumentsScript(std::string_view bundleIdentifier);

// One key per open session: its id, else its folder; sessions with neither are skipped.
Script openSessionKeysScript(std::string_view bundleIdentifier);

// Lines that return "CAMERA_MISMATCH||" with the active camera's identifier and name when the
// script's camID is not the expected camera; empty for no key, a blank key, a "uuid:" key or a
// serial of zeros. The watchdog script has set camID and camName before these lines.
std::string cameraMismatchClause(const std::optional<std::string>& expectedCameraKey);

}  // namespace lumora::scripts
