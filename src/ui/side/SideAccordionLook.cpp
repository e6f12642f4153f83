/*
 * Maps a header's state and strings to the values its widget draws with: sizes, colours and
 * wording. These are free functions without shared state, so equal input gives an equal result and
 * callers can ask again on each restyle or paint.
 */
#include "ui/side/SideAccordionLook.h"

#include <algorithm>

#include "text/Text.h"

namespace lumora {

double sideAccordionInnerWidth(double width) {
    // The floor takes over below a width of 56: 74 gives 60, while 50 would give 36 and gets 42.
    return std::max(width - 14, 42.0);
}

SideAccordionTitleStyle sideAccordionTitleStyle(std::string_view title) {
    // "session" has 7 characters, so the length test alone would give it the large size.
    if (text::lowercased(title) == "session" || text::graphemeCount(title) >= 8) {
        return {6.6, 0.18};
    }
    return {8, 0.55};
}

std::string sideAccordionTitleText(std::string_view title) {
    return text::uppercased(title);
}

SideAccordionHeaderLook sideAccordionHeaderLook(bool isExpanded, SrgbColor accent) {
    if (isExpanded) {
        return {.fill = withOpacity(accent, 0.13),
                .border = withOpacity(accent, 0.58),
                .bar = accent,
                .barGlow = withOpacity(accent, 0.35),
                .icon = accent,
                .title = whiteAt(0.9),
                .titleIsBlack = true,
                .chevronSymbol = "chevron.up",
                .chevron = whiteAt(0.72)};
    }
    // The zero opacity of `barGlow` is what makes the header's paintEvent() skip the halo.
    return {.fill = whiteAt(0.045),
            .border = withOpacity(dockHairline, 0.58),
            .bar = whiteAt(0.13),
            .barGlow = withOpacity(accent, 0),
            .icon = whiteAt(0.54),
            .title = whiteAt(0.64),
            .titleIsBlack = false,
            .chevronSymbol = "chevron.down",
            .chevron = whiteAt(0.34)};
}

std::string sideAccordionHelpText(std::string_view title, bool isExpanded) {
    return (isExpanded ? "Collapse " : "Expand ") + std::string(title);
}

std::string_view sideAccordionAccessibilityValue(bool isExpanded) {
    return isExpanded ? "Expanded" : "Collapsed";
}

double sideAccordionContentSpacing(const std::optional<std::string>& subtitle) {
    // Tests presence, not text: an empty subtitle gives 3 although sideAccordionShowsSubtitle()
    // hides its line.
    return subtitle ? 3 : 5;
}

bool sideAccordionShowsSubtitle(const std::optional<std::string>& subtitle) {
    return subtitle && !subtitle->empty();
}

}  // namespace lumora
