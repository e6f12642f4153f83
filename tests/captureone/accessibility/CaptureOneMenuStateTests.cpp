/*
 * Moves the focus of a fake application from one element to another and asks isCaptureOneMenuOpen
 * again after each change. The answer comes from the role of the focused element, and whatever
 * keeps that role from being read counts as no menu open.
 */
#include <gtest/gtest.h>

#include "captureone/accessibility/CaptureOneMenuState.h"
#include "support/FakeAccessibility.h"

namespace lumora {
namespace {

using platform::AccessibilityError;

TEST(CaptureOneMenuStateTests, OpenWhileAMenuHasTheFocus) {
    platform::FakeAccessibility accessibility;
    const auto application = accessibility.makeElement();
    EXPECT_FALSE(isCaptureOneMenuOpen(accessibility, application));

    for (const char* role : {"AXMenu", "AXMenuItem", "AXMenuBarItem"}) {
        const auto focused = accessibility.makeElement({{"AXRole", std::string(role)}});
        accessibility.setAttribute(application, "AXFocusedUIElement", focused);
        EXPECT_TRUE(isCaptureOneMenuOpen(accessibility, application)) << role;
    }

    const auto field = accessibility.makeElement({{"AXRole", std::string("AXTextField")}});
    accessibility.setAttribute(application, "AXFocusedUIElement", field);
    EXPECT_FALSE(isCaptureOneMenuOpen(accessibility, application));

    // The field still has the focus, so the read that fails is that of its role.
    accessibility.failReads(field, "AXRole", AccessibilityError::cannotComplete);
    EXPECT_FALSE(isCaptureOneMenuOpen(accessibility, application));

    // An attribute of the wrong type is treated like a missing focus.
    accessibility.setAttribute(application, "AXFocusedUIElement", std::string("not an element"));
    EXPECT_FALSE(isCaptureOneMenuOpen(accessibility, application));
}

}  // namespace
}  // namespace lumora
