#pragma once

#include <optional>
#include <string>
#include <vector>

#include "captureone/catalogue/SessionCatalogue.h"
#include "captureone/documents/CaptureOneDocumentFolders.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/FolderConfig.h"
#include "model/FolderNode.h"
#include "model/SessionFolderSummary.h"

namespace lumora {

class CaptureOneDocuments;
class CaptureOneSessions;
class FolderScanner;

// What one refresh reads, copied on the main thread when it was requested.
struct FolderRefreshSnapshot {
    FolderConfig folderConfig;
    std::optional<CaptureOneSessionDescriptor> session;
    SessionFolderSummary previousSummary = SessionFolderSummary::empty();
    std::vector<FolderNode> previousCaptureTree;
    std::vector<FolderNode> previousOutputTree;
    // Folders under "/Volumes/" may be read.
    bool allowsRemovableVolumeAccess = false;
    // While the Lock runs Capture One is not asked anything.
    bool isLockEnabled = false;
};

// What one refresh found.
struct FolderRefreshResult {
    // The new summary and trees, or the previous ones when nothing could be read.
    SessionFolderSummary summary = SessionFolderSummary::empty();
    std::vector<FolderNode> captureTree;
    std::vector<FolderNode> outputTree;
    // A failed select query, or why the counts were not read.
    std::optional<std::string> statusMessage;
    // The select images within the filter's scope; none when the select query failed or
    // nothing was read.
    std::optional<std::vector<std::string>> observedSelectPaths;
    // The folders were read; false for a result that only keeps earlier values.
    bool isFresh = false;

    bool operator==(const FolderRefreshResult&) const = default;
};

inline constexpr const char* waitingForFolderAccessMessage =
    "Waiting for folder access. Counts have not refreshed.";
inline constexpr const char* waitingForSessionDataMessage =
    "Waiting for session data. Counts have not refreshed; Camera Lock remains active.";

// One refresh's work, off the main thread: the session's folders from Capture One (or, while
// the Lock runs, from the catalogue alone), the selects, the counts and the two trees.
FolderRefreshResult scanSessionFolders(const FolderRefreshSnapshot& snapshot,
                                       const FolderScanner& scanner,
                                       const CaptureOneDocuments& documents,
                                       const CaptureOneSessions& sessions);
// The counts and trees of known folders; the catalogue snapshot, when there is one, stands in
// for every Capture One and catalogue query.
FolderRefreshResult buildFolderRefreshResult(
    const CaptureOneDocumentFolders& folders, const FolderScanner& scanner,
    const CaptureOneSessions& sessions, const FolderRefreshSnapshot& snapshot,
    const std::optional<LocalSessionFolderSnapshot>& catalogueSnapshot);
// The folders known without Capture One: the session's own, completed by the previous summary
// when that was of the same session folder.
CaptureOneDocumentFolders fallbackDocumentFolders(
    const std::optional<CaptureOneSessionDescriptor>& session,
    const SessionFolderSummary& previousSummary);
// The user's folder while it lies inside the session, else Capture One's.
std::optional<std::string> effectiveFolderPath(const std::optional<std::string>& configured,
                                               const std::optional<std::string>& fallback,
                                               const std::optional<std::string>& sessionRoot);
// The session's whole Capture folder, even when a folder inside it is the capture folder.
std::optional<std::string> sessionCaptureRoot(const std::optional<std::string>& capturePath,
                                              const std::optional<std::string>& sessionRoot);
bool summaryHasSameFolders(const std::string& sessionName,
                           const std::optional<std::string>& capturePath,
                           const std::optional<std::string>& selectsPath,
                           const std::optional<std::string>& outputPath,
                           const SessionFolderSummary& summary);

}  // namespace lumora
