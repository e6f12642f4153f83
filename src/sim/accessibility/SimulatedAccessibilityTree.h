#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/Accessibility.h"
#include "platform/InputEvents.h"
#include "sim/accessibility/SimulatedAccessibilityElements.h"

namespace lumora::sim {

class SimulatedCaptureOne;

// The simulated Capture One's user interface as the Accessibility interface shows it: the
// application, its menu bar and open menus, its window with the tools area, and the Save Style
// dialog, built from the application's state. The tree is rebuilt whenever what it shows
// changes shape; an element keeps its handle while it is shown, and a handle of an element
// that went away answers "invalid element". Pressing, setting and clicking change the state.
//
// Posted mouse and key events reach it through `SimulatedInputEvents`: a click lands on the
// element under the point (the front window first, later siblings in front of earlier ones).
class SimulatedAccessibilityTree final : public platform::Accessibility {
public:
    explicit SimulatedAccessibilityTree(SimulatedCaptureOne& captureOne);
    SimulatedAccessibilityTree(const SimulatedAccessibilityTree&) = delete;
    SimulatedAccessibilityTree& operator=(const SimulatedAccessibilityTree&) = delete;

    bool isProcessTrusted() const override;
    platform::AccessibilityElement applicationElement(std::int32_t processID) override;
    platform::AccessibilityElement systemWideElement() override;
    std::expected<platform::AccessibilityValue, platform::AccessibilityError> attributeValue(
        const platform::AccessibilityElement& element, std::string_view attribute) override;
    std::expected<void, platform::AccessibilityError> setAttributeValue(
        const platform::AccessibilityElement& element, std::string_view attribute,
        const platform::AccessibilityValue& value) override;
    std::expected<void, platform::AccessibilityError> performAction(
        const platform::AccessibilityElement& element, std::string_view action) override;
    std::expected<platform::AccessibilityElement, platform::AccessibilityError> elementAtPosition(
        const platform::AccessibilityElement& application,
        platform::AccessibilityPoint point) override;

    // A posted mouse event; `targetProcessID` none: the system's event stream.
    void receiveMouseEvent(platform::MouseEventKind kind, platform::AccessibilityPoint point,
                           std::optional<std::int32_t> targetProcessID);
    void receiveKeyEvent(std::uint16_t virtualKeyCode, bool keyDown,
                         std::optional<std::int32_t> targetProcessID);

    // The handle of the element with that key while it is shown, for tests that aim at one.
    std::optional<platform::AccessibilityElement> elementForKey(std::string_view key);
    // Clicks that landed, by element key, in order.
    std::vector<std::string> landedClicks() const;

private:
    struct Snapshot;

    template <typename Work>
    auto withCurrentTree(Work&& work);
    // Runs `work` with the state and the element, once the bridge is trusted and the element is
    // shown; otherwise the request fails as a refused or stale one does.
    template <typename Result, typename Work>
    Result withTrustedElement(const platform::AccessibilityElement& element, Work&& work);
    // Rebuilds the elements when the shape changed; called with the state locked.
    void refresh(SimulatedCaptureOneState& state);
    platform::AccessibilityElement handle(const std::string& key);
    const SimulatedElement* elementFor(const platform::AccessibilityElement& element) const;
    std::optional<std::string> hitTest(platform::AccessibilityPoint point) const;

    SimulatedCaptureOne& captureOne_;
    // Guarded by the simulated application's state lock, except `landed_` with its own.
    std::shared_ptr<Snapshot> snapshot_;
    std::map<std::string, SimulatedElement, std::less<>> elements_;
    std::unordered_map<std::string, std::uint64_t> identities_;
    std::unordered_map<std::uint64_t, std::string> keys_;
    std::uint64_t nextIdentity_ = 1;
    std::optional<std::string> mouseDownKey_;

    mutable std::mutex landedMutex_;
    std::vector<std::string> landed_;
};

// Posted events for the simulated application: delivered to its tree, the pointer following
// every mouse event.
class SimulatedInputEvents final : public platform::InputEvents {
public:
    explicit SimulatedInputEvents(SimulatedAccessibilityTree& tree) : tree_(tree) {}

    std::optional<platform::AccessibilityPoint> pointerLocation() const override;
    bool postMouseEvent(platform::MouseEventKind kind, platform::AccessibilityPoint point,
                        std::optional<std::int32_t> targetProcessID) override;
    bool postKeyEvent(std::uint16_t virtualKeyCode, bool keyDown,
                      std::optional<std::int32_t> targetProcessID) override;

private:
    SimulatedAccessibilityTree& tree_;
    mutable std::mutex mutex_;
    platform::AccessibilityPoint pointer_{800, 500};
};

}  // namespace lumora::sim
