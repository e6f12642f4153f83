/*
 * Drives Capture One's menus to reach the Save Style dialog and recognises that dialog among the
 * application's windows. Opening it first looks for a dialog already on screen, then presses the
 * menu path through Accessibility, and only when no dialog appears has System Events click the
 * same path. Menu methods answer with an empty optional for success and a message for failure, so
 * a returned value means the step did not work. Nothing is cached here: the application, its
 * windows and the walker are fetched from the shared context on each call.
 */
#include "captureone/accessibility/CaptureOneMenus.h"

#include <algorithm>

#include "captureone/accessibility/MenuScripting.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/CaptureOneServiceError.h"
#include "text/Text.h"

namespace lumora {

namespace {

using platform::AccessibilityElement;

constexpr std::string_view accessibilityMessage =
    "Allow accessibility access for Lumora to save Capture One styles";
constexpr double menuOpenPause = 0.24;
constexpr double menuStepPause = 0.12;
constexpr double systemEventsTimeout = 3;
constexpr int activationChecks = 10;
constexpr double activationCheckInterval = 0.03;
// Thirteen looks have twelve pauses of 0.05 between them, so a dialog gets about 0.6 to appear
// after a successful press.
constexpr int dialogLooks = 13;
constexpr double dialogLookInterval = 0.05;

std::string joinedTitles(const std::vector<std::string>& menuPath) {
    std::string joined;
    for (const auto& title : menuPath) {
        if (!joined.empty()) {
            joined += " > ";
        }
        joined += title;
    }
    return joined;
}

}  // namespace

CaptureOneFocusSnapshot CaptureOneMenus::captureOneFocusSnapshot(
    const platform::RunningApplication& application) {
    return context_.toolPanels().focusSnapshot(application);
}

std::optional<std::string> CaptureOneMenus::pressCaptureOneMenuPath(
    const platform::RunningApplication& application, const std::vector<std::string>& menuPath) {
    // The first title is looked up in the menu bar and at least one more must follow it, so a
    // shorter path is refused before anything is pressed.
    if (menuPath.size() < 2) {
        return "Invalid Capture One menu path";
    }
    const AccessibilityWalker& walker = context_.accessibilityWalker();
    platform::Accessibility& accessibility = walker.accessibility();
    if (!accessibility.isProcessTrusted()) {
        return std::string(accessibilityMessage);
    }
    platform::Clock& clock = context_.runner().clock();
    // This pause comes before the menu bar is read, because callers may have only just brought the
    // application forward.
    clock.sleepFor(menuOpenPause);
    const auto menuBar = walker.elementAttribute(
        "AXMenuBar", accessibility.applicationElement(application.processID));
    if (!menuBar) {
        return "Capture One menu bar is not available";
    }
    auto current = walker.axChildWithTitle(menuPath.front(), *menuBar);
    if (!current) {
        return "Capture One could not find the " + menuPath.front() + " menu";
    }
    if (!accessibility.performAction(*current, "AXPress")) {
        return "Capture One could not open the " + menuPath.front() + " menu";
    }
    clock.sleepFor(menuStepPause);
    // Each round starts with current as the item just pressed, finds the menu under it, and
    // presses the next title there. For Adjustments, Styles, Save Custom Style… the bar item is
    // pressed above, and the rounds for index 1 and 2 press the other two. A failure returns at
    // once and leaves the menus pressed so far as they are.
    for (std::size_t index = 1; index < menuPath.size(); ++index) {
        const std::string& title = menuPath[index];
        auto menu = walker.elementAttribute("AXMenu", *current);
        if (!menu) {
            // The menu is not always reachable as an attribute of its item, so the item's
            // descendants are searched for an element with the menu role.
            menu = walker.findElementWithRole(*current, AccessibilityWalker::fullSearch, "AXMenu");
        }
        if (!menu) {
            return "Capture One could not open the " + title + " menu";
        }
        const auto item = walker.axChildWithTitle(title, *menu);
        if (!item) {
            return "Capture One could not find " + title;
        }
        if (!accessibility.performAction(*item, "AXPress")) {
            return "Capture One could not select " + title;
        }
        // The pause gives a submenu time to open before the next round reads it. The last title
        // opens none that is needed here, so no pause follows it.
        if (index + 1 < menuPath.size()) {
            clock.sleepFor(menuStepPause);
        }
        current = item;
    }
    return std::nullopt;
}

std::optional<std::string> CaptureOneMenus::systemEventsMenuClick(
    const platform::RunningApplication& application, const std::vector<std::string>& menuPath) {
    // The script finds the process by name, so an empty localized name is replaced by a fixed one
    // instead of asking System Events for a process with no name.
    const std::string processName =
        application.localizedName.empty() ? std::string("Capture One") : application.localizedName;
    // The script activates the application by bundle identifier. Without one no script is built,
    // and the caller gets the same message as for a path that is too short.
    const auto script = application.bundleIdentifier
                            ? scripts::systemEventsMenuClickScript(
                                  processName, *application.bundleIdentifier, menuPath)
                            : std::nullopt;
    if (!script) {
        return "Invalid Capture One menu path";
    }
    const auto reply = context_.runAppleScript(*script, systemEventsTimeout);
    // A missing reply and a blank one are treated alike. Trimming also lets the exact comparisons
    // below match when the reply carries a trailing line break.
    const std::string answer = reply ? text::trimmedWhiteSpace(*reply) : std::string();
    if (answer.empty()) {
        return "Capture One did not respond";
    }
    if (answer == "OK") {
        return std::nullopt;
    }
    if (answer == "NO_ACCESSIBILITY") {
        return std::string(accessibilityMessage);
    }
    if (answer == "NO_PROCESS") {
        return "Capture One is not ready for UI scripting";
    }
    // The prefix is followed by the AppleScript error text, so only the start is compared. The
    // error text itself is dropped and the message names the path instead.
    if (answer.starts_with("MENU_FAILED:")) {
        return "Capture One could not select " + joinedTitles(menuPath);
    }
    return "Capture One could not open " + joinedTitles(menuPath);
}

// Decides in order of cost: role first, then title, then a search for the name field. An element
// with no readable role fails the first test, since an empty optional differs from all three
// roles.
bool CaptureOneMenus::isSaveStyleDialog(const AccessibilityElement& element) const {
    const AccessibilityWalker& walker = context_.accessibilityWalker();
    const auto role = walker.stringAttribute("AXRole", element);
    if (role != "AXWindow" && role != "AXSheet" && role != "AXDialog") {
        return false;
    }
    if (isSaveStyleDialogTitle(walker.stringAttribute("AXTitle", element))) {
        return true;
    }
    // An untitled or differently titled window must have the dialog subrole before its contents
    // are searched. This keeps ordinary document windows from being walked, and from matching
    // through a field inside them. Sheets and dialogs skip this test.
    if (role == "AXWindow" && walker.stringAttribute("AXSubrole", element) != "AXDialog") {
        return false;
    }
    return walker.findSaveAsNameField(element, AccessibilityWalker::saveAsNameFieldSearch)
        .has_value();
}

std::optional<CaptureOneDialogMatch> CaptureOneMenus::frontSheetOrDialog() {
    const AccessibilityWalker& walker = context_.accessibilityWalker();
    platform::Accessibility& accessibility = walker.accessibility();
    const auto application = context_.runningCaptureOneApplication();
    if (!accessibility.isProcessTrusted() || !application) {
        return std::nullopt;
    }
    const auto applicationElement = accessibility.applicationElement(application->processID);
    std::vector<AccessibilityElement> windows;
    // The focused window goes first so that its dialog wins when several windows would match. It
    // normally appears in the window list too, and the comparison below keeps it from being
    // examined twice.
    if (auto focused = walker.elementAttribute("AXFocusedWindow", applicationElement)) {
        windows.push_back(*focused);
    }
    for (const auto& window : walker.elementListAttribute("AXWindows", applicationElement)) {
        if (std::ranges::find(windows, window) == windows.end()) {
            windows.push_back(window);
        }
    }
    for (const auto& window : windows) {
        if (isSaveStyleDialog(window)) {
            // Here the window is itself the dialog, so it fills both the window and the element of
            // the match. In the loop below the two differ: the window is the owner and the element
            // is the sheet or child found in it.
            return CaptureOneDialogMatch{*application, window, window};
        }
        for (const auto attribute : {"AXSheets", "AXChildren"}) {
            for (const auto& element : walker.elementListAttribute(attribute, window)) {
                if (isSaveStyleDialog(element)) {
                    return CaptureOneDialogMatch{*application, window, element};
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> CaptureOneMenus::openSaveStyleDialog() {
    const auto application = context_.runningCaptureOneApplication();
    if (!application) {
        return std::string(captureOneNotRunningMessage);
    }
    // An open dialog counts as success and the menu is left alone, so calling this again does not
    // send the command twice.
    if (frontSheetOrDialog()) {
        return std::nullopt;
    }
    platform::Clock& clock = context_.runner().clock();
    context_.workspace().activate(application->processID);
    // Waits only while the application is not yet active, at most ten times 0.03. The menu press
    // is tried even if it never becomes active.
    for (int check = 0; check < activationChecks; ++check) {
        if (!context_.toolPanels().isActiveApplication(application->processID)) {
            clock.sleepFor(activationCheckInterval);
        }
    }
    // The menu press returns a message on failure and nothing on success, hence the negation. The
    // message is not kept, because the System Events attempt below supplies the final answer.
    const bool pressed = !pressCaptureOneMenuPath(*application, saveStyleMenuPath());
    // After a press the dialog may take a moment; after a failed press it is looked for once,
    // in case an earlier step opened it.
    const int looks = pressed ? dialogLooks : 1;
    for (int look = 0; look < looks; ++look) {
        if (look > 0) {
            clock.sleepFor(dialogLookInterval);
        }
        if (frontSheetOrDialog()) {
            return std::nullopt;
        }
    }
    // Reached both when the press failed and when it worked but no dialog was seen. The result
    // tells whether the click was accepted; the dialog is not looked for again, so a caller that
    // needs its elements must find it itself.
    return systemEventsMenuClick(*application, saveStyleMenuPath());
}

std::optional<std::string> CaptureOneMenus::accessibilityElementText(
    const platform::AccessibilityElement& element, int depth) const {
    const auto& walker = context_.accessibilityWalker();
    for (const std::string_view attribute : {"AXTitle", "AXValue", "AXDescription"}) {
        if (const auto value = walker.stringAttribute(attribute, element)) {
            std::string trimmed = text::trimmedWhiteSpace(*value);
            if (!trimmed.empty()) {
                return trimmed;
            }
        }
    }
    if (depth <= 0) {
        return std::nullopt;
    }
    // Depth first: a child's whole subtree is tried before its next sibling. With a depth of 1 the
    // element and its direct children are read, and with 0 only the element.
    for (const auto& child : walker.elementListAttribute("AXChildren", element)) {
        if (auto found = accessibilityElementText(child, depth - 1)) {
            return found;
        }
    }
    return std::nullopt;
}

const AccessibilityWalker& CaptureOneMenus::accessibilityWalker() const {
    return context_.accessibilityWalker();
}

}  // namespace lumora
