/*
 * Operates Capture One's tool panels through Accessibility and synthetic input: it types numbers
 * into fields, clicks elements, waits for check boxes, and saves and restores the focus. Mouse
 * clicks share two guards, that the application is active and that the element at the point is the
 * intended one or lies inside it, so a click is not sent to something covering the target. Typing
 * a number prefers Accessibility focus and falls back to such a click. A focus snapshot is taken
 * before the work and handed back afterwards to restore the focus.
 */
#include "captureone/accessibility/ToolPanelAutomation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "captureone/adjust/GuidePreset.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr std::uint16_t returnKeyCode = 36;
constexpr int fieldAttempts = 3;
// Fields may show a rounded number, so a value read back counts as equal within this distance:
// 33.33 is accepted for 33.3333.
constexpr double fieldTolerance = 0.02;
constexpr int checkBoxReads = 9;
constexpr double checkBoxReadInterval = 0.025;
// Ancestors walked up from a hit element, the hit element included.
constexpr int hitAncestorSteps = 4;

}  // namespace

ToolPanelAutomation::ToolPanelAutomation(platform::Accessibility& accessibility,
                                         platform::InputEvents& inputEvents,
                                         platform::Workspace& workspace, platform::Clock& clock)
    : accessibility_(accessibility),
      inputEvents_(inputEvents),
      workspace_(workspace),
      clock_(clock),
      walker_(accessibility) {}

std::string ToolPanelAutomation::fieldText(double value) {
    // Rounded half away from zero, as std::round does.
    if (std::fabs(std::round(value) - value) < 0.0001) {
        return fmt::format("{:.0f}", value);
    }
    std::string formatted = fmt::format("{:.4f}", value);
    while (formatted.ends_with('0')) {
        formatted.pop_back();
    }
    if (formatted.ends_with('.')) {
        formatted += '0';
    }
    return formatted;
}

std::optional<platform::AccessibilityPoint> ToolPanelAutomation::centre(
    const Element& element) const {
    const auto position = walker_.pointAttribute("AXPosition", element);
    const auto size = walker_.sizeAttribute("AXSize", element);
    // An element no larger than 1 in either direction has no usable middle to click. Writing the
    // test as a negated comparison also rejects a size that is not a number. A position of 100, 40
    // with a size of 20 by 10 gives 110, 45.
    if (!position || !size || !(size->width > 1) || !(size->height > 1)) {
        return std::nullopt;
    }
    return platform::AccessibilityPoint{position->x + size->width / 2,
                                        position->y + size->height / 2};
}

bool ToolPanelAutomation::isActiveApplication(std::int32_t processID) const {
    for (const auto& application : workspace_.runningApplications()) {
        // The first application marked active decides the answer, and none marked active means
        // false.
        if (application.isActive) {
            return application.processID == processID;
        }
    }
    return false;
}

bool ToolPanelAutomation::isRunning(std::int32_t processID) const {
    const auto applications = workspace_.runningApplications();
    return std::ranges::any_of(applications, [&](const platform::RunningApplication& application) {
        return application.processID == processID;
    });
}

bool ToolPanelAutomation::isHit(const Element& element,
                                const platform::RunningApplication& application,
                                platform::AccessibilityPoint point) const {
    const auto applicationElement = accessibility_.applicationElement(application.processID);
    const auto hit = accessibility_.elementAtPosition(applicationElement, point);
    if (!hit) {
        return false;
    }
    // The hit test may return something nested in the wanted element, such as a label inside a
    // button, so its parents are compared as well. With four steps the hit element and three
    // ancestors are checked, and a deeper nesting counts as a miss.
    std::optional<Element> candidate = *hit;
    for (int step = 0; step < hitAncestorSteps && candidate; ++step) {
        if (*candidate == element) {
            return true;
        }
        candidate = walker_.elementAttribute("AXParent", *candidate);
    }
    return false;
}

