/*
 * Reads typed attributes from another application's element tree and searches that tree for
 * elements. The typed reads all go through read, which turns an invalid element or a failed
 * request into an absent value, so the searches need no error handling of their own. Two engines
 * do the searching: breadthFirstSearch, which meets shallow elements first, and walk, which goes
 * depth first in either of two list orders. The named finders mostly supply a test, often made by
 * attributeIs, and take their limits from the caller. No results are cached; the only state is the
 * reference to the accessibility interface.
 */
#include "captureone/accessibility/AccessibilityWalker.h"

#include <cmath>
#include <deque>
#include <unordered_set>
#include <utility>

#include "captureone/accessibility/CaptureOneInterfaceNames.h"
#include "captureone/runner/detail/ScriptReplyFields.h"
#include "text/Text.h"

namespace lumora {

namespace {

using Element = AccessibilityWalker::Element;

// walk depends on this order, forwards or backwards. The lists can overlap; its visited set sorts
// that out.
constexpr std::string_view childAttributes[] = {"AXChildren", "AXRows", "AXContents",
                                                "AXVisibleChildren"};

bool hasText(const std::optional<std::string>& value, std::string_view expected) {
    return value && *value == expected;
}

// The test of most searches: the attribute, read as a text, is exactly the expected one.
AccessibilityWalker::Test attributeIs(const AccessibilityWalker& walker, std::string_view attribute,
                                      std::string_view expected) {
    // The test keeps a reference to the walker and views of both texts, so these must outlive the
    // search it is passed to.
    return [&walker, attribute, expected](const Element& element) {
        return hasText(walker.stringAttribute(attribute, element), expected);
    };
}

}  // namespace

std::optional<platform::AccessibilityValue> AccessibilityWalker::read(
    std::string_view name, const Element& element) const {
    if (!element.isValid()) {
        return std::nullopt;
    }
    auto value = accessibility_.attributeValue(element, name);
    if (!value) {
        return std::nullopt;
    }
    return *std::move(value);
}

std::optional<Element> AccessibilityWalker::elementAttribute(std::string_view name,
                                                             const Element& element) const {
    const auto value = read(name, element);
    const auto* found = value ? std::get_if<Element>(&*value) : nullptr;
    // An invalid element counts as absent, so a result that is present can be used without another
    // check.
    if (found == nullptr || !found->isValid()) {
        return std::nullopt;
    }
    return *found;
}

std::vector<Element> AccessibilityWalker::elementListAttribute(std::string_view name,
                                                               const Element& element) const {
    auto value = read(name, element);
    auto* list = value ? std::get_if<std::vector<Element>>(&*value) : nullptr;
    // The elements are not checked one by one: an invalid one simply reads as absent later.
    return list ? std::move(*list) : std::vector<Element>{};
}

std::optional<std::string> AccessibilityWalker::stringAttribute(std::string_view name,
                                                                const Element& element) const {
    auto value = read(name, element);
    auto* found = value ? std::get_if<std::string>(&*value) : nullptr;
    // Numbers and flags are not turned into text; they count as absent here.
    if (found == nullptr) {
        return std::nullopt;
    }
    return std::move(*found);
}

std::optional<platform::AccessibilityPoint> AccessibilityWalker::pointAttribute(
    std::string_view name, const Element& element) const {
    const auto value = read(name, element);
    const auto* found = value ? std::get_if<platform::AccessibilityPoint>(&*value) : nullptr;
    return found ? std::optional(*found) : std::nullopt;
}

std::optional<platform::AccessibilitySize> AccessibilityWalker::sizeAttribute(
    std::string_view name, const Element& element) const {
    const auto value = read(name, element);
    const auto* found = value ? std::get_if<platform::AccessibilitySize>(&*value) : nullptr;
    return found ? std::optional(*found) : std::nullopt;
}

std::optional<std::int64_t> AccessibilityWalker::integerAttribute(std::string_view name,
                                                                  const Element& element) const {
    const auto value = read(name, element);
    if (!value) {
        return std::nullopt;
    }
    if (const auto* flag = std::get_if<bool>(&*value)) {
        return *flag ? 1 : 0;
    }
    if (const auto* number = std::get_if<double>(&*value)) {
        // A number's integer value, truncated; out of range has none.
        if (!std::isfinite(*number) || std::fabs(*number) >= 9.2e18) {
            return std::nullopt;
        }
        // The bound above lies below 2^63, about 9.22e18, so the cast cannot overflow. It cuts
        // towards zero: 3.9 gives 3 and -3.9 gives -3.
        return static_cast<std::int64_t>(*number);
    }
    if (const auto* textValue = std::get_if<std::string>(&*value)) {
        // So " 42 " gives 42, while "42.0" gives none.
        return detail::strictDecimalInteger(text::trimmedWhiteSpace(*textValue));
    }
    return std::nullopt;
}

std::optional<double> AccessibilityWalker::numericValue(
    const std::optional<Element>& element) const {
    // Taking an optional lets a caller pass a search result straight in, found or not.
    if (!element) {
        return std::nullopt;
    }
    const auto value = read("AXValue", *element);
    if (!value) {
        return std::nullopt;
    }
    // An infinite or not-a-number value fails this test and is not a flag either, so the result is
    // none.
    if (const auto* number = std::get_if<double>(&*value); number && std::isfinite(*number)) {
        return *number;
    }
    if (const auto* flag = std::get_if<bool>(&*value)) {
        return *flag ? 1.0 : 0.0;
    }
    return std::nullopt;
}

std::optional<Element> AccessibilityWalker::breadthFirstSearch(const Element& root,
                                                               AccessibilitySearchLimits limits,
                                                               const Test& test) const {
    // A negative budget counts as zero. The root is tested even then, but its children are not
    // read.
    const auto budget = static_cast<std::size_t>(std::max(limits.nodeBudget, 0));
    // Elements are marked when queued, not when tested, so the size of this set is the number
    // taken in so far, root included. With a budget of 24 and a root with 50 different children,
    // the first 23 are queued.
    std::unordered_set<Element> visited{root};
    std::deque<std::pair<Element, int>> queue{{root, 0}};
    while (!queue.empty()) {
        const auto [element, depth] = queue.front();
        queue.pop_front();
        if (test(element)) {
            return element;
        }
        // At a limit the element's children are skipped but the loop goes on, because elements
        // already queued are still to be tested.
        if (depth >= limits.maximumDepth || visited.size() >= budget) {
            continue;
        }
        auto children = elementListAttribute("AXChildren", element);
        if (children.empty()) {
            children = elementListAttribute("AXContents", element);
        }
        for (const auto& child : children) {
            // Checked again for each child, since one long list can use up the budget.
            if (visited.size() >= budget || visited.contains(child)) {
                continue;
            }
            visited.insert(child);
            queue.emplace_back(child, depth + 1);
        }
    }
    return std::nullopt;
}

std::optional<Element> AccessibilityWalker::depthFirstSearch(const Element& root,
                                                             AccessibilitySearchLimits limits,
                                                             const Test& test) const {
    const auto found = walk(root, limits, test, ChildOrder::lastListFirst, true);
    return found.empty() ? std::nullopt : std::optional(found.front());
}

std::vector<Element> AccessibilityWalker::descendants(const Element& root,
                                                      AccessibilitySearchLimits limits,
                                                      const Test& test) const {
    return walk(root, limits, test, ChildOrder::documentOrder, false);
}

std::vector<Element> AccessibilityWalker::walk(const Element& root,
                                               AccessibilitySearchLimits limits, const Test& test,
                                               ChildOrder order, bool firstOnly) const {
    const auto budget = static_cast<std::size_t>(std::max(limits.nodeBudget, 0));
    std::vector<Element> found;
    // Filled when an element comes off the stack, not when it is pushed. An element listed twice
    // may lie on the stack twice, and the copy nearer the top decides its place in the order.
    std::unordered_set<Element> visited;
    std::vector<std::pair<Element, int>> stack{{root, 0}};
    // A call is one attribute read, so an element whose children are wanted costs four.
    const auto push = [&](std::string_view attribute, const Element& element, int depth) {
        const auto children = elementListAttribute(attribute, element);
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            stack.emplace_back(*child, depth + 1);
        }
    };
    while (!stack.empty()) {
        const auto [element, depth] = stack.back();
        stack.pop_back();
        // A second copy is dropped here, before the test, which also ends loops in the tree.
        if (!visited.insert(element).second) {
            continue;
        }
        if (test(element)) {
            found.push_back(element);
            if (firstOnly) {
                break;
            }
        }
        // Either limit only stops the reading of more children; what is already on the stack is
        // still taken off and tested.
        if (depth >= limits.maximumDepth || visited.size() >= budget) {
            continue;
        }
        // Each list is pushed backwards, so that it comes off the stack in its own order; the
        // lists come off in the reverse of the order they were pushed in.
        if (order == ChildOrder::lastListFirst) {
            // With AXChildren holding a, b and AXVisibleChildren holding c, d, the pushes are b,
            // a, d, c, so c comes off first and a only after d and all that was pushed below it.
            for (const auto attribute : childAttributes) {
                push(attribute, element, depth);
            }
        } else {
            // The same lists are pushed as d, c, b, a here, so a comes off first and the order
            // reads a, b, c, d.
            for (auto attribute = std::rbegin(childAttributes);
                 attribute != std::rend(childAttributes); ++attribute) {
                push(*attribute, element, depth);
            }
        }
    }
    return found;
}

