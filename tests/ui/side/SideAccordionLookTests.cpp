/*
 * Pins the values from which a side accordion header is drawn: title size, inner width, help
 * texts, spacing and colors. They are plain functions of the title, width, subtitle, accent and
 * expanded state, so no widget is needed. Exact numbers are compared, so a deliberate change of
 * the look has to be made here too.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "ui/side/SideAccordionLook.h"

namespace lumora {
namespace {

// Titles of up to seven characters in this table are large and longer ones small: "Compare" has
// seven, "Scripter" eight. "Session" is the exception, small in any case despite its seven
// letters. "Séances" guards the way of counting, since its accent makes it eight bytes in UTF-8
// and a byte count would turn it small.
TEST(SideAccordionLookTest, SessionInAnyCaseAndLongTitlesTakeTheSmallSize) {
    const SideAccordionTitleStyle small{6.6, 0.18};
    const SideAccordionTitleStyle large{8, 0.55};
    const std::tuple<std::string_view, SideAccordionTitleStyle> cases[] = {
        {"Session", small},
        {"session", small},
        {"SESSION", small},
        {"Capture", large},
        {"Scripter", small},
        {"Light", large},
        {"Folders", large},
        {"Compare", large},
        {"References", small},
        // Seven user-perceived characters, more bytes.
        {"Séances", large},
    };
    for (const auto& [title, style] : cases) {
        SCOPED_TRACE(std::string(title));
        EXPECT_EQ(sideAccordionTitleStyle(title), style);
    }
    EXPECT_EQ(sideAccordionTitleText("Scripter"), "SCRIPTER");
}

TEST(SideAccordionLookTest, InnerWidthIsTheColumnLessFourteenWithAFloorOf42) {
    // 56 - 14 gives exactly the floor of 42 and 57 - 14 the first value above it, 43; 50 - 14
    // would be 36 and is raised to 42.
    const std::tuple<double, double> cases[] = {{50, 42}, {56, 42}, {57, 43}, {176, 162}};
    for (const auto& [width, inner] : cases) {
        EXPECT_DOUBLE_EQ(sideAccordionInnerWidth(width), inner) << width;
    }
}

TEST(SideAccordionLookTest, HelpAndAccessibilityFollowTheExpandedState) {
    EXPECT_EQ(sideAccordionHelpText("Light", true), "Collapse Light");
    EXPECT_EQ(sideAccordionHelpText("Light", false), "Expand Light");
    EXPECT_EQ(sideAccordionAccessibilityValue(true), "Expanded");
    EXPECT_EQ(sideAccordionAccessibilityValue(false), "Collapsed");
}

// Two separate questions are asked of the subtitle: whether there is one at all sets the spacing,
// and whether it has text decides on the line. An empty string therefore answers 3 and false,
// unlike std::nullopt with 5 and false.
TEST(SideAccordionLookTest, AnEmptySubtitleDrawsNoLineButKeepsTheNarrowSpacing) {
    EXPECT_DOUBLE_EQ(sideAccordionContentSpacing(std::nullopt), 5);
    EXPECT_DOUBLE_EQ(sideAccordionContentSpacing(std::string()), 3);
    EXPECT_DOUBLE_EQ(sideAccordionContentSpacing(std::string("12 files")), 3);
    EXPECT_FALSE(sideAccordionShowsSubtitle(std::nullopt));
    EXPECT_FALSE(sideAccordionShowsSubtitle(std::string()));
    EXPECT_TRUE(sideAccordionShowsSubtitle(std::string("12 files")));
}

TEST(SideAccordionLookTest, ExpandedHeaderTurnsToTheAccentCollapsedToQuietGreys) {
    const auto accent = accentColor(ThemeColor::blue);
    const auto open = sideAccordionHeaderLook(true, accent);
    EXPECT_EQ(open.fill, withOpacity(accent, 0.13));
    EXPECT_EQ(open.border, withOpacity(accent, 0.58));
    EXPECT_EQ(open.bar, accent);
    EXPECT_EQ(open.barGlow, withOpacity(accent, 0.35));
    EXPECT_EQ(open.icon, accent);
    EXPECT_EQ(open.title, whiteAt(0.9));
    EXPECT_TRUE(open.titleIsBlack);
    EXPECT_EQ(open.chevronSymbol, "chevron.up");
    EXPECT_EQ(open.chevron, whiteAt(0.72));

    const auto closed = sideAccordionHeaderLook(false, accent);
    EXPECT_EQ(closed.fill, whiteAt(0.045));
    EXPECT_EQ(closed.border, withOpacity(dockHairline, 0.58));
    EXPECT_EQ(closed.bar, whiteAt(0.13));
    // Only the opacity is compared, because the color of a glow that cannot be seen makes no
    // difference.
    EXPECT_DOUBLE_EQ(closed.barGlow.opacity, 0);
    EXPECT_EQ(closed.icon, whiteAt(0.54));
    EXPECT_EQ(closed.title, whiteAt(0.64));
    EXPECT_FALSE(closed.titleIsBlack);
    EXPECT_EQ(closed.chevronSymbol, "chevron.down");
    EXPECT_EQ(closed.chevron, whiteAt(0.34));
}

}  // namespace
}  // namespace lumora
