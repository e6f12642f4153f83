/*
 * Builds one folder refresh: it settles which folders belong to the session, then gathers selects,
 * counts, trees and byte size into a result. scanSessionFolders picks the source of the folders
 * and hands them to buildFolderRefreshResult, which does the reading. Where reading has to wait,
 * the result is made by keptResult instead and stays marked as not fresh. The path helpers treat a
 * blank path like an absent one and compare paths in standardized form.
 */
#include "folders/SessionFolderScan.h"

#include <algorithm>
#include <filesystem>
#include <ranges>

#include "captureone/documents/CaptureOneDocuments.h"
#include "captureone/documents/CaptureOneSessions.h"
#include "folders/FolderPaths.h"
#include "folders/FolderScanner.h"
#include "folders/SelectMatching.h"
#include "model/TrimmedText.h"

namespace lumora {

namespace {

std::optional<std::string> present(const std::optional<std::string>& path) {
    return path ? trimmedNonEmpty(*path) : std::nullopt;
}

std::optional<std::string> standardizedPresent(const std::optional<std::string>& path) {
    const auto trimmed = present(path);
    return trimmed ? std::optional(folders::standardized(*trimmed)) : std::nullopt;
}

// The error_code overload makes a failed check count as "does not exist" instead of throwing.
bool existsOnDisk(const std::optional<std::string>& path) {
    std::error_code error;
    return path && !path->empty() && std::filesystem::exists(*path, error);
}

// Two absent or blank paths count as the same folder, so the caller compares the session name as
// well.
bool isSameDocumentFolder(const std::optional<std::string>& a,
                          const std::optional<std::string>& b) {
    return standardizedPresent(a) == standardizedPresent(b);
}

// Leaves isFresh false and observedSelectPaths unset, which is how a receiver tells kept values
// from newly read ones.
FolderRefreshResult keptResult(SessionFolderSummary summary, std::vector<FolderNode> captureTree,
                               std::vector<FolderNode> outputTree, std::string message) {
    return FolderRefreshResult{.summary = std::move(summary),
                               .captureTree = std::move(captureTree),
                               .outputTree = std::move(outputTree),
                               .statusMessage = std::move(message)};
}

// Goes by the path's text alone, so the volume itself is not touched. "/Volumes/Card/Job" matches;
// "/Volumes" without anything below it does not.
bool isOnRemovableVolume(const std::optional<std::string>& path) {
    const auto standard = standardizedPresent(path);
    return standard && standard->starts_with("/Volumes/");
}

// Gives one root node, or an empty list when the root is absent or not on disk.
std::vector<FolderNode> folderTree(const FolderScanner& scanner,
                                   const std::optional<std::string>& root,
                                   const FolderTreeRequest& request) {
    if (!existsOnDisk(root)) {
        return {};
    }
    return {scanner.scanFolderTree(*root, 0, request)};
}

}  // namespace

// With the Lock on, the documents object is not used at all: the folders come from the catalogue,
// or else earlier or empty values are returned. With it off, Capture One is asked first and the
// fallback folders step in when it gives none.
FolderRefreshResult scanSessionFolders(const FolderRefreshSnapshot& snapshot,
                                       const FolderScanner& scanner,
                                       const CaptureOneDocuments& documents,
                                       const CaptureOneSessions& sessions) {
    if (snapshot.isLockEnabled) {
        // The Lock polls the camera through Capture One; the refresh keeps out of its way.
        if (!snapshot.session) {
            return keptResult(SessionFolderSummary::empty(), {}, {}, waitingForSessionDataMessage);
        }
        // Handing the snapshot on as well keeps buildFolderRefreshResult from using the sessions
        // object for selects and ratings.
        if (auto catalogue =
                sessions.sessionCatalogue().localSessionFolderSnapshot(*snapshot.session)) {
            return buildFolderRefreshResult(catalogue->folders, scanner, sessions, snapshot,
                                            catalogue);
        }
        const auto& previous = snapshot.previousSummary;
        // Earlier values are kept just for the same folder and name; otherwise one session's
        // counts would appear under another.
        if (isSameDocumentFolder(snapshot.session->documentFolderPath,
                                 previous.documentFolderPath) &&
            snapshot.session->sessionName == previous.sessionName) {
            return keptResult(previous, snapshot.previousCaptureTree, snapshot.previousOutputTree,
                              waitingForSessionDataMessage);
        }
        return keptResult(SessionFolderSummary::empty(), {}, {}, waitingForSessionDataMessage);
    }
    const auto documentID =
        snapshot.session ? std::optional(snapshot.session->sessionID) : std::nullopt;
    auto folders = documents.documentFolders(documentID);
    // Capture One may be restarting: the folders known already keep the counts current.
    const auto known =
        folders ? *folders : fallbackDocumentFolders(snapshot.session, snapshot.previousSummary);
    return buildFolderRefreshResult(known, scanner, sessions, snapshot, std::nullopt);
}

// The order matters: the folders are settled first, then volume access is checked, and only then
// are selects, metadata and folders read. The metadata has to be there before the counts and
// trees, which both take it in.
FolderRefreshResult buildFolderRefreshResult(
    const CaptureOneDocumentFolders& documentFolders, const FolderScanner& baseScanner,
    const CaptureOneSessions& sessions, const FolderRefreshSnapshot& snapshot,
    const std::optional<LocalSessionFolderSnapshot>& catalogueSnapshot) {
    const auto& config = snapshot.folderConfig;
    const auto& previous = snapshot.previousSummary;

    // The check ignores surrounding blanks, but the path itself is kept as it was given.
    std::optional<std::string> root = present(documentFolders.documentFolderPath)
                                          ? documentFolders.documentFolderPath
                                          : std::nullopt;
    // Without a document folder, the parent of the selects folder serves as the root:
    // "/Jobs/A/Selects" gives "/Jobs/A".
    if (!root && present(documentFolders.selectsPath)) {
        root = folders::parentPath(*documentFolders.selectsPath);
    }
    const auto capturePath =
        effectiveFolderPath(config.capturePath, documentFolders.capturePath, root);
    const auto outputPath =
        effectiveFolderPath(config.outputPath, documentFolders.outputPath, root);
    const auto& selectsPath = documentFolders.selectsPath;

    // One folder on a removable volume is enough to hold back the whole refresh. This has to stay
    // ahead of the select query and the scans below.
    if (!snapshot.allowsRemovableVolumeAccess &&
        std::ranges::any_of(std::array{capturePath, selectsPath, outputPath, root},
                            isOnRemovableVolume)) {
        auto summary = SessionFolderSummary::empty();
        summary.sessionName = documentFolders.sessionName;
        summary.capturePath = capturePath;
        summary.selectsPath = selectsPath;
        summary.outputPath = outputPath;
        summary.documentFolderPath = root;
        summary.captureOneCapturePath = documentFolders.capturePath;
        summary.capture = previous.capture;
        summary.selects = previous.selects;
        summary.output = previous.output;
        summary.sessionByteCount = previous.sessionByteCount;
        return keptResult(std::move(summary), snapshot.previousCaptureTree,
                          snapshot.previousOutputTree, waitingForFolderAccessMessage);
    }

    const auto matches =
        catalogueSnapshot ? selectMatchesFromSnapshot(*catalogueSnapshot, config.selectFilter)
                          : selectMatchesFromSession(selectsPath, root, documentFolders.capturePath,
                                                     config.selectFilter, sessions);
    const auto metadataByStem = catalogueSnapshot
                                    ? catalogueSnapshot->compareMetadataByStem()
                                    : sessions.sessionCatalogue().imageMetadataByFilename(root);

    // The counts, the trees and the byte size look at the same folders: read each once.
    const auto scanner = baseScanner.forOneScan();
    const auto wholeCapture = sessionCaptureRoot(capturePath, root);
    // The tree can fall back to the session root, while the count below does not: with no capture
    // folder known, the count is empty although a tree is still shown.
    const auto captureRoot = wholeCapture ? wholeCapture : (capturePath ? capturePath : root);
    const auto outputRoot = outputPath ? outputPath : root;

    auto countOf = [&](const std::optional<std::string>& folder) {
        // Raw and rendered images of the whole subtree are counted.
        return folder ? scanner.folderCount(*folder, false, true, metadataByStem)
                      : FolderCount::empty();
    };
    auto captureCount = countOf(wholeCapture ? wholeCapture : capturePath);
    auto selectsCount = selectsFolderCount(scanner, matches.filteredPaths, metadataByStem);
    auto outputCount = countOf(outputPath);
    // Both conditions are needed: ratings that were read must not be mixed with old ones, and
    // another session's or folder's ratings must not be carried over.
    if (metadataByStem.empty() && summaryHasSameFolders(documentFolders.sessionName, capturePath,
                                                        selectsPath, outputPath, previous)) {
        // The catalogue gave no ratings this time; an unchanged folder keeps the last ones.
        captureCount = captureCount.mergingSelectMetadata(previous.capture);
        selectsCount = selectsCount.mergingSelectMetadata(previous.selects);
        outputCount = outputCount.mergingSelectMetadata(previous.output);
    }

    FolderTreeRequest tree{
        .maxDepth = 3, .selectCountsFromPaths = true, .metadataByStem = metadataByStem};
    // Uses the matches regardless of scope, so folders outside the capture folder get select
    // counts too. Two spellings that standardize to the same path add up to 2 under one key.
    for (const auto& path : matches.allMatchedPaths) {
        ++tree.selectPathCounts[folders::standardized(path)];
    }
    // Stems are lower-cased like the metadata keys: "/Jobs/A/Capture/IMG_01.CR3" adds "img_01".
    for (const auto& [path, entries] : tree.selectPathCounts) {
        tree.selectStems.insert(
            folders::lowercasedName(folders::nameStem(folders::lastPathComponent(path))));
    }

    FolderRefreshResult result;
    result.summary.sessionName = documentFolders.sessionName;
    result.summary.capturePath = capturePath;
    result.summary.selectsPath = selectsPath;
    result.summary.outputPath = outputPath;
    result.summary.capture = std::move(captureCount);
    result.summary.selects = std::move(selectsCount);
    result.summary.output = std::move(outputCount);
    result.summary.sessionByteCount =
        scanner.sessionByteSize(root, {capturePath, selectsPath, outputPath});
    result.summary.selectInventory = matches.inventory;
    result.summary.documentFolderPath = root;
    result.summary.captureOneCapturePath = documentFolders.capturePath;
    result.captureTree = folderTree(scanner, captureRoot, tree);
    result.outputTree = folderTree(scanner, outputRoot, tree);
    result.statusMessage = matches.message;
    // An unset list marks a failed query; an empty one means that no select was found in scope.
    if (!matches.message) {
        result.observedSelectPaths = matches.filteredPaths;
    }
    // Set even when the select query failed, since the folders themselves were read.
    result.isFresh = true;
    return result;
}

CaptureOneDocumentFolders fallbackDocumentFolders(
    const std::optional<CaptureOneSessionDescriptor>& session,
    const SessionFolderSummary& previousSummary) {
    if (!session) {
        // Takes captureOneCapturePath, not capturePath: the latter may already be the user's
        // configured folder, and buildFolderRefreshResult applies that choice again itself.
        return CaptureOneDocumentFolders{.sessionName = previousSummary.sessionName,
                                         .documentFolderPath = previousSummary.documentFolderPath,
                                         .capturePath = previousSummary.captureOneCapturePath,
                                         .selectsPath = previousSummary.selectsPath,
                                         .outputPath = previousSummary.outputPath};
    }
    const auto sessionFolder = standardizedPresent(session->documentFolderPath);
    // The first test is needed because two absent folders would otherwise compare equal and let an
    // unrelated summary through.
    const bool sameFolder =
        sessionFolder && sessionFolder == standardizedPresent(previousSummary.documentFolderPath);
    // The conditional yields a temporary copy, which this const reference keeps alive until the
    // function returns.
    const auto& base = sameFolder ? previousSummary : SessionFolderSummary::empty();
    // The session's own document folder comes first, but for the other three folders the earlier
    // summary takes precedence and the session fills the gaps.
    return CaptureOneDocumentFolders{
        .sessionName = session->sessionName,
        .documentFolderPath =
            session->documentFolderPath ? session->documentFolderPath : base.documentFolderPath,
        .capturePath =
            base.captureOneCapturePath ? base.captureOneCapturePath : session->capturePath,
        .selectsPath = base.selectsPath ? base.selectsPath : session->selectsPath,
        .outputPath = base.outputPath ? base.outputPath : session->outputPath,
    };
}

// With the root "/Jobs/A", a configured "/Jobs/A/Day1" is used, while "/Jobs/B/Day1" gives way to
// the fallback. The fallback is passed through unchecked and may itself be absent.
std::optional<std::string> effectiveFolderPath(const std::optional<std::string>& configured,
                                               const std::optional<std::string>& fallback,
                                               const std::optional<std::string>& sessionRoot) {
    const auto chosen = present(configured);
    if (!chosen) {
        return fallback;
    }
    const auto root = standardizedPresent(sessionRoot);
    // Without a known root there is nothing to check against, so the configured folder is
    // accepted.
    if (!root || folders::isWithinFolder(folders::standardized(*chosen), *root)) {
        return chosen;
    }
    return fallback;
}

// Tries "Capture" directly below the session root first, which must exist on disk. Failing that,
// it works from the text of the capture path and does not check the disk, so the caller may get a
// folder that is not there.
std::optional<std::string> sessionCaptureRoot(const std::optional<std::string>& capturePath,
                                              const std::optional<std::string>& sessionRoot) {
    if (const auto root = standardizedPresent(sessionRoot)) {
        const auto capture = folders::joinedPath(*root, "Capture");
        if (existsOnDisk(capture)) {
            return capture;
        }
    }
    const auto capture = present(capturePath);
    if (!capture) {
        return std::nullopt;
    }
    const auto standard = folders::standardized(*capture);
    // Rebuilds the path from the top and stops at the first component named "capture" in any
    // letter case: "/Jobs/A/Capture/Day1" gives "/Jobs/A/Capture".
    std::string prefix;
    for (const auto part : std::views::split(std::string_view(standard), '/')) {
        const std::string_view component(part.begin(), part.end());
        // The leading slash yields an empty first part, which is skipped; the first real component
        // is then joined to "/" to keep the path absolute.
        if (component.empty()) {
            continue;
        }
        prefix = folders::joinedPath(prefix.empty() ? "/" : prefix, component);
        if (folders::lowercasedName(component) == "capture") {
            return prefix;
        }
    }
    // No such component: the capture path stands for itself, trimmed but not standardized.
    return capture;
}

// Decides whether earlier ratings may be carried over. The name must match exactly; paths may
// differ in spelling as long as they standardize alike, and a folder absent on both sides counts
// as equal.
bool summaryHasSameFolders(const std::string& sessionName,
                           const std::optional<std::string>& capturePath,
                           const std::optional<std::string>& selectsPath,
                           const std::optional<std::string>& outputPath,
                           const SessionFolderSummary& summary) {
    return sessionName == summary.sessionName &&
           standardizedPresent(capturePath) == standardizedPresent(summary.capturePath) &&
           standardizedPresent(selectsPath) == standardizedPresent(summary.selectsPath) &&
           standardizedPresent(outputPath) == standardizedPresent(summary.outputPath);
}

}  // namespace lumora