// Each attempt focuses the field, sets its text, checks that the text arrived, focuses again,
// presses Return and reads the value once more. True is returned only when the value still holds
// after Return, since the application may reject or change it on commit. False means that all
// three attempts failed, and the field may then show something other than its earlier value.
bool ToolPanelAutomation::setNumericField(const Element& field,
                                          const platform::RunningApplication& application,
                                          double value) {
    const std::string typed = fieldText(value);
    const auto readBack = [&] { return walker_.stringAttribute("AXValue", field); };
    const auto holdsValue = [&](const std::optional<std::string>& shown) {
        const auto number = numberFromFieldText(shown);
        return number && std::fabs(*number - value) <= fieldTolerance;
    };
    // A click only lands on the field itself, so a covered field fails the attempt instead of
    // typing into whatever covers it.
    const auto focusOrClick = [&] {
        if (accessibility_.setAttributeValue(field, "AXFocused", true)) {
            return true;
        }
        const auto point = centre(field);
        return point && clickAtScreenPoint(point->x, point->y, field, application);
    };
    for (int attempt = 1; attempt <= fieldAttempts; ++attempt) {
        // The last attempt skips its pause, as nothing follows that would need it.
        const bool last = attempt == fieldAttempts;
        const auto failAttempt = [&](double wait) {
            if (!last) {
                clock_.sleepFor(wait);
            }
        };
        if (!focusOrClick()) {
            failAttempt(0.08);
            continue;
        }
        (void)accessibility_.setAttributeValue(field, "AXValue", typed);
        const auto entered = readBack();
        // The text is accepted if it equals what was typed, or if it reads as a number within the
        // tolerance, which allows for a field that reformats its content.
        if (!(entered && text::trimmedWhiteSpace(*entered) == typed) && !holdsValue(entered)) {
            failAttempt(0.08);
            continue;
        }
        // Return goes to whatever holds the focus: without the field focused, nothing is sent.
        if (!focusOrClick()) {
            failAttempt(0.12);
            continue;
        }
        // The application is activated before the key events, and the short pauses separate
        // activation, key down and key up. The longer pause after them gives the field time to
        // commit before it is read.
        workspace_.activate(application.processID);
        clock_.sleepFor(0.04);
        inputEvents_.postKeyEvent(returnKeyCode, true, application.processID);
        clock_.sleepFor(0.03);
        inputEvents_.postKeyEvent(returnKeyCode, false, application.processID);
        clock_.sleepFor(0.18);
        if (holdsValue(readBack())) {
            return true;
        }
        failAttempt(0.12);
    }
    return false;
}

bool ToolPanelAutomation::clickAtScreenPoint(double x, double y, const Element& intended,
                                             const platform::RunningApplication& application) {
    const platform::AccessibilityPoint point{x, y};
    // Both guards run before any event is posted, so a refused click leaves the pointer and the
    // application untouched.
    if (!isActiveApplication(application.processID) || !isHit(intended, application, point)) {
        return false;
    }
    // The click is posted without naming a process and can move the real pointer, so the pointer's
    // place is read first and put back at the end.
    const auto pointer = inputEvents_.pointerLocation();
    if (!inputEvents_.postMouseEvent(platform::MouseEventKind::leftButtonDown, point,
                                     std::nullopt)) {
        return false;
    }
    clock_.sleepFor(0.08);
    // The outcome is stored instead of returned at once, so the pointer is restored even when the
    // release could not be posted.
    const bool released =
        inputEvents_.postMouseEvent(platform::MouseEventKind::leftButtonUp, point, std::nullopt);
    clock_.sleepFor(0.08);
    if (pointer) {
        inputEvents_.postMouseEvent(platform::MouseEventKind::moved, *pointer, std::nullopt);
    }
    return released;
}

