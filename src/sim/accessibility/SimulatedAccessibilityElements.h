#pragma once

#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Accessibility.h"

namespace lumora::sim {

struct SimulatedCaptureOneState;

// A rectangle in global display coordinates.
struct SimulatedFrame {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool holds(platform::AccessibilityPoint point) const {
        return point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
    }
    platform::AccessibilityPoint center() const { return {x + width / 2, y + height / 2}; }
    bool operator==(const SimulatedFrame&) const = default;
};

using SimulatedResult = std::expected<void, platform::AccessibilityError>;

// One element of the simulated user interface, named by a key that stays the same while the
// element is shown, so that handles to it stay valid across rebuilds. Values that follow the
// application's state are read through `computed`; elements are referred to by key.
struct SimulatedElement {
    using Getter =
        std::function<std::optional<platform::AccessibilityValue>(const SimulatedCaptureOneState&)>;
    using Setter = std::function<SimulatedResult(SimulatedCaptureOneState&,
                                                 const platform::AccessibilityValue&)>;
    using Action = std::function<SimulatedResult(SimulatedCaptureOneState&)>;

    std::string key;
    std::string parentKey;
    std::string role;
    SimulatedFrame frame;
    std::map<std::string, platform::AccessibilityValue, std::less<>> values;
    std::map<std::string, Getter, std::less<>> computed;
    std::map<std::string, Setter, std::less<>> setters;
    std::map<std::string, Action, std::less<>> actions;
    // Element lists ("AXChildren", "AXRows", ...) and single elements ("AXMenu") by key.
    std::map<std::string, std::vector<std::string>, std::less<>> elementLists;
    std::map<std::string, std::string, std::less<>> elementReferences;
    // Takes the keyboard focus through "AXFocused" or a click.
    bool focusable = false;
    // What a posted click that lands on the element does; none: the click does nothing.
    Action click;
    // What Return does while the element has the focus.
    Action returnKey;
};

// Builds the element tree of one layout. Children are listed under their parent's
// "AXChildren" unless another list is named; a child's frame defaults to its parent's.
class SimulatedInterfaceBuilder {
public:
    SimulatedElement& add(std::string_view parentKey, std::string key, std::string role,
                          std::optional<SimulatedFrame> frame = std::nullopt,
                          std::string_view listAttribute = "AXChildren");
    // Lists an element already added under one more attribute of another element.
    void alsoList(std::string_view ownerKey, std::string_view listAttribute,
                  std::string_view elementKey);
    SimulatedElement* find(std::string_view key);

    std::map<std::string, SimulatedElement, std::less<>> take() { return std::move(elements_); }

private:
    std::map<std::string, SimulatedElement, std::less<>> elements_;
};

}  // namespace lumora::sim
