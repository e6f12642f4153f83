#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/ThemePalette.h"

// How the sidebar's accordion pieces look: the section header in its two states, its title's
// size, its help text, and the width an open section gives its panels.
namespace lumora {

// The width of the panels inside an open section: the column less the rail and its gap, never
// below 42.
double sideAccordionInnerWidth(double width);

struct SideAccordionTitleStyle {
    double fontSize = 8;
    double tracking = 0.55;

    bool operator==(const SideAccordionTitleStyle&) const = default;
};

// "Session" in any letter case, and any title of 8 or more characters, take the small size so
// that they fit the narrow header; shorter titles the large one.
SideAccordionTitleStyle sideAccordionTitleStyle(std::string_view title);

// The title as the header draws it: upper-cased.
std::string sideAccordionTitleText(std::string_view title);

// Every colour of a header, which all switch with its expanded state at once.
struct SideAccordionHeaderLook {
    SrgbColor fill;
    SrgbColor border;
    SrgbColor bar;
    // The glow around the bar: clear when collapsed.
    SrgbColor barGlow;
    SrgbColor icon;
    SrgbColor title;
    // Black weight when expanded, bold otherwise.
    bool titleIsBlack = false;
    std::string_view chevronSymbol;
    SrgbColor chevron;

    bool operator==(const SideAccordionHeaderLook&) const = default;
};

SideAccordionHeaderLook sideAccordionHeaderLook(bool isExpanded, SrgbColor accent);

// "Collapse <title>" when expanded, "Expand <title>" when collapsed.
std::string sideAccordionHelpText(std::string_view title, bool isExpanded);
// "Expanded" or "Collapsed".
std::string_view sideAccordionAccessibilityValue(bool isExpanded);

// The gap between the icon and the titles: 3 when a subtitle is given, even an empty one, 5 when
// none is.
double sideAccordionContentSpacing(const std::optional<std::string>& subtitle);
// Whether the second line shows: only for a subtitle with text.
bool sideAccordionShowsSubtitle(const std::optional<std::string>& subtitle);

}  // namespace lumora
