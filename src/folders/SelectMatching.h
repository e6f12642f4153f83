#pragma once

#include <optional>
#include <string>
#include <vector>

#include "captureone/catalogue/SessionCatalogue.h"
#include "folders/FolderScanner.h"
#include "model/FolderCount.h"
#include "model/SelectFilter.h"
#include "model/SelectFilterInventory.h"

namespace lumora {

class CaptureOneSessions;

// The images of a session that the select filter picks.
struct SelectMatches {
    // Within the filter's scope.
    std::vector<std::string> filteredPaths;
    // Regardless of scope.
    std::vector<std::string> allMatchedPaths;
    // The failed Capture One query's text.
    std::optional<std::string> message;
    std::optional<SelectFilterInventory> inventory;

    bool operator==(const SelectMatches&) const = default;
};

// The matched paths within the filter's scope: all of them for the session, those inside the
// capture folder for `captureFolder` (none without a capture folder).
std::vector<std::string> selectPathsInScope(const std::vector<std::string>& matchedPaths,
                                            SelectFilterScope scope,
                                            const std::optional<std::string>& captureFolderPath);

// From a catalogue read already made: no Capture One query.
SelectMatches selectMatchesFromSnapshot(const LocalSessionFolderSnapshot& snapshot,
                                        SelectFilter filter);
// The session catalogue's inventory first; without a readable catalogue, the bridge's select
// query (catalogue or Capture One's variants), whose failure becomes the message.
SelectMatches selectMatchesFromSession(const std::optional<std::string>& selectsPath,
                                       const std::optional<std::string>& sessionRoot,
                                       const std::optional<std::string>& captureOneCapturePath,
                                       SelectFilter filter, const CaptureOneSessions& sessions);
// The Selects count: the listed images as found on disk; when some are missing or are not
// images, the list's own length and extensions stand in.
FolderCount selectsFolderCount(const FolderScanner& scanner, const std::vector<std::string>& paths,
                               const MetadataByStem& metadataByStem);

}  // namespace lumora
