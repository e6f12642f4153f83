/*
 * Checks which head, mock picture and sample data an illustration gets for a welcome page. The
 * function under test takes the page together with the whole list, because the head depends on the
 * position in the list while the mock depends on the page's id. The tests therefore run once over
 * the real pages and once over a short made-up list in which ids and positions disagree.
 */
#include <gtest/gtest.h>

#include "app/welcome/WelcomeIllustration.h"

namespace lumora {
namespace {

using Head = WelcomeIllustration::Head;
using Mock = WelcomeIllustration::Mock;
using Tile = WelcomeIllustration::Tile;

// The expected rows are matched to the pages by position, so reordering welcomePages() means
// reordering this table too. Pages whose mock is not a tile row must come back with no tiles at
// all, which the empty label lists check.
TEST(WelcomeIllustrationTest, EachPageGetsItsHeadAndMockByItsId) {
    struct Expected {
        Head head;
        Mock mock;
        std::vector<std::string> tileLabels;
    };
    // In display order (ids 0, 1, 7, 2, 3, 4, 5, 6).
    const Expected expected[] = {
        {Head::applicationIcon, Mock::mottoLine, {}},
        {Head::pageSymbol, Mock::tileRow, {"Save", "Recall", "Lock"}},
        {Head::pageSymbol, Mock::tileRow, {"Set 1", "Switch", "Set 2"}},
        {Head::pageSymbol, Mock::tileRow, {"Focus", "Exposure", "Plates"}},
        {Head::pageSymbol, Mock::tileRow, {"Settings", "Groups", "Notes"}},
        {Head::pageSymbol, Mock::folderRows, {}},
        {Head::pageSymbol, Mock::deviceIcons, {}},
        {Head::applicationIcon, Mock::permissionCapsules, {}},
    };
    const auto pages = welcomePages();
    // An assertion and not an expectation, because the loop below indexes expected by page and
    // would read past its end if there were more pages than rows.
    ASSERT_EQ(pages.size(), std::size(expected));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(pages[i].eyebrow);
        const auto illustration = welcomeIllustration(pages[i], pages);
        EXPECT_EQ(illustration.head, expected[i].head);
        EXPECT_EQ(illustration.headSymbol, pages[i].symbol);
        EXPECT_EQ(illustration.mock, expected[i].mock);
        std::vector<std::string> labels;
        for (const auto& tile : illustration.tiles) {
            labels.push_back(tile.label);
        }
        EXPECT_EQ(labels, expected[i].tileLabels);
    }
}

// The subscripts here are display positions, not ids: pages[2] is the page with id 7, and pages[5]
// is the one with id 4. The tiles are compared whole, so a changed symbol name fails as well as a
// changed label.
TEST(WelcomeIllustrationTest, SampleValuesNeverChange) {
    const auto pages = welcomePages();
    const auto session = welcomeIllustration(pages[5], pages);
    EXPECT_EQ(session.folderRows,
              (std::vector<WelcomeIllustration::FolderRow>{
                  {"Capture", "1,924 img"}, {"Filters", "391"}, {"Output", "768 JPG"}}));
    const auto devices = welcomeIllustration(pages[6], pages);
    EXPECT_EQ(devices.deviceSymbols,
              (std::vector<std::string>{"macbook", "ipad.landscape", "iphone", "applewatch"}));
    const auto ready = welcomeIllustration(pages[7], pages);
    EXPECT_EQ(ready.permissions, (std::vector<std::string>{"Capture One", "Reserve Area"}));
    const auto switching = welcomeIllustration(pages[2], pages);
    EXPECT_EQ(switching.tiles[0], (Tile{"1.square", "Set 1"}));
    EXPECT_EQ(switching.tiles[2], (Tile{"2.square", "Set 2"}));
    EXPECT_EQ(welcomeIllustration(pages[0], pages).motto,
              "SET \u2022 CAPTURE \u2022 CREATE \u2022 SHARE");
}

TEST(WelcomeIllustrationTest, TheBookendsFollowTheListNotFixedIds) {
    // A page with an unknown id shows the motto; the icon goes to whatever is first and last.
    std::vector<WelcomePage> pages{{.id = 42, .symbol = "scope"}, {.id = 4}, {.id = 1}};
    const auto first = welcomeIllustration(pages[0], pages);
    EXPECT_EQ(first.head, Head::applicationIcon);
    EXPECT_EQ(first.mock, Mock::mottoLine);
    EXPECT_EQ(welcomeIllustration(pages[1], pages).head, Head::pageSymbol);
    // Id 1 has the page symbol in the regular list, where it comes second. Here it comes last, so
    // it gets the application icon but keeps its tile row.
    const auto last = welcomeIllustration(pages[2], pages);
    EXPECT_EQ(last.head, Head::applicationIcon);
    EXPECT_EQ(last.mock, Mock::tileRow);
}

}  // namespace
}  // namespace lumora
