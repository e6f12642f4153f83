/*
 * Turns the two stored folder roots and the last report into the section's texts, button state,
 * panel start folder and missing roots. The functions share no state. Stored and report roots go
 * through compareSectionRootPath before use, so a blank one counts as no folder, while the session
 * folder is passed on as given.
 */
#include "ui/side/FolderCompareSectionRules.h"

#include "model/TrimmedText.h"
#include "ui/FolderComparePopoverRules.h"

namespace lumora {

std::string_view compareSectionSlotTitle(CompareSectionSlot slot) {
    return slot == CompareSectionSlot::first ? "Folder 1" : "Folder 2";
}

std::string_view compareSectionPanelMessage(CompareSectionSlot slot) {
    return slot == CompareSectionSlot::first ? "Choose Folder 1 for comparison."
                                             : "Choose Folder 2 for comparison.";
}

std::optional<std::string> compareSectionRootPath(const std::optional<std::string>& root) {
    return root ? trimmedNonEmpty(*root) : std::nullopt;
}

std::string compareSectionFolderDisplayName(const std::optional<std::string>& root) {
    const auto path = compareSectionRootPath(root);
    return path ? compareFolderDisplayName(path) : "Drag Folder";
}

std::string compareSectionSlotHelpText(CompareSectionSlot slot,
                                       const std::optional<std::string>& root) {
    const auto path = compareSectionRootPath(root);
    return std::string(compareSectionSlotTitle(slot)) + ": " +
           (path ? *path : "drag a folder here from the file manager or choose one");
}

std::string compareSectionAccessibilityValue(const std::optional<std::string>& root) {
    return compareSectionRootPath(root).value_or("No folder selected");
}

bool canOpenCompareSectionReport(bool hasReport, bool isComparing) {
    return hasReport && !isComparing;
}

// A blank own root falls through to the other slot: "  " and " /b " give "/b". The result is empty
// only when neither slot has a folder and sessionFolder is empty too.
std::optional<std::string> compareSectionPanelStartFolder(
    const std::optional<std::string>& ownRoot, const std::optional<std::string>& otherRoot,
    const std::optional<std::string>& sessionFolder) {
    if (auto own = compareSectionRootPath(ownRoot)) {
        return own;
    }
    if (auto other = compareSectionRootPath(otherRoot)) {
        return other;
    }
    return sessionFolder;
}

CompareSectionRootFill filledCompareSectionRoots(const std::optional<std::string>& captureRoot,
                                                 const std::optional<std::string>& outputRoot,
                                                 const FolderCompareReport* report,
                                                 const std::optional<std::string>& sessionFolder) {
    CompareSectionRootFill fill;
    // The outer optional says whether to write the slot, the inner one what to write. With a
    // folder in the slot the outer stays empty; without one it is always set, even around an empty
    // inner value, so a blank root with no replacement is written as none.
    if (!compareSectionRootPath(captureRoot)) {
        auto fromReport =
            report != nullptr ? compareSectionRootPath(report->captureRootPath) : std::nullopt;
        fill.captureRoot = fromReport ? fromReport : sessionFolder;
    }
    // Folder 2 has no session fallback, so without a usable report root its field holds an empty
    // inner value.
    if (!compareSectionRootPath(outputRoot)) {
        fill.outputRoot =
            report != nullptr ? compareSectionRootPath(report->outputRootPath) : std::nullopt;
    }
    return fill;
}

}  // namespace lumora
