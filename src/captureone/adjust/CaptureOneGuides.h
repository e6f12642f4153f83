#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "captureone/accessibility/ToolPanelAutomation.h"
#include "model/SavedAdjustmentReferences.h"
#include "platform/Accessibility.h"
#include "platform/Workspace.h"

namespace lumora {

class BridgeContext;
class CaptureOneCameras;
class CaptureOneMenus;

// The current document's guides: read and made by script, else through the Guides tool.
class CaptureOneGuides final {
public:
    CaptureOneGuides(BridgeContext& context, CaptureOneCameras& cameras, CaptureOneMenus& menus)
        : context_(context), cameras_(cameras), menus_(menus) {}

    // The current document's guide settings, with empty name and file; with
    // `includeAccessibilityRows` the Guides tool's rows replace the script's when they are at
    // least as many. None when nothing could be read.
    std::optional<SavedGuidesReference> readGuideSettings(
        const std::optional<std::string>& cameraIdentifier, bool includeAccessibilityRows);
    // By script, else (when trusted) through the Guides tool; the result is read back and
    // compared. None when applied, else the message to show.
    std::optional<std::string> applySavedGuides(
        const SavedGuidesReference& guides,
        const std::optional<std::string>& cameraIdentifier = std::nullopt);
    // The saved guides with their rows filled in from their preset file when they have none.
    SavedGuidesReference savedGuidePresetFiles(const SavedGuidesReference& reference) const;
    std::optional<std::string> makeGuidesByScript(
        const SavedGuidesReference& guides, const std::optional<std::string>& cameraIdentifier);
    // None once the Guides tool is visible, else the message.
    std::optional<std::string> showGuidesTool(const std::optional<std::string>& cameraIdentifier);
    std::optional<platform::AccessibilityElement> waitForGuidesToolElement(
        const platform::RunningApplication& application, double limit);
    bool waitForGuideRowCount(const platform::RunningApplication& application, std::size_t count,
                              double limit);
    // The element and its descendants with that role in document order, each once, within the
    // full-search limits.
    std::vector<platform::AccessibilityElement> descendantsWithRole(
        std::string_view role, const platform::AccessibilityElement& element) const;
    std::vector<platform::AccessibilityElement> menuItems(
        const platform::AccessibilityElement& element) const;
    // The visible menu item with that trimmed title once one shows, within the limit.
    std::optional<platform::AccessibilityElement> waitForMenuItem(
        std::string_view title, const platform::RunningApplication& application, double limit);

private:
    // A guide row's controls in the Guides tool.
    struct GuideRowControls {
        platform::AccessibilityElement units;
        platform::AccessibilityElement direction;
        platform::AccessibilityElement coordinateField;

        bool operator==(const GuideRowControls&) const = default;
    };

    // The visible Guides tool.
    std::optional<platform::AccessibilityElement> guidesToolElement(
        const platform::RunningApplication& application);
    std::optional<GuideRowControls> guideRowControls(const platform::AccessibilityElement& row);
    std::optional<GuideRowControls> guideRowControlsAt(
        std::size_t index, const platform::RunningApplication& application);
    // Every row's guide, or none when one row cannot be read; waits for the tool when none is
    // given.
    std::optional<std::vector<SavedGuideDefinition>> readGuideRowsByAccessibility(
        const platform::RunningApplication& application,
        const std::optional<platform::AccessibilityElement>& guidesTool);
    // Sets each row's units, direction and distance; none when every row took them.
    std::optional<std::string> setGuideRowsByAccessibility(
        const SavedGuidesReference& guides, const platform::RunningApplication& application);
    // The tool's visible guide rows in order.
    std::vector<platform::AccessibilityElement> guideRows(
        const platform::AccessibilityElement& tool);
    // Its position is not negative and it is larger than 1 by 1.
    bool isVisibleElement(const platform::AccessibilityElement& element) const;
    // Gives the focus back to what Capture One had, when it still runs.
    void restoreCaptureOneFocus(const CaptureOneFocusSnapshot& snapshot);
    std::optional<std::string> applyGuidesByAccessibility(
        const SavedGuidesReference& guides, const std::optional<std::string>& cameraIdentifier,
        const platform::RunningApplication& application);
    // The Guides tool's rows in place of the script's when they are at least as many; with no
    // rows from the script, the tool is shown to read them and the focus given back.
    void addGuideRowsByAccessibility(SavedGuidesReference& settings,
                                     const std::optional<std::string>& cameraIdentifier,
                                     const platform::RunningApplication& application);
    // None once the Guides tool shows, within its limit; else the message.
    std::optional<std::string> waitForVisibleGuidesTool(
        const platform::RunningApplication& application);

    BridgeContext& context_;
    CaptureOneCameras& cameras_;
    CaptureOneMenus& menus_;
};

}  // namespace lumora
