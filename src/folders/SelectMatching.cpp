/*
 * Turns a select filter into lists of image paths and into the count shown for them. When an
 * inventory is at hand, it is matched session-wide first and the result is then narrowed to the
 * filter's scope; without one, a select query supplies the wide list and the same narrowing
 * follows. Both entry points normalize their own copy of the filter before they use it. A list
 * made this way can then be counted against the disk, with the list itself as the fallback.
 */
#include "folders/SelectMatching.h"

#include "captureone/documents/CaptureOneSessions.h"
#include "folders/FolderPaths.h"
#include "model/TrimmedText.h"

namespace lumora {

namespace {

// Every image of the inventory the filter picks, in inventory order, each path once.
std::vector<std::string> matchedInventoryPaths(const SelectFilterInventory& inventory,
                                               const SelectFilter& filter) {
    // Matched at session scope whatever the filter's own scope is, because the wide list is needed
    // too; selectPathsInScope narrows it afterwards.
    const auto matched = filter.matchingImages(inventory, SelectFilterScope::session);
    const std::set<std::string> picked(matched.begin(), matched.end());
    std::vector<std::string> paths;
    std::set<std::string> seen;
    for (const auto& image : inventory.images) {
        if (picked.contains(image.path) && seen.insert(image.path).second) {
            paths.push_back(image.path);
        }
    }
    return paths;
}

SelectMatches matchesFromInventory(SelectFilterInventory inventory, const SelectFilter& filter,
                                   const std::optional<std::string>& captureFolderPath) {
    SelectMatches matches;
    matches.allMatchedPaths = matchedInventoryPaths(inventory, filter);
    matches.filteredPaths =
        selectPathsInScope(matches.allMatchedPaths, filter.scope, captureFolderPath);
    // Moved last: both path lists are built from the inventory's images.
    matches.inventory = std::move(inventory);
    return matches;
}

}  // namespace

std::vector<std::string> selectPathsInScope(const std::vector<std::string>& matchedPaths,
                                            SelectFilterScope scope,
                                            const std::optional<std::string>& captureFolderPath) {
    if (scope == SelectFilterScope::session) {
        return matchedPaths;
    }
    const auto folder = captureFolderPath ? trimmedNonEmpty(*captureFolderPath) : std::nullopt;
    if (!folder) {
        return {};
    }
    const auto standardFolder = folders::standardized(*folder);
    std::vector<std::string> inScope;
    for (const auto& path : matchedPaths) {
        // Both sides are standardized for the comparison, but the path is returned in its original
        // spelling.
        if (folders::isWithinFolder(folders::standardized(path), standardFolder)) {
            inScope.push_back(path);
        }
    }
    return inScope;
}

SelectMatches selectMatchesFromSnapshot(const LocalSessionFolderSnapshot& snapshot,
                                        SelectFilter filter) {
    filter.normalize();
    return matchesFromInventory(snapshot.inventory, filter, snapshot.inventory.capturePath);
}

SelectMatches selectMatchesFromSession(const std::optional<std::string>& selectsPath,
                                       const std::optional<std::string>& sessionRoot,
                                       const std::optional<std::string>& captureOneCapturePath,
                                       SelectFilter filter, const CaptureOneSessions& sessions) {
    filter.normalize();
    // An inventory settles the result even when the filter picks nothing from it; the query below
    // runs just when there is no inventory.
    if (auto inventory = sessions.sessionCatalogue().sessionSelectInventory(
            sessionRoot, captureOneCapturePath)) {
        return matchesFromInventory(std::move(*inventory), filter, captureOneCapturePath);
    }
    const auto selects = selectsPath ? trimmedNonEmpty(*selectsPath) : std::nullopt;
    // Without a selects path, or with neither a rating nor a colour to look for, the result is
    // empty and carries no message, so callers don't take it for a failed query.
    if (!selects || (filter.ratings.empty() && filter.colorTags.empty())) {
        return {};
    }
    const auto paths = sessions.imagePathsMatchingSelectFilter(*selects, sessionRoot, filter);
    if (!paths) {
        return SelectMatches{.message = paths.error().description()};
    }
    return SelectMatches{
        .filteredPaths = selectPathsInScope(*paths, filter.scope, captureOneCapturePath),
        .allMatchedPaths = *paths,
    };
}

FolderCount selectsFolderCount(const FolderScanner& scanner, const std::vector<std::string>& paths,
                               const MetadataByStem& metadataByStem) {
    auto count = scanner.fileListCount(paths, false, metadataByStem);
    const auto listed = static_cast<int>(paths.size());
    // The scanner counts a repeated path once, so a list with repeats also falls through. With 5
    // listed paths and 4 images found, both totals below become 5.
    if (count.imageCount >= listed) {
        return count;
    }
    count.fileCount = listed;
    count.imageCount = listed;
    count.extensionCounts.clear();
    for (const auto& path : paths) {
        // A name without extension stays in the totals but gets no tally, so the tallies can add
        // up to less than the file count.
        const auto extension = folders::nameExtension(folders::lastPathComponent(path));
        if (!extension.empty()) {
            ++count.extensionCounts[folders::uppercasedName(extension)];
        }
    }
    return count;
}

}  // namespace lumora
