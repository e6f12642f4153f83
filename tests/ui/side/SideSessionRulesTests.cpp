/*
 * Checks the side session rules as plain functions, with no widget or view model involved. Values
 * go in, and the returned state, label, size or decision is compared with a fixed expectation. The
 * header and delete key tests run tables of cases, where the text after each expectation tells
 * which row failed.
 */
#include <gtest/gtest.h>

#include "ui/kit/LibraryDeleteKeyRule.h"
#include "ui/side/SideSessionRules.h"

namespace lumora {
namespace {

// A toggle holds the section to expand and the panel to store, each of which may be empty. From
// references, a click on compare gives {compare, nothing}: the section switches but the stored
// panel stays. A click on the open section gives an empty toggle, so it closes and nothing is
// stored.
TEST(SideSessionRulesTest, HeadersToggleOneSectionAndStoreOnlyFolderAndReferences) {
    using S = MacSessionSection;
    using Toggle = SideSessionSectionToggle;
    struct Case {
        std::optional<S> expanded;
        S clicked;
        Toggle toggle;
    };
    const std::vector<Case> cases = {
        {S::folders, S::folders, Toggle{}},
        {std::nullopt, S::compare, Toggle{S::compare, std::nullopt}},
        {S::folders, S::references, Toggle{S::references, SessionPanel::references}},
        {S::compare, S::folders, Toggle{S::folders, SessionPanel::folders}},
        {S::references, S::compare, Toggle{S::compare, std::nullopt}},
        {S::compare, S::compare, Toggle{}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toggledSideSessionSection(c.expanded, c.clicked), c.toggle)
            << sessionSectionTitle(c.clicked);
    }
    EXPECT_EQ(sideSessionSectionSymbol(S::compare), "checklist.checked");
}

TEST(SideSessionRulesTest, ReferenceColumnLabelsSelectionAndStackedText) {
    EXPECT_EQ(sideReferenceScopeLabel(ReferenceFileScope::general, 2), "General");
    EXPECT_EQ(sideReferenceScopeLabel(ReferenceFileScope::bySet, 1), "SLOT 1");
    EXPECT_EQ(sideReferenceScopeLabel(ReferenceFileScope::bySet, 2), "SLOT 2");

    // The selection is an ID checked against the files that remain: it is kept while a file still
    // has it and dropped once none does. It never moves on to another file, and no selection stays
    // no selection.
    const ReferenceFileAsset kept{.id = Uuid::random(), .originalFilename = "a.jpg"};
    const auto gone = Uuid::random();
    EXPECT_EQ(sideReferenceSelectionAfterChange(kept.id, {kept}), kept.id);
    EXPECT_EQ(sideReferenceSelectionAfterChange(gone, {kept}), std::nullopt);
    EXPECT_EQ(sideReferenceSelectionAfterChange(std::nullopt, {kept}), std::nullopt);

    EXPECT_EQ(sideStackedTextMetrics(2), (SideStackedTextMetrics{7.8, 30}));
    EXPECT_EQ(sideStackedTextMetrics(4), (SideStackedTextMetrics{7.1, 42}));

    // A 120-wide column has 106 inside its padding: two columns of 50 with 6 between.
    EXPECT_EQ(sideReferenceGridColumns(106), (SideReferenceGridColumns{2, 50}));
    // Widths come from sharing out what the 6-wide gaps leave. At 156, three columns have two
    // gaps: (156 - 12) / 3 = 48. At 40, two columns would be only 17 wide each, so one column
    // takes the full width.
    EXPECT_EQ(sideReferenceGridColumns(40), (SideReferenceGridColumns{1, 40}));
    EXPECT_EQ(sideReferenceGridColumns(156), (SideReferenceGridColumns{3, 48}));
}

TEST(SideSessionRulesTest, TheDeleteKeyActsOnlyOnAPlainDeleteInTheLibrarysWindow) {
    using Key = LibraryDeleteKeyPress::Key;
    // The one press that removes the selection. The modifier and text focus flags are left at
    // their defaults, so the cases below must switch them on themselves.
    const LibraryDeleteKeyPress plain{.isEnabled = true,
                                      .isHostInWindow = true,
                                      .isInHostWindow = true,
                                      .key = Key::deleteBackward};
    // Copies the plain press and changes the copy, so each case differs from it in a single field
    // and a wrong result points at that one condition.
    const auto with = [&](auto change) {
        auto press = plain;
        change(press);
        return press;
    };
    struct Case {
        const char* name;
        LibraryDeleteKeyPress press;
        bool removes;
    };
    const std::vector<Case> cases = {
        {"Delete", plain, true},
        {"Forward Delete", with([](auto& p) { p.key = Key::deleteForward; }), true},
        {"another key", with([](auto& p) { p.key = Key::other; }), false},
        {"no selection", with([](auto& p) { p.isEnabled = false; }), false},
        {"the library is not shown", with([](auto& p) { p.isHostInWindow = false; }), false},
        {"another window", with([](auto& p) { p.isInHostWindow = false; }), false},
        {"Ctrl, Alt or Meta", with([](auto& p) { p.hasCommandModifier = true; }), false},
        {"a text editor has the focus", with([](auto& p) { p.focusEditsText = true; }), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(libraryDeleteKeyRemovesSelection(c.press), c.removes) << c.name;
    }
}

}  // namespace
}  // namespace lumora
