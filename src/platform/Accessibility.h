#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lumora::platform {

// A user-interface element of another process (or the system-wide element). A handle only:
// cheap to copy, compared and hashed by identity, meaningful to the Accessibility that gave
// it. Two handles for the same element compare equal, so walkers can keep visited sets.
class AccessibilityElement {
public:
    AccessibilityElement() = default;
    explicit AccessibilityElement(std::uint64_t identity) : identity_(identity) {}

    std::uint64_t identity() const { return identity_; }
    // A default-made handle refers to nothing; every request on it fails.
    bool isValid() const { return identity_ != 0; }

    bool operator==(const AccessibilityElement&) const = default;
    auto operator<=>(const AccessibilityElement&) const = default;

private:
    std::uint64_t identity_ = 0;
};

// Global display coordinates, origin at the top-left corner of the main display.
struct AccessibilityPoint {
    double x = 0;
    double y = 0;

    bool operator==(const AccessibilityPoint&) const = default;
};

struct AccessibilitySize {
    double width = 0;
    double height = 0;

    bool operator==(const AccessibilitySize&) const = default;
};

// The value of an attribute. Numbers (a check box's value, a slider's position) are doubles;
// texts are UTF-8.
using AccessibilityValue =
    std::variant<bool, double, std::string, AccessibilityElement, std::vector<AccessibilityElement>,
                 AccessibilityPoint, AccessibilitySize>;

enum class AccessibilityError {
    // The element exists but the attribute has no value.
    noValue,
    // The element has no such attribute, or cannot perform the action.
    unsupported,
    // The element is gone or the handle is not one of ours.
    invalidElement,
    // A value of the wrong kind for a settable attribute.
    illegalArgument,
    // The other application did not answer.
    cannotComplete,
    // This process is not trusted for Accessibility.
    notTrusted,
};

// The platform's Accessibility interface to other applications' user interfaces. Every call is
// a request to another process and may block briefly; implementations are safe to call from
// several threads.
class Accessibility {
public:
    virtual ~Accessibility() = default;

    // Whether the user has trusted this process to read and drive other applications.
    virtual bool isProcessTrusted() const = 0;
    // The element of the application running with that process id.
    virtual AccessibilityElement applicationElement(std::int32_t processID) = 0;
    // The element that answers for the whole desktop, such as the focused element anywhere.
    virtual AccessibilityElement systemWideElement() = 0;

    virtual std::expected<AccessibilityValue, AccessibilityError> attributeValue(
        const AccessibilityElement& element, std::string_view attribute) = 0;
    virtual std::expected<void, AccessibilityError> setAttributeValue(
        const AccessibilityElement& element, std::string_view attribute,
        const AccessibilityValue& value) = 0;
    virtual std::expected<void, AccessibilityError> performAction(
        const AccessibilityElement& element, std::string_view action) = 0;
    // The deepest element of the application under the point.
    virtual std::expected<AccessibilityElement, AccessibilityError> elementAtPosition(
        const AccessibilityElement& application, AccessibilityPoint point) = 0;
};

// Where no Accessibility interface is available: never trusted, every request refused.
class UnavailableAccessibility final : public Accessibility {
public:
    bool isProcessTrusted() const override { return false; }
    AccessibilityElement applicationElement(std::int32_t) override { return {}; }
    AccessibilityElement systemWideElement() override { return {}; }
    std::expected<AccessibilityValue, AccessibilityError> attributeValue(
        const AccessibilityElement&, std::string_view) override {
        return std::unexpected(AccessibilityError::notTrusted);
    }
    std::expected<void, AccessibilityError> setAttributeValue(const AccessibilityElement&,
                                                              std::string_view,
                                                              const AccessibilityValue&) override {
        return std::unexpected(AccessibilityError::notTrusted);
    }
    std::expected<void, AccessibilityError> performAction(const AccessibilityElement&,
                                                          std::string_view) override {
        return std::unexpected(AccessibilityError::notTrusted);
    }
    std::expected<AccessibilityElement, AccessibilityError> elementAtPosition(
        const AccessibilityElement&, AccessibilityPoint) override {
        return std::unexpected(AccessibilityError::notTrusted);
    }
};

}  // namespace lumora::platform

template <>
struct std::hash<lumora::platform::AccessibilityElement> {
    std::size_t operator()(const lumora::platform::AccessibilityElement& element) const noexcept {
        return std::hash<std::uint64_t>{}(element.identity());
    }
};
