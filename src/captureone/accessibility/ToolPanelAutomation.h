#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "captureone/accessibility/AccessibilityWalker.h"
#include "platform/Accessibility.h"
#include "platform/Clock.h"
#include "platform/InputEvents.h"
#include "platform/Workspace.h"

namespace lumora {

// Which window and element of Capture One had the focus before the bridge worked its windows.
struct CaptureOneFocusSnapshot {
    std::int32_t processID = 0;
    bool wasFrontmost = false;
    std::optional<platform::AccessibilityElement> focusedWindow;
    std::optional<platform::AccessibilityElement> focusedElement;

    bool operator==(const CaptureOneFocusSnapshot&) const = default;
};

// Capture One's Save Style dialog as found: the running application, the window searched and
// the dialog itself (the window, or a sheet or dialog inside it).
struct CaptureOneDialogMatch {
    platform::RunningApplication application;
    platform::AccessibilityElement window;
    platform::AccessibilityElement dialog;

    bool operator==(const CaptureOneDialogMatch&) const = default;
};

// One row of the Export tool's recipe list.
struct ExportRecipeUIRow {
    std::string name;
    bool isChecked = false;
    platform::AccessibilityElement checkbox;

    bool operator==(const ExportRecipeUIRow&) const = default;
};

// Working Capture One's tool panels through Accessibility and posted input: setting a numeric
// field so that Capture One really takes the value, clicks that only land on the element they
// aim at, check-box waits and giving the focus back. Keeps no state; every wait goes through
// the clock. Callers check that the process is trusted first.
class ToolPanelAutomation {
public:
    using Element = platform::AccessibilityElement;

    ToolPanelAutomation(platform::Accessibility& accessibility, platform::InputEvents& inputEvents,
                        platform::Workspace& workspace, platform::Clock& clock);

    const AccessibilityWalker& walker() const { return walker_; }

    // A number as typed into a field: whole numbers without decimals, others with at most four,
    // trailing zeros dropped ("25", "12.5", "0.3333").
    static std::string fieldText(double value);

    // Focuses the field, enters the value, confirms it with Return and reads it back, up to
    // three attempts; true when the field holds the value.
    bool setNumericField(const Element& field, const platform::RunningApplication& application,
                         double value);
    // A left click posted at the point, the pointer put back afterwards; only when Capture One is
    // the active application and the element it shows there is the intended one (or lies within
    // it). False when nothing was posted.
    bool clickAtScreenPoint(double x, double y, const Element& intended,
                            const platform::RunningApplication& application);
    // A left click at the element's centre addressed to Capture One, only when the element is
    // really the one there; true when the click was sent.
    bool clickElementIfHit(const Element& element, const platform::RunningApplication& application);
    // Reads the check box's value up to nine times, 25 ms apart.
    bool waitForCheckBoxValue(const Element& checkbox, std::int64_t value);
    // The names of the checked rows in row order, each once.
    static std::vector<std::string> checkedRecipeNames(const std::vector<ExportRecipeUIRow>& rows);

    // The focus before the bridge acts (windows and element only while Capture One is in front
    // and this process is trusted).
    CaptureOneFocusSnapshot focusSnapshot(const platform::RunningApplication& application);
    // Gives the focus back when Capture One was in front and is still the same process.
    void restoreFocus(const CaptureOneFocusSnapshot& snapshot,
                      const platform::RunningApplication& application, bool restoreElement);

    // Whether the application with that process id is the active one.
    bool isActiveApplication(std::int32_t processID) const;
    // Whether an application with that process id still runs.
    bool isRunning(std::int32_t processID) const;

private:
    // The element Capture One shows at the point is the given one or lies inside it (the hit
    // element and up to three ancestors).
    bool isHit(const Element& element, const platform::RunningApplication& application,
               platform::AccessibilityPoint point) const;
    // The element's centre when its frame is readable and larger than 1 by 1.
    std::optional<platform::AccessibilityPoint> centre(const Element& element) const;

    platform::Accessibility& accessibility_;
    platform::InputEvents& inputEvents_;
    platform::Workspace& workspace_;
    platform::Clock& clock_;
    AccessibilityWalker walker_;
};

}  // namespace lumora
