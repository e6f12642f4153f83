#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/FolderCount.h"

// The compare popover's own decisions: when Compare is possible, when it prepares its folders
// again, where the folder panel opens, how tall its columns and its window are, which clicks
// keep it open and the column captions.
namespace lumora {

// Both roots non-blank and no comparison running.
bool canCompareFolders(const std::optional<std::string>& captureRoot,
                       const std::optional<std::string>& outputRoot, bool isComparing);

// The session's capture and output paths and the two compare roots, absent as empty, joined
// by "|".
std::string compareFoldersPathSignature(const std::optional<std::string>& sessionCapturePath,
                                        const std::optional<std::string>& sessionOutputPath,
                                        const std::optional<std::string>& compareCaptureRoot,
                                        const std::optional<std::string>& compareOutputRoot);

// The deepest folder both roots share, else the left root, else the right one.
std::optional<std::string> initialComparePanelDirectory(const std::optional<std::string>& left,
                                                        const std::optional<std::string>& right);

// The screen's visible height less 260 (500 without a screen), at least 300, at most 282
// without a report and 520 with one.
double compareColumnsHeight(std::optional<double> visibleScreenHeight, bool hasReport);

struct PopoverSize {
    double width = 0;
    double height = 0;

    bool operator==(const PopoverSize&) const = default;
};
// At least 1094 x 430; the height capped at the visible height less 48, never below 430.
PopoverSize fittedComparePopoverSize(PopoverSize fitting,
                                     std::optional<double> visibleScreenHeight);

// A click keeps the compare popover open when it lands in the popover's window, or in a window
// other than the one holding its anchor. Windows are compared by identity; null is unknown.
bool compareClickKeepsPopoverOpen(const void* eventWindow, const void* popoverWindow,
                                  const void* anchorWindow);

// "No folder", or the root's last component ("/" for the root folder).
std::string compareFolderDisplayName(const std::optional<std::string>& root);
// "Folders 9" or "Folders 4 / 9".
std::string compareFolderCountText(int visibleCount, int totalCount);
// "Size 1.5 MB" or "Size —".
std::string compareSizeText(const std::optional<FolderCount>& rootCount);
// "Files 12".
std::string compareFileCountText(const std::optional<FolderCount>& rootCount);

// The drop types a folder target takes, in order: file URLs, then text holding a URL or a path.
// (A folder has no type of its own here.)
std::span<const char* const> folderDropMimeTypes();

}  // namespace lumora
