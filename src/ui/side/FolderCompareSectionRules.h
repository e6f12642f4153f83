#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/FolderCompareReport.h"

// What the folder compare section decides: its two folder slots' titles, names, help and
// accessibility texts, when Open and Compare can be pressed, where the folder panel opens and
// which roots it fills in when it comes on screen.
namespace lumora {

// Folder 1 is the capture root, Folder 2 the output root.
enum class CompareSectionSlot { first, second };

// "Folder 1", "Folder 2".
std::string_view compareSectionSlotTitle(CompareSectionSlot slot);
// "Choose Folder 1 for comparison.", "Choose Folder 2 for comparison.".
std::string_view compareSectionPanelMessage(CompareSectionSlot slot);

// The slot's root trimmed; none when it is absent or blank. Everything the section shows or
// hands on is this value.
std::optional<std::string> compareSectionRootPath(const std::optional<std::string>& root);
// "Drag Folder" without a folder, else the folder's last path component ("/" for the root).
std::string compareSectionFolderDisplayName(const std::optional<std::string>& root);
// "Folder 1: /path", or "Folder 1: drag a folder here from the file manager or choose one".
std::string compareSectionSlotHelpText(CompareSectionSlot slot,
                                       const std::optional<std::string>& root);
// The trimmed path, or "No folder selected".
std::string compareSectionAccessibilityValue(const std::optional<std::string>& root);

// A report exists and no comparison runs.
bool canOpenCompareSectionReport(bool hasReport, bool isComparing);

// The slot's own folder, else the other slot's, else the session's document folder.
std::optional<std::string> compareSectionPanelStartFolder(
    const std::optional<std::string>& ownRoot, const std::optional<std::string>& otherRoot,
    const std::optional<std::string>& sessionFolder);

// What the section writes when it comes on screen: only a slot without a folder gets a value
// (Folder 1 the report's capture root, else the session folder; Folder 2 the report's output
// root, else none). An absent field leaves the slot as it is.
struct CompareSectionRootFill {
    std::optional<std::optional<std::string>> captureRoot;
    std::optional<std::optional<std::string>> outputRoot;

    bool operator==(const CompareSectionRootFill&) const = default;
};
CompareSectionRootFill filledCompareSectionRoots(const std::optional<std::string>& captureRoot,
                                                 const std::optional<std::string>& outputRoot,
                                                 const FolderCompareReport* report,
                                                 const std::optional<std::string>& sessionFolder);

}  // namespace lumora