std::optional<Element> AccessibilityWalker::findToolsArea(const Element& root,
                                                          AccessibilitySearchLimits limits) const {
    // Breadth first returns the match closest to the root within the limits, and the earliest met
    // among those on the same level.
    return breadthFirstSearch(root, limits,
                              attributeIs(*this, "AXIdentifier", captureone_names::toolsArea));
}

std::optional<Element> AccessibilityWalker::findOverlayTool(
    const Element& root, AccessibilitySearchLimits limits) const {
    return breadthFirstSearch(root, limits,
                              attributeIs(*this, "AXIdentifier", captureone_names::overlayTool));
}

std::optional<Element> AccessibilityWalker::findExportRecipeList(
    const Element& root, AccessibilitySearchLimits limits) const {
    return breadthFirstSearch(
        root, limits, [this](const Element& element) { return isExportRecipeList(element); });
}

std::optional<Element> AccessibilityWalker::findOutline(const Element& root,
                                                        AccessibilitySearchLimits limits) const {
    return breadthFirstSearch(root, limits, attributeIs(*this, "AXRole", "AXOutline"));
}

std::optional<Element> AccessibilityWalker::findCollapseButton(
    const Element& root, AccessibilitySearchLimits limits) const {
    return breadthFirstSearch(
        root, limits, attributeIs(*this, "AXIdentifier", captureone_names::toolCollapseButton));
}

