/*
 * Reads the application's focused element and then that element's role, and answers from the role
 * alone.
 */
#include "captureone/accessibility/CaptureOneMenuState.h"

#include <string>

namespace lumora {

bool isCaptureOneMenuOpen(platform::Accessibility& accessibility,
                          const platform::AccessibilityElement& application) {
    auto focused = accessibility.attributeValue(application, "AXFocusedUIElement");
    if (!focused) {
        return false;
    }
    // The attribute value is a variant, so get_if gives null for another type. That, like a failed
    // read, reports no open menu.
    const auto* element = std::get_if<platform::AccessibilityElement>(&*focused);
    if (element == nullptr) {
        return false;
    }
    auto role = accessibility.attributeValue(*element, "AXRole");
    if (!role) {
        return false;
    }
    const auto* roleText = std::get_if<std::string>(&*role);
    return roleText != nullptr &&
           (*roleText == "AXMenu" || *roleText == "AXMenuItem" || *roleText == "AXMenuBarItem");
}

}  // namespace lumora
