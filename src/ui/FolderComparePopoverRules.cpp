/*
 * Decides what the folder comparison popover shows and how it behaves: whether a comparison may
 * start, where a folder panel opens, how large the popover is, which clicks leave it open and how
 * its labels read. The functions keep no state between calls; results follow from the arguments,
 * apart from the locale used to group digits in counts.
 */
#include "ui/FolderComparePopoverRules.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "folders/FolderPaths.h"
#include "model/FileKinds.h"
#include "model/TrimmedText.h"
#include "text/Text.h"

namespace lumora {

namespace {

// Expects an absolute path: the first character is taken to be the slash and skipped. Empty parts
// are dropped, so "/a//b/" gives "/", "a", "b".
std::vector<std::string> comparePopoverRulesComponents(const std::string& path) {
    std::vector<std::string> components{"/"};
    std::size_t start = 1;
    while (start < path.size()) {
        auto end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        if (end > start) {
            components.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return components;
}

}  // namespace

bool canCompareFolders(const std::optional<std::string>& captureRoot,
                       const std::optional<std::string>& outputRoot, bool isComparing) {
    // A root that is blank after trimming counts as not chosen.
    return captureRoot && trimmedNonEmpty(*captureRoot) && outputRoot &&
           trimmedNonEmpty(*outputRoot) && !isComparing;
}

std::string compareFoldersPathSignature(const std::optional<std::string>& sessionCapturePath,
                                        const std::optional<std::string>& sessionOutputPath,
                                        const std::optional<std::string>& compareCaptureRoot,
                                        const std::optional<std::string>& compareOutputRoot) {
    // The fixed order and separators make a path that moves from one slot to another change the
    // signature. An absent path and an empty one read the same.
    return sessionCapturePath.value_or("") + "|" + sessionOutputPath.value_or("") + "|" +
           compareCaptureRoot.value_or("") + "|" + compareOutputRoot.value_or("");
}

std::optional<std::string> initialComparePanelDirectory(const std::optional<std::string>& left,
                                                        const std::optional<std::string>& right) {
    if (left && right) {
        const auto a = comparePopoverRulesComponents(folders::standardized(*left));
        const auto b = comparePopoverRulesComponents(folders::standardized(*right));
        std::string common;
        std::size_t shared = 0;
        // Compares whole components, not characters: "/Jobs/A1" and "/Jobs/A12" share "/Jobs", not
        // "/Jobs/A1". Both lists begin with "/", so two given paths always have at least that in
        // common.
        while (shared < a.size() && shared < b.size() && a[shared] == b[shared]) {
            common = shared == 0 ? "/" : folders::joinedPath(common, a[shared]);
            ++shared;
        }
        if (shared > 0) {
            return common;
        }
    }
    if (left) {
        return left;
    }
    return right;
}

double compareColumnsHeight(std::optional<double> visibleScreenHeight, bool hasReport) {
    const double available = visibleScreenHeight ? *visibleScreenHeight - 260 : 500;
    // With a report, a screen height of 700 gives 440, and the result stays between 300 and 520.
    // Without one it is 282 at any screen height, since the floor of 300 already exceeds that cap.
    return std::min(std::max(available, 300.0), hasReport ? 520.0 : 282.0);
}

PopoverSize fittedComparePopoverSize(PopoverSize fitting,
                                     std::optional<double> visibleScreenHeight) {
    PopoverSize size{std::max(fitting.width, 1094.0), std::max(fitting.height, 430.0)};
    if (visibleScreenHeight) {
        // The minimum of 430 wins over the screen limit: a screen of 700 caps the height at 652,
        // but one of 400 still gives 430. Width is not limited by the screen.
        size.height = std::min(std::max(*visibleScreenHeight - 48, 430.0), size.height);
    }
    return size;
}

bool compareClickKeepsPopoverOpen(const void* eventWindow, const void* popoverWindow,
                                  const void* anchorWindow) {
    if (eventWindow == nullptr || popoverWindow == nullptr) {
        return false;
    }
    if (eventWindow == popoverWindow) {
        return true;
    }
    // A click in the anchor's window does not keep the popover open, while one in some third
    // window does. With no anchor known, only clicks in the popover itself keep it open.
    return anchorWindow != nullptr && eventWindow != anchorWindow;
}

std::string compareFolderDisplayName(const std::optional<std::string>& root) {
    if (!root) {
        return "No folder";
    }
    const auto standardized = folders::standardized(*root);
    const auto name = folders::lastPathComponent(standardized);
    // A path without a last component is shown whole, so the label is not blank.
    return name.empty() ? standardized : name;
}

std::string compareFolderCountText(int visibleCount, int totalCount) {
    // The total is added only when it differs: 15 of 20 reads "Folders 15 / 20", 20 of 20 "Folders
    // 20".
    if (visibleCount == totalCount) {
        return "Folders " + text::groupedCount(totalCount);
    }
    return "Folders " + text::groupedCount(visibleCount) + " / " + text::groupedCount(totalCount);
}

std::string compareSizeText(const std::optional<FolderCount>& rootCount) {
    // Without a count the size is a dash, whereas the file count below falls back to 0.
    return rootCount ? "Size " + formattedByteCount(rootCount->byteCount) : "Size \u2014";
}

std::string compareFileCountText(const std::optional<FolderCount>& rootCount) {
    return "Files " + text::groupedCount(rootCount ? rootCount->fileCount : 0);
}

std::span<const char* const> folderDropMimeTypes() {
    // Static storage keeps the returned span valid after the call.
    static constexpr const char* types[] = {"text/uri-list", "text/plain"};
    return types;
}

}  // namespace lumora
