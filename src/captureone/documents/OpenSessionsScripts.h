#pragma once

#include <string>
#include <string_view>

#include "captureone/runner/Script.h"

// The script templates that list Capture One's open sessions.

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

}  // namespace lumora::scripts
