#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Accessibility.h"

namespace lumora {

// How far a search below an element may go: elements down to `maximumDepth` levels below the
// root are tested, and at most `nodeBudget` elements (the root included) are ever taken in.
struct AccessibilitySearchLimits {
    int maximumDepth = 0;
    int nodeBudget = 0;

    bool operator==(const AccessibilitySearchLimits&) const = default;
};

// Reads and searches of another application's element tree. Every attribute read is a request
// to that process, so every search is bounded by depth and node budget and keeps a visited
// set: an element that several attributes list (or a tree that loops back on itself) is read
// once. A read that fails, has no value or has another type counts as absent.
class AccessibilityWalker {
public:
    using Element = platform::AccessibilityElement;
    using Test = std::function<bool(const Element&)>;

    // A search over a whole window by identifier or role.
    static constexpr AccessibilitySearchLimits fullSearch{80, 4000};
    // The Save Style dialog's name field below the dialog.
    static constexpr AccessibilitySearchLimits saveAsNameFieldSearch{5, 65};
    static constexpr AccessibilitySearchLimits toolsAreaSearch{6, 160};
    static constexpr AccessibilitySearchLimits overlayToolSearch{6, 175};
    static constexpr AccessibilitySearchLimits exportRecipeListSearch{8, 220};
    static constexpr AccessibilitySearchLimits outlineSearch{4, 32};
    static constexpr AccessibilitySearchLimits collapseButtonSearch{2, 20};
    static constexpr AccessibilitySearchLimits recipeRowSearch{4, 24};

    explicit AccessibilityWalker(platform::Accessibility& accessibility)
        : accessibility_(accessibility) {}

    platform::Accessibility& accessibility() const { return accessibility_; }

    // ---- Typed reads

    std::optional<Element> elementAttribute(std::string_view name, const Element& element) const;
    // The empty list when the read fails or is not a list of elements.
    std::vector<Element> elementListAttribute(std::string_view name, const Element& element) const;
    std::optional<std::string> stringAttribute(std::string_view name, const Element& element) const;
    std::optional<platform::AccessibilityPoint> pointAttribute(std::string_view name,
                                                               const Element& element) const;
    std::optional<platform::AccessibilitySize> sizeAttribute(std::string_view name,
                                                             const Element& element) const;
    // A number's integer part, or a text that is a whole base-10 number with an optional sign.
    std::optional<std::int64_t> integerAttribute(std::string_view name,
                                                 const Element& element) const;
    // The element's "AXValue" when it is a finite number; none for texts.
    std::optional<double> numericValue(const std::optional<Element>& element) const;

    // ---- Searches

    // Breadth first from the root (tested too); children from "AXChildren", or "AXContents"
    // when that list is empty or unreadable.
    std::optional<Element> breadthFirstSearch(const Element& root, AccessibilitySearchLimits limits,
                                              const Test& test) const;
    // Depth first from the root with a stack; children pushed from "AXChildren", "AXRows",
    // "AXContents" and "AXVisibleChildren", each list from its last element to its first, so
    // the first child of the last list that has any is taken next.
    std::optional<Element> depthFirstSearch(const Element& root, AccessibilitySearchLimits limits,
                                            const Test& test) const;
    // Every element of the walk that passes the test, in document order: the element, then
    // for "AXChildren", "AXRows", "AXContents" and "AXVisibleChildren" in this order each child
    // in order; each element once.
    std::vector<Element> descendants(const Element& root, AccessibilitySearchLimits limits,
                                     const Test& test) const;

    std::optional<Element> findToolsArea(const Element& root,
                                         AccessibilitySearchLimits limits) const;
    std::optional<Element> findOverlayTool(const Element& root,
                                           AccessibilitySearchLimits limits) const;
    std::optional<Element> findExportRecipeList(const Element& root,
                                                AccessibilitySearchLimits limits) const;
    std::optional<Element> findOutline(const Element& root, AccessibilitySearchLimits limits) const;
    std::optional<Element> findCollapseButton(const Element& root,
                                              AccessibilitySearchLimits limits) const;
    std::optional<Element> findDisclosureControl(const Element& root,
                                                 AccessibilitySearchLimits limits) const;
    std::optional<Element> findCheckBox(const Element& root,
                                        AccessibilitySearchLimits limits) const;
    std::optional<Element> findTextField(const Element& root,
                                         AccessibilitySearchLimits limits) const;
    std::optional<Element> findSaveAsNameField(const Element& root,
                                               AccessibilitySearchLimits limits) const;
    bool isExportRecipeList(const Element& element) const;

    std::optional<Element> findElementWithIdentifier(const Element& root,
                                                     AccessibilitySearchLimits limits,
                                                     std::string_view identifier) const;
    std::optional<Element> findElementWithRole(const Element& root,
                                               AccessibilitySearchLimits limits,
                                               std::string_view role) const;

    // The application's focused window, else its first window.
    std::optional<Element> focusedOrFirstWindow(const Element& application) const;
    // The Guides tool's add button: the first direct child that is a button other than the
    // tool's collapse, local copy and reset buttons.
    std::optional<Element> guideToolAddButton(const Element& tool) const;

    // The first element of "AXChildren", then of "AXVisibleChildren", whose trimmed title is
    // the trimmed title (case-sensitive); none for a blank title.
    std::optional<Element> axChildWithTitle(std::string_view title, const Element& element) const;
    // The first button below the element (or the element itself) with that trimmed title, in
    // document order, within the full-search limits.
    std::optional<Element> findButton(std::string_view title, const Element& element) const;

private:
    // Which child list a depth-first walk takes first: the last one that has any
    // ("AXVisibleChildren"), or "AXChildren" as a reader would.
    enum class ChildOrder { lastListFirst, documentOrder };

    // Depth first with a stack and a visited set, within the limits; every element that passes
    // the test in the order met, or only the first.
    std::vector<Element> walk(const Element& root, AccessibilitySearchLimits limits,
                              const Test& test, ChildOrder order, bool firstOnly) const;
    std::optional<platform::AccessibilityValue> read(std::string_view name,
                                                     const Element& element) const;

    platform::Accessibility& accessibility_;
};

}  // namespace lumora
