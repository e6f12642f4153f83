/*
 * Pins the content of the welcome pages: their order, ids, headings, symbols and number of
 * highlights, with a few texts compared word for word. A second test builds the list twice to
 * check that highlight ids are not reused between builds.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/welcome/WelcomePage.h"

namespace lumora {
namespace {

// Ids are not positions: the page with id 7 stands third, and the ids after it continue from 2.
// Code that looks a page up by subscript must go by the order here.
TEST(WelcomePageTest, EightPagesInDisplayOrderWithTheirHighlights) {
    struct Expected {
        int id;
        const char* eyebrow;
        const char* title;
        const char* symbol;
        std::size_t highlights;
    };
    const Expected expected[] = {
        {0, "YOUR TETHERED WORKFLOW, CONNECTED", "Welcome to Lumora", "camera.aperture", 3},
        {1, "CAMERA CONTROL", "Save the setup. Lock the intent.", "camera.fill", 3},
        {7, "SWITCHING SETS", "Switch Sets. Recall your setup.", "square.stack", 4},
        {2, "CAPTURE + ADJUST", "Repeatable tools for demanding sets.", "scope", 3},
        {3, "LIGHT", "Keep every light setting within reach.", "lightbulb.max.fill", 3},
        {4, "SESSION", "Know what arrived and what is missing.", "folder.fill.badge.gearshape", 4},
        {5, "LUMORA DEVICES", "Put the right controls in the right hands.", "ipad.and.iphone", 3},
        {6, "READY", "Nothing left to allow.", "checkmark.shield.fill", 3},
    };
    const auto pages = welcomePages();
    ASSERT_EQ(pages.size(), std::size(expected));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pages[i].id, expected[i].id);
        EXPECT_EQ(pages[i].eyebrow, expected[i].eyebrow);
        EXPECT_EQ(pages[i].title, expected[i].title);
        EXPECT_EQ(pages[i].symbol, expected[i].symbol);
        EXPECT_EQ(pages[i].highlights.size(), expected[i].highlights);
        // The summary only has to be present, so its wording can change without touching this
        // test.
        EXPECT_FALSE(pages[i].summary.empty());
    }
    // Spot checks of texts that must stay exact.
    EXPECT_EQ(pages[2].highlights[0].detail,
              "Click + under Sets. The numbered name, such as SET-2, is editable.");
    EXPECT_EQ(pages[5].highlights[3].title, "Analyze Call Sheets");
    EXPECT_EQ(pages[7].highlights[2].detail,
              "Choose Welcome to Lumora from the Lumora menu of the tray icon.");
}

// A highlight's id identifies one built object and not its text, so two builds must not be
// compared by id. Callers that need stable ids have to keep one list.
TEST(WelcomePageTest, EveryBuildGivesItsHighlightsNewIds) {
    const auto first = welcomePages();
    const auto second = welcomePages();
    std::set<std::string> ids;
    for (const auto* pages : {&first, &second}) {
        for (const auto& page : *pages) {
            for (const auto& highlight : page.highlights) {
                ids.insert(highlight.id.string());
            }
        }
    }
    // The eight pages carry 3 + 3 + 4 + 3 + 3 + 4 + 3 + 3 = 26 highlights. Two builds must
    // therefore leave 52 entries in the set; a repeated id, within a build or across both, would
    // make it smaller.
    EXPECT_EQ(ids.size(), 2 * 26u);
}

}  // namespace
}  // namespace lumora
