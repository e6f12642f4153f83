/*
 * Supplies the session region's captions, its starting section, its tile and panel sizes and its
 * size badge. Everything is computed from the arguments and fixed measures, with no state kept
 * here: what a region remembers between appearances is handed in by the caller. Sizes that would
 * turn negative in a tiny region become zero.
 */
#include "ui/SessionRegionLayout.h"

#include <fmt/format.h>

#include <algorithm>

namespace lumora {

namespace {

constexpr double regionSidePadding = 8;

// Entries with a count of zero take no line: counts of 3, 0 and 5 make 2 formats.
int formatsCounted(const FolderCount& count) {
    return static_cast<int>(std::count_if(count.extensionCounts.begin(),
                                          count.extensionCounts.end(),
                                          [](const auto& entry) { return entry.second > 0; }));
}

}  // namespace

std::string_view sessionSectionTitle(MacSessionSection section) {
    switch (section) {
        case MacSessionSection::folders:
            return "Folder";
        case MacSessionSection::compare:
            return "Compare";
        case MacSessionSection::references:
            return "References";
    }
    // Reached only by a value outside the enum. Without a default label, compilers can warn when a
    // new section has no case.
    return "";
}

std::string_view sessionSectionHelp(MacSessionSection section) {
    switch (section) {
        case MacSessionSection::folders:
            return "Show folder counts, formats, and refresh tools for the assigned session.";
        case MacSessionSection::compare:
            return "Choose two folders and generate the existing folder comparison report.";
        case MacSessionSection::references:
            return "Show reference files for the current scope.";
    }
    return "";
}

MacSessionSection sessionSectionOnAppear(SessionPanel storedPanel,
                                         std::optional<SessionSectionLeft> left) {
    // Left in Compare with folders stored, the region returns to Compare while folders is still
    // stored; once references is stored instead, the old section is ignored.
    if (left && left->storedPanel == storedPanel) {
        return left->section;
    }
    return storedPanel == SessionPanel::folders ? MacSessionSection::folders
                                                : MacSessionSection::references;
}

double sessionTileWidth(double regionWidth, double cardSpacing) {
    return std::max(0.0, regionWidth - 2 * regionSidePadding - 2 * cardSpacing) / 3;
}

double sessionPanelHeight(double regionHeight) {
    return std::max(0.0,
                    regionHeight - sessionTitleRowTop - sessionTitleRowHeight - sessionRowSpacing);
}

int formatSizingRowCount(const SessionFolderSummary& summary) {
    return std::max(formatsCounted(summary.capture), formatsCounted(summary.output));
}

std::string sessionSizeBadgeText(const SessionFolderSummary& summary) {
    // The sum stands in only for an absent measurement; a measured 0 stays 0 and shows "0.00 GB".
    const std::int64_t bytes =
        summary.sessionByteCount.value_or(summary.capture.byteCount + summary.output.byteCount);
    const double gigabytes = static_cast<double>(std::max<std::int64_t>(bytes, 0)) / 1e9;
    return fmt::format("{:.2f} GB", gigabytes);
}

}  // namespace lumora
