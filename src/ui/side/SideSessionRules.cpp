/*
 * Plain functions behind the sidebar's session region. They keep no state and touch no widgets:
 * each result follows from the arguments alone, and the caller applies it.
 */
#include "ui/side/SideSessionRules.h"

#include <algorithm>
#include <cmath>

namespace lumora {

std::string_view sideSessionSectionSymbol(MacSessionSection section) {
    switch (section) {
        case MacSessionSection::folders:
            return "folder";
        case MacSessionSection::compare:
            return "checklist.checked";
        case MacSessionSection::references:
            return "photo.stack";
    }
    // Reached only for a value outside the enum.
    return "";
}

SideSessionSectionToggle toggledSideSessionSection(std::optional<MacSessionSection> expanded,
                                                   MacSessionSection clicked) {
    // An empty optional equals no section, so a click while everything is closed goes on to open
    // one. Clicking the open section returns both fields empty: it closes and nothing is stored.
    if (expanded == clicked) {
        return {};
    }
    SideSessionSectionToggle toggle{.expandedSection = clicked};
    if (clicked == MacSessionSection::folders) {
        toggle.storedPanel = SessionPanel::folders;
    } else if (clicked == MacSessionSection::references) {
        toggle.storedPanel = SessionPanel::references;
    }
    return toggle;
}

std::string sideReferenceScopeLabel(ReferenceFileScope scope, int workspaceNumber) {
    return scope == ReferenceFileScope::general ? "General"
                                                : "SLOT " + std::to_string(workspaceNumber);
}

std::optional<Uuid> sideReferenceSelectionAfterChange(
    const std::optional<Uuid>& selected, const std::vector<ReferenceFileAsset>& assets) {
    // An empty selection, an empty list and a vanished asset all end in no selection; no
    // neighbouring asset is picked instead.
    if (!selected || std::none_of(assets.begin(), assets.end(),
                                  [&](const auto& asset) { return asset.id == *selected; })) {
        return std::nullopt;
    }
    return selected;
}

SideStackedTextMetrics sideStackedTextMetrics(std::size_t lineCount) {
    return lineCount < 3 ? SideStackedTextMetrics{7.8, 30} : SideStackedTextMetrics{7.1, 42};
}

SideReferenceGridColumns sideReferenceGridColumns(double availableWidth) {
    constexpr double minimumWidth = 48;
    constexpr double spacing = 6;
    // n columns need 54n - 6, so adding one spacing to the width lets a plain division count them.
    // For 170 this gives 176 / 54, rounded down to 3, each (170 - 12) / 3 = 52.7 wide. A width of
    // 40 gives 0, raised to 1 column of 40, and the outer max keeps a negative width at 0.
    const int count = std::max(
        1, static_cast<int>(std::floor((availableWidth + spacing) / (minimumWidth + spacing))));
    return {count, std::max(0.0, (availableWidth - spacing * (count - 1)) / count)};
}

}  // namespace lumora
