#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/SessionFolderSummary.h"
#include "model/SettingsEnumerations.h"

// What the session region computes: its sections, the width of its three folder tiles, the
// format lines they reserve and the session size badge.
namespace lumora {

// The region's sections in the order of its title row.
enum class MacSessionSection { folders, compare, references };

inline constexpr std::array<MacSessionSection, 3> macSessionSections = {
    MacSessionSection::folders, MacSessionSection::compare, MacSessionSection::references};

std::string_view sessionSectionTitle(MacSessionSection section);
std::string_view sessionSectionHelp(MacSessionSection section);

// Where a region was when it went off screen: the section it showed and the stored panel it
// knew then.
struct SessionSectionLeft {
    MacSessionSection section = MacSessionSection::folders;
    SessionPanel storedPanel = SessionPanel::folders;
};

// The section a region shows when it comes on screen. The first time it is the stored panel's,
// never Compare, which is not stored. When it comes back (the strip docked to a side edge and
// back, or hidden and shown) it is the section the region was left in, Compare included, unless
// the stored panel changed meanwhile: a panel chosen in the sidebar is the user's latest choice.
MacSessionSection sessionSectionOnAppear(SessionPanel storedPanel,
                                         std::optional<SessionSectionLeft> left = std::nullopt);

// Three tiles and two gaps fill the region inside its 8-point side paddings.
double sessionTileWidth(double regionWidth, double cardSpacing);

// The region's rows, in points at a scale of 1: the title row near its top edge, then the gap
// above the panel of the chosen section (the tiles, the compare banner or the reference hub).
inline constexpr double sessionTitleRowTop = 2;
inline constexpr double sessionTitleRowHeight = 17;
inline constexpr double sessionRowSpacing = 5;
// The height a section's panel gets in a region `regionHeight` high: all that the title row
// leaves, down to the region's bottom edge, so no panel reaches past it. The strip's region of
// 66 points leaves 42, less than the 48 the panels would take by themselves.
double sessionPanelHeight(double regionHeight);

// The format lines every tile reserves, so the three keep one height: the larger number of
// formats counted (above zero) in the capture and output folders.
int formatSizingRowCount(const SessionFolderSummary& summary);

// The session's size in decimal gigabytes, "%.2f GB": the measured size, else the capture and
// output bytes (the selects live inside the capture folder and are not added again).
std::string sessionSizeBadgeText(const SessionFolderSummary& summary);

}  // namespace lumora