std::optional<Element> AccessibilityWalker::findDisclosureControl(
    const Element& root, AccessibilitySearchLimits limits) const {
    // Two kinds of control pass: a real disclosure triangle, or an image described as group,
    // whatever its case and outer spaces. Neither is preferred; the first one met wins. The
    // description is requested only for images.
    return breadthFirstSearch(root, limits, [this](const Element& element) {
        const auto role = stringAttribute("AXRole", element);
        if (hasText(role, "AXDisclosureTriangle")) {
            return true;
        }
        if (!hasText(role, "AXImage")) {
            return false;
        }
        const auto description = stringAttribute("AXDescription", element);
        return description && text::lowercased(text::trimmedWhiteSpace(*description)) == "group";
    });
}

std::optional<Element> AccessibilityWalker::findCheckBox(const Element& root,
                                                         AccessibilitySearchLimits limits) const {
    return breadthFirstSearch(root, limits, attributeIs(*this, "AXRole", "AXCheckBox"));
}

std::optional<Element> AccessibilityWalker::findTextField(const Element& root,
                                                          AccessibilitySearchLimits limits) const {
    return breadthFirstSearch(root, limits, attributeIs(*this, "AXRole", "AXTextField"));
}

std::optional<Element> AccessibilityWalker::findSaveAsNameField(
    const Element& root, AccessibilitySearchLimits limits) const {
    // Matched by identifier, where findTextField would take whichever text field comes first.
    return breadthFirstSearch(
        root, limits, attributeIs(*this, "AXIdentifier", captureone_names::saveStyleNameField));
}