// Unlike the click at a screen point, this one is posted to the application's own process, without
// pauses and without moving the pointer back. True means that both events were posted, not that
// the element reacted; a check box can be confirmed with the wait below.
bool ToolPanelAutomation::clickElementIfHit(const Element& element,
                                            const platform::RunningApplication& application) {
    if (!isActiveApplication(application.processID)) {
        return false;
    }
    const auto point = centre(element);
    if (!point || !isHit(element, application, *point)) {
        return false;
    }
    return inputEvents_.postMouseEvent(platform::MouseEventKind::leftButtonDown, *point,
                                       application.processID) &&
           inputEvents_.postMouseEvent(platform::MouseEventKind::leftButtonUp, *point,
                                       application.processID);
}

// Reads at once and then after each pause, nine reads with eight pauses of 0.025, so it gives up
// after about 0.2. An unreadable value counts as not yet equal.
bool ToolPanelAutomation::waitForCheckBoxValue(const Element& checkbox, std::int64_t value) {
    for (int read = 1; read <= checkBoxReads; ++read) {
        if (walker_.integerAttribute("AXValue", checkbox) == value) {
            return true;
        }
        if (read < checkBoxReads) {
            clock_.sleepFor(checkBoxReadInterval);
        }
    }
    return false;
}

std::vector<std::string> ToolPanelAutomation::checkedRecipeNames(
    const std::vector<ExportRecipeUIRow>& rows) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const auto& row : rows) {
        // The set only filters repeats while the vector keeps the order of the rows. Checked rows
        // B, A, B give B, A. An unchecked row does not enter the set, so a later checked row of
        // the same name still counts.
        if (row.isChecked && seen.insert(row.name).second) {
            names.push_back(row.name);
        }
    }
    return names;
}

CaptureOneFocusSnapshot ToolPanelAutomation::focusSnapshot(
    const platform::RunningApplication& application) {
    CaptureOneFocusSnapshot snapshot;
    snapshot.processID = application.processID;
    // When another application is in front there is no focus here worth restoring, so the snapshot
    // keeps only the process ID and restoring it later does nothing.
    if (!isActiveApplication(application.processID)) {
        return snapshot;
    }
    snapshot.wasFrontmost = true;
    if (accessibility_.isProcessTrusted()) {
        snapshot.focusedWindow = walker_.elementAttribute(
            "AXFocusedWindow", accessibility_.applicationElement(application.processID));
        // The focused element is read from the system-wide element, which reports the focus of the
        // active application; the check above has established which one that is.
        snapshot.focusedElement =
            walker_.elementAttribute("AXFocusedUIElement", accessibility_.systemWideElement());
    }
    return snapshot;
}

void ToolPanelAutomation::restoreFocus(const CaptureOneFocusSnapshot& snapshot,
                                       const platform::RunningApplication& application,
                                       bool restoreElement) {
    // The process ID must match because the snapshot's elements belong to that process. After a
    // restart they would refer to nothing in the new one.
    if (!snapshot.wasFrontmost || application.processID != snapshot.processID ||
        !isRunning(application.processID)) {
        return;
    }
    if (accessibility_.isProcessTrusted()) {
        // The window comes before the element, since focusing and raising a window can move the
        // focus within it. Failures are ignored: restoring is a best effort and the caller gets no
        // result.
        if (snapshot.focusedWindow) {
            (void)accessibility_.setAttributeValue(
                accessibility_.applicationElement(application.processID), "AXFocusedWindow",
                *snapshot.focusedWindow);
            (void)accessibility_.performAction(*snapshot.focusedWindow, "AXRaise");
        }
        if (snapshot.focusedElement && restoreElement) {
            (void)accessibility_.setAttributeValue(*snapshot.focusedElement, "AXFocused", true);
        }
    }
    // Activation is left out when the application is already in front, and it is still tried
    // without Accessibility trust, as it does not depend on it.
    if (!isActiveApplication(application.processID)) {
        workspace_.activate(application.processID);
    }
}

}  // namespace lumora
