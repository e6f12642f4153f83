#pragma once

#include <optional>
#include <string>
#include <vector>

#include "captureone/accessibility/AccessibilityWalker.h"
#include "captureone/accessibility/ToolPanelAutomation.h"
#include "platform/Accessibility.h"
#include "platform/Workspace.h"

namespace lumora {

class BridgeContext;

// Capture One's menus and dialogs, driven through Accessibility where the dictionary has no
// verb. Every step needs this process trusted and reports a missing element as none, false or
// its message.
class CaptureOneMenus final {
public:
    explicit CaptureOneMenus(BridgeContext& context) : context_(context) {}

    const AccessibilityWalker& accessibilityWalker() const;
    CaptureOneFocusSnapshot captureOneFocusSnapshot(
        const platform::RunningApplication& application);
    // Presses each title of the path in Capture One's menus; none on success, else the message.
    std::optional<std::string> pressCaptureOneMenuPath(
        const platform::RunningApplication& application, const std::vector<std::string>& menuPath);
    // The same path clicked by System Events; none on success, else the message.
    std::optional<std::string> systemEventsMenuClick(
        const platform::RunningApplication& application, const std::vector<std::string>& menuPath);
    bool isSaveStyleDialog(const platform::AccessibilityElement& element) const;
    std::optional<CaptureOneDialogMatch> frontSheetOrDialog();
    // None when the Save Style dialog is open (or its menu command was sent), else the message.
    std::optional<std::string> openSaveStyleDialog();
    // The first non-blank of the element's title, value and description, trimmed; else the
    // same of its children, `depth` levels down.
    std::optional<std::string> accessibilityElementText(
        const platform::AccessibilityElement& element, int depth) const;

private:
    BridgeContext& context_;
};

}  // namespace lumora