bool AccessibilityWalker::isExportRecipeList(const Element& element) const {
    // The name may sit in any of these attributes, so up to five reads are made for an element;
    // the first exact match ends them.
    for (const auto name : {"AXIdentifier", "AXTitle", "AXDescription", "AXValue", "AXLabel"}) {
        if (hasText(stringAttribute(name, element), captureone_names::exportRecipeList)) {
            return true;
        }
    }
    return false;
}

std::optional<Element> AccessibilityWalker::findElementWithIdentifier(
    const Element& root, AccessibilitySearchLimits limits, std::string_view identifier) const {
    // Depth first, unlike the finders above: of several matches this returns the first one met
    // through the last non-empty child list, which need not be the one closest to the root.
    return depthFirstSearch(root, limits, attributeIs(*this, "AXIdentifier", identifier));
}

std::optional<Element> AccessibilityWalker::findElementWithRole(const Element& root,
                                                                AccessibilitySearchLimits limits,
                                                                std::string_view role) const {
    return depthFirstSearch(root, limits, attributeIs(*this, "AXRole", role));
}

std::optional<Element> AccessibilityWalker::focusedOrFirstWindow(const Element& application) const {
    // This also falls through when the focused window is not a valid element.
    if (auto focused = elementAttribute("AXFocusedWindow", application)) {
        return focused;
    }
    const auto windows = elementListAttribute("AXWindows", application);
    if (windows.empty()) {
        return std::nullopt;
    }
    return windows.front();
}

std::optional<Element> AccessibilityWalker::guideToolAddButton(const Element& tool) const {
    for (const auto& child : elementListAttribute("AXChildren", tool)) {
        if (!hasText(stringAttribute("AXRole", child), "AXButton")) {
            continue;
        }
        const auto identifier = stringAttribute("AXIdentifier", child);
        // The wanted button is found by ruling out the others, so a button without an identifier
        // is accepted, and so would be a further kind of button placed in front of it.
        if (identifier && (*identifier == captureone_names::toolCollapseButton ||
                           *identifier == captureone_names::toolLocalCopyButton ||
                           *identifier == captureone_names::toolResetButton)) {
            continue;
        }
        return child;
    }
    return std::nullopt;
}

std::optional<Element> AccessibilityWalker::axChildWithTitle(std::string_view title,
                                                             const Element& element) const {
    const std::string wanted = text::trimmedWhiteSpace(title);
    // A missing title reads as empty below, so a blank title would match the first untitled child.
    if (wanted.empty()) {
        return std::nullopt;
    }
    for (const auto attribute : {"AXChildren", "AXVisibleChildren"}) {
        for (const auto& child : elementListAttribute(attribute, element)) {
            if (text::trimmedWhiteSpace(stringAttribute("AXTitle", child).value_or("")) == wanted) {
                return child;
            }
        }
    }
    return std::nullopt;
}

std::optional<Element> AccessibilityWalker::findButton(std::string_view title,
                                                       const Element& element) const {
    const std::string wanted = text::trimmedWhiteSpace(title);
    if (wanted.empty()) {
        return std::nullopt;
    }
    // Bounded like every other search: a dialog whose lists overlap or loop back must not
    // keep the walk going.
    const auto buttons = walk(
        element, fullSearch,
        [&](const Element& candidate) {
            // The role comes first, so titles are requested only for buttons.
            return hasText(stringAttribute("AXRole", candidate), "AXButton") &&
                   text::trimmedWhiteSpace(stringAttribute("AXTitle", candidate).value_or("")) ==
                       wanted;
        },
        ChildOrder::documentOrder, true);
    if (buttons.empty()) {
        return std::nullopt;
    }
    return buttons.front();
}

}  // namespace lumora
