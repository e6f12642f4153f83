/*
 * Stands in for the platform's accessibility interface with a tree of elements held in memory.
 * Tests build the tree through setters that work whether or not the process is trusted, while
 * reads, writes, actions and hit tests first check trust and then that the element is known. The
 * state is shared under one mutex, which is released before a test's action handler runs. Parent
 * and child links are ordinary attributes, so hit testing walks the same data that attribute reads
 * return.
 */
#include "support/FakeAccessibility.h"

#include <optional>

namespace lumora::platform {

namespace {

// The frame includes its left and top edges but not its right and bottom ones: an origin of 10 and
// a width of 30 hold x from 10 up to, but not including, 40. A missing or wrongly typed position
// or size holds no point.
bool frameHolds(const std::optional<AccessibilityValue>& position,
                const std::optional<AccessibilityValue>& size, AccessibilityPoint point) {
    if (!position || !size) {
        return false;
    }
    const auto* origin = std::get_if<AccessibilityPoint>(&*position);
    const auto* extent = std::get_if<AccessibilitySize>(&*size);
    return origin != nullptr && extent != nullptr && point.x >= origin->x && point.y >= origin->y &&
           point.x < origin->x + extent->width && point.y < origin->y + extent->height;
}

}  // namespace

AccessibilityElement FakeAccessibility::makeElement(
    std::map<std::string, AccessibilityValue> attributes) {
    std::lock_guard lock(mutex_);
    // The counter moves on with every element, so two made here never share an identity.
    const AccessibilityElement element(nextIdentity_++);
    Node& node = nodes_[element];
    for (auto& [name, value] : attributes) {
        node.attributes.emplace(name, std::move(value));
    }
    return element;
}

void FakeAccessibility::setAttribute(const AccessibilityElement& element,
                                     const std::string& attribute, AccessibilityValue value) {
    std::lock_guard lock(mutex_);
    // Creates the node if the element is unknown, and ignores the settable marks, which bind
    // setAttributeValue alone.
    nodes_[element].attributes[attribute] = std::move(value);
}

void FakeAccessibility::removeAttribute(const AccessibilityElement& element,
                                        const std::string& attribute) {
    std::lock_guard lock(mutex_);
    // Looks up with find because indexing would add the element, and a removal must not make an
    // unknown one valid.
    if (auto found = nodes_.find(element); found != nodes_.end()) {
        if (auto entry = found->second.attributes.find(attribute);
            entry != found->second.attributes.end()) {
            found->second.attributes.erase(entry);
        }
    }
}

void FakeAccessibility::appendChild(const AccessibilityElement& parent,
                                    const AccessibilityElement& child) {
    std::lock_guard lock(mutex_);
    auto& children = nodes_[parent].attributes["AXChildren"];
    // Covers a first child as well as an AXChildren set to something other than a list, which is
    // replaced by an empty one.
    if (!std::holds_alternative<std::vector<AccessibilityElement>>(children)) {
        children = std::vector<AccessibilityElement>{};
    }
    std::get<std::vector<AccessibilityElement>>(children).push_back(child);
    // Points the child at its newest parent. An earlier parent keeps the child in its own list, so
    // a tree built by hand can hold an element twice.
    nodes_[child].attributes["AXParent"] = parent;
}

void FakeAccessibility::makeSettable(const AccessibilityElement& element,
                                     const std::string& attribute) {
    std::lock_guard lock(mutex_);
    // The attribute need not exist yet; the mark alone lets setAttributeValue write it.
    nodes_[element].settable.insert(attribute);
}

void FakeAccessibility::failReads(const AccessibilityElement& element, const std::string& attribute,
                                  AccessibilityError error) {
    std::lock_guard lock(mutex_);
    // Takes precedence over a stored value in attributeValue. Hit testing reads the tree directly
    // and is not affected.
    nodes_[element].failingReads[attribute] = error;
}

void FakeAccessibility::setTrusted(bool trusted) {
    std::lock_guard lock(mutex_);
    trusted_ = trusted;
}

void FakeAccessibility::setApplication(std::int32_t processID,
                                       const AccessibilityElement& element) {
    std::lock_guard lock(mutex_);
    // A second call for the same process replaces its element.
    applications_[processID] = element;
}

void FakeAccessibility::setSystemWide(const AccessibilityElement& element) {
    std::lock_guard lock(mutex_);
    systemWide_ = element;
}

void FakeAccessibility::setActionHandler(ActionHandler handler) {
    std::lock_guard lock(mutex_);
    actionHandler_ = std::move(handler);
}

std::size_t FakeAccessibility::attributeReadCount() const {
    std::lock_guard lock(mutex_);
    return attributeReads_;
}

std::vector<std::pair<AccessibilityElement, std::string>> FakeAccessibility::performedActions()
    const {
    std::lock_guard lock(mutex_);
    return performedActions_;
}

bool FakeAccessibility::isProcessTrusted() const {
    std::lock_guard lock(mutex_);
    return trusted_;
}

AccessibilityElement FakeAccessibility::applicationElement(std::int32_t processID) {
    std::lock_guard lock(mutex_);
    const auto found = applications_.find(processID);
    // An unregistered process gives a default-constructed element, not an error, and trust is not
    // checked.
    return found == applications_.end() ? AccessibilityElement{} : found->second;
}

AccessibilityElement FakeAccessibility::systemWideElement() {
    std::lock_guard lock(mutex_);
    return systemWide_;
}

// Expects the caller to hold the mutex, as it takes no lock itself. It neither counts as a read
// nor honours failing reads, which lets elementAtPosition use it freely.
std::optional<AccessibilityValue> FakeAccessibility::storedValue(
    const AccessibilityElement& element, std::string_view attribute) const {
    const auto node = nodes_.find(element);
    if (node == nodes_.end()) {
        return std::nullopt;
    }
    const auto value = node->second.attributes.find(attribute);
    if (value == node->second.attributes.end()) {
        return std::nullopt;
    }
    return value->second;
}

std::expected<AccessibilityValue, AccessibilityError> FakeAccessibility::attributeValue(
    const AccessibilityElement& element, std::string_view attribute) {
    std::lock_guard lock(mutex_);
    // Counted before any check, so refused and failed reads are included in attributeReadCount.
    ++attributeReads_;
    if (!trusted_) {
        return std::unexpected(AccessibilityError::notTrusted);
    }
    const auto node = nodes_.find(element);
    if (node == nodes_.end()) {
        return std::unexpected(AccessibilityError::invalidElement);
    }
    // Checked ahead of the stored value, so a test can make an attribute fail without removing it.
    if (const auto failing = node->second.failingReads.find(attribute);
        failing != node->second.failingReads.end()) {
        return std::unexpected(failing->second);
    }
    if (auto value = storedValue(element, attribute)) {
        return *std::move(value);
    }
    return std::unexpected(AccessibilityError::noValue);
}

std::expected<void, AccessibilityError> FakeAccessibility::setAttributeValue(
    const AccessibilityElement& element, std::string_view attribute,
    const AccessibilityValue& value) {
    std::lock_guard lock(mutex_);
    if (!trusted_) {
        return std::unexpected(AccessibilityError::notTrusted);
    }
    const auto node = nodes_.find(element);
    if (node == nodes_.end()) {
        return std::unexpected(AccessibilityError::invalidElement);
    }
    // An unmarked attribute is refused even if it has a value.
    if (!node->second.settable.contains(attribute)) {
        return std::unexpected(AccessibilityError::unsupported);
    }
    node->second.attributes[std::string(attribute)] = value;
    return {};
}

std::expected<void, AccessibilityError> FakeAccessibility::performAction(
    const AccessibilityElement& element, std::string_view action) {
    // The handler is copied under the lock and called after it is released, so it can change the
    // tree or read from this object without blocking on the mutex.
    ActionHandler handler;
    {
        std::lock_guard lock(mutex_);
        if (!trusted_) {
            return std::unexpected(AccessibilityError::notTrusted);
        }
        if (!nodes_.contains(element)) {
            return std::unexpected(AccessibilityError::invalidElement);
        }
        // Recorded before the handler runs, so an action that the handler then fails is still
        // listed.
        performedActions_.emplace_back(element, std::string(action));
        handler = actionHandler_;
    }
    // Without a handler, an action on a known element succeeds.
    return handler ? handler(element, action) : std::expected<void, AccessibilityError>{};
}

// Walks down from the application, at each level entering a child whose frame holds the point, and
// returns the deepest one reached. A child that sticks out of its parent is not found where only
// the child covers the point. The application's own frame is not consulted.
std::expected<AccessibilityElement, AccessibilityError> FakeAccessibility::elementAtPosition(
    const AccessibilityElement& application, AccessibilityPoint point) {
    std::lock_guard lock(mutex_);
    if (!trusted_) {
        return std::unexpected(AccessibilityError::notTrusted);
    }
    if (!nodes_.contains(application)) {
        return std::unexpected(AccessibilityError::invalidElement);
    }
    // Later siblings lie in front of earlier ones; a cycle in a hand-built tree must not hang.
    std::set<AccessibilityElement> visited{application};
    std::optional<AccessibilityElement> hit;
    AccessibilityElement current = application;
    while (true) {
        std::optional<AccessibilityElement> deeper;
        if (auto children = storedValue(current, "AXChildren")) {
            if (const auto* list = std::get_if<std::vector<AccessibilityElement>>(&*children)) {
                for (const auto& child : *list) {
                    if (!visited.contains(child) &&
                        frameHolds(storedValue(child, "AXPosition"), storedValue(child, "AXSize"),
                                   point)) {
                        // No break here: a later match overwrites an earlier one. If A and then B
                        // were appended and both cover the point, B wins.
                        deeper = child;
                    }
                }
            }
        }
        if (!deeper) {
            break;
        }
        // Each pass adds an element not visited before, so the loop ends even when a child leads
        // back to its ancestor.
        visited.insert(*deeper);
        hit = current = *deeper;
    }
    // The application itself is not a hit, so a point outside all of its children gives noValue.
    if (!hit) {
        return std::unexpected(AccessibilityError::noValue);
    }
    return *hit;
}

}  // namespace lumora::platform
