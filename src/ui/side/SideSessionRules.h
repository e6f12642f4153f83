#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/ReferenceFileAsset.h"
#include "model/SettingsEnumerations.h"
#include "model/Uuid.h"
#include "ui/SessionRegionLayout.h"

// What the sidebar's session region decides: its accordion's sections and what opening one
// stores, and the reference column's scope label, grid, stacked text tiles and selection.
namespace lumora {

// "folder", "checklist.checked", "photo.stack".
std::string_view sideSessionSectionSymbol(MacSessionSection section);

// A click on a section's header: the open section afterwards, and the session panel stored
// (Folder and References only, and only when they open).
struct SideSessionSectionToggle {
    std::optional<MacSessionSection> expandedSection;
    std::optional<SessionPanel> storedPanel;

    bool operator==(const SideSessionSectionToggle&) const = default;
};
SideSessionSectionToggle toggledSideSessionSection(std::optional<MacSessionSection> expanded,
                                                   MacSessionSection clicked);

// "General", or "SLOT " and the workspace number.
std::string sideReferenceScopeLabel(ReferenceFileScope scope, int workspaceNumber);

// The selection after the list changed: kept while an asset of the list has its id.
std::optional<Uuid> sideReferenceSelectionAfterChange(
    const std::optional<Uuid>& selected, const std::vector<ReferenceFileAsset>& assets);

// A tile of one word per line: 7.8-point text 30 high under 3 lines, else 7.1 points 42 high.
struct SideStackedTextMetrics {
    double fontSize = 0;
    double height = 0;

    bool operator==(const SideStackedTextMetrics&) const = default;
};
SideStackedTextMetrics sideStackedTextMetrics(std::size_t lineCount);

// The reference grid's adaptive columns: as many as fit at least 48 wide with 6 between them
// (one at the least), sharing the width equally.
struct SideReferenceGridColumns {
    int count = 1;
    double width = 0;

    bool operator==(const SideReferenceGridColumns&) const = default;
};
SideReferenceGridColumns sideReferenceGridColumns(double availableWidth);

}  // namespace lumora
