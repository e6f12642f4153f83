/*
 * Builds the element tree as a flat map by key, in which elements name their parent and children
 * by key, so parents have to be added before their children.
 */
#include "sim/accessibility/SimulatedAccessibilityElements.h"

namespace lumora::sim {

SimulatedElement& SimulatedInterfaceBuilder::add(std::string_view parentKey, std::string key,
                                                 std::string role,
                                                 std::optional<SimulatedFrame> frame,
                                                 std::string_view listAttribute) {
    SimulatedElement element;
    element.key = key;
    element.parentKey = std::string(parentKey);
    element.role = std::move(role);
    // With an unknown parent the element is still stored, but no list names it and its frame
    // defaults to all zeros.
    if (SimulatedElement* parent = find(parentKey)) {
        parent->elementLists[std::string(listAttribute)].push_back(key);
        element.frame = frame.value_or(parent->frame);
    } else {
        element.frame = frame.value_or(SimulatedFrame{});
    }
    // Adding a key again replaces the whole element. The returned reference stays valid while
    // others are added, since map nodes do not move.
    auto [entry, inserted] = elements_.insert_or_assign(key, std::move(element));
    (void)inserted;
    return entry->second;
}

void SimulatedInterfaceBuilder::alsoList(std::string_view ownerKey, std::string_view listAttribute,
                                         std::string_view elementKey) {
    if (SimulatedElement* owner = find(ownerKey)) {
        owner->elementLists[std::string(listAttribute)].emplace_back(elementKey);
    }
}

SimulatedElement* SimulatedInterfaceBuilder::find(std::string_view key) {
    const auto found = elements_.find(key);
    return found == elements_.end() ? nullptr : &found->second;
}

}  // namespace lumora::sim
