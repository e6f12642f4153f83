#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Accessibility.h"

namespace lumora::platform {

// An element tree for tests, built by hand: elements with attribute values, a set of
// attributes that may be set, and actions answered by a handler. Hit tests return the last
// (front-most) deepest element below the application whose "AXPosition" and "AXSize" hold the
// point, walking "AXChildren". Counts every attribute read, so tests can bound a walk's cost.
class FakeAccessibility final : public Accessibility {
public:
    using ActionHandler = std::function<std::expected<void, AccessibilityError>(
        const AccessibilityElement& element, std::string_view action)>;

    AccessibilityElement makeElement(std::map<std::string, AccessibilityValue> attributes = {});
    void setAttribute(const AccessibilityElement& element, const std::string& attribute,
                      AccessibilityValue value);
    void removeAttribute(const AccessibilityElement& element, const std::string& attribute);
    // Appends to the element's "AXChildren" and points the child's "AXParent" back at it.
    void appendChild(const AccessibilityElement& parent, const AccessibilityElement& child);
    void makeSettable(const AccessibilityElement& element, const std::string& attribute);
    // Every read of the attribute fails with that error from now on.
    void failReads(const AccessibilityElement& element, const std::string& attribute,
                   AccessibilityError error);

    void setTrusted(bool trusted);
    void setApplication(std::int32_t processID, const AccessibilityElement& element);
    void setSystemWide(const AccessibilityElement& element);
    // Without a handler every action succeeds and is only recorded.
    void setActionHandler(ActionHandler handler);

    std::size_t attributeReadCount() const;
    std::vector<std::pair<AccessibilityElement, std::string>> performedActions() const;

    bool isProcessTrusted() const override;
    AccessibilityElement applicationElement(std::int32_t processID) override;
    AccessibilityElement systemWideElement() override;
    std::expected<AccessibilityValue, AccessibilityError> attributeValue(
        const AccessibilityElement& element, std::string_view attribute) override;
    std::expected<void, AccessibilityError> setAttributeValue(
        const AccessibilityElement& element, std::string_view attribute,
        const AccessibilityValue& value) override;
    std::expected<void, AccessibilityError> performAction(const AccessibilityElement& element,
                                                          std::string_view action) override;
    std::expected<AccessibilityElement, AccessibilityError> elementAtPosition(
        const AccessibilityElement& application, AccessibilityPoint point) override;

private:
    struct Node {
        std::map<std::string, AccessibilityValue, std::less<>> attributes;
        std::set<std::string, std::less<>> settable;
        std::map<std::string, AccessibilityError, std::less<>> failingReads;
    };

    std::optional<AccessibilityValue> storedValue(const AccessibilityElement& element,
                                                  std::string_view attribute) const;

    mutable std::mutex mutex_;
    std::unordered_map<AccessibilityElement, Node> nodes_;
    std::uint64_t nextIdentity_ = 1;
    bool trusted_ = true;
    std::map<std::int32_t, AccessibilityElement> applications_;
    AccessibilityElement systemWide_;
    ActionHandler actionHandler_;
    mutable std::size_t attributeReads_ = 0;
    std::vector<std::pair<AccessibilityElement, std::string>> performedActions_;
};

}  // namespace lumora::platform
