/*
 * Checks that the focus counter rule repairs the naming template within the assignment itself,
 * both for options set directly and for options shown from loaded settings. Announcements are
 * counted through the strip's change subscription.
 */
#include <gtest/gtest.h>

#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

class CaptureModesControllerTest : public WorkspaceFixture {};

TEST_F(CaptureModesControllerTest, TheFocusCounterKeepsItsTokenWithoutLooping) {
    auto& viewModel = open();
    auto& modes = viewModel.captureModes();
    int announcements = 0;
    const auto subscription = viewModel.changes().subscribe([&] { ++announcements; });

    // With the counter on, "Look__[counter]" becomes "Look_[COUNTER]": the doubled separator
    // shrinks and the token is upper-cased. A token already at the front stays there, and with the
    // counter off "Look__x" is left alone.
    struct Case {
        bool counter;
        std::string typed;
        std::string kept;
    };
    // The rule's repair is part of the one assignment: the views redraw once, on the kept
    // template.
    const std::vector<Case> cases = {
        {true, "Look", "Look_[COUNTER]"},           {true, "Look__[counter]", "Look_[COUNTER]"},
        {true, "Look-", "Look-[COUNTER]"},          {true, "", "[COUNTER]"},
        {true, "[COUNTER]_Look", "[COUNTER]_Look"}, {false, "Look__x", "Look__x"},
    };
    for (const auto& [counter, typed, kept] : cases) {
        FocusBracketOptions options = modes.state().focusBracketOptions;
        options.useTwoDigitCounter = counter;
        options.namingTemplate = typed;
        // A new shot count makes every assignment a real change, even where the repaired template
        // equals the one already shown, as in the second row.
        options.shotCount = modes.state().focusBracketOptions.shotCount + 1;
        announcements = 0;
        std::string shown;
        const auto reader = viewModel.changes().subscribe(
            [&] { shown = modes.state().focusBracketOptions.namingTemplate; });
        modes.setFocusBracketOptions(options);
        EXPECT_EQ(modes.state().focusBracketOptions.namingTemplate, kept) << typed;
        EXPECT_EQ(announcements, 1) << typed;
        EXPECT_EQ(shown, kept) << typed;
    }
    // Assigning what is shown changes nothing and announces nothing.
    announcements = 0;
    modes.setFocusBracketOptions(modes.state().focusBracketOptions);
    EXPECT_EQ(announcements, 0);
}

TEST_F(CaptureModesControllerTest, ALoadedPresetsFocusOptionsKeepTheCounterRule) {
    auto& modes = open().captureModes();
    OrvoSettings loaded;
    loaded.lastFocusBracketOptions.useTwoDigitCounter = true;
    loaded.lastFocusBracketOptions.namingTemplate = "Day2_[focus brkt]";
    // This second way in follows the same rule: the known token is upper-cased and the missing
    // counter token is appended.
    modes.showOptions(loaded);
    EXPECT_EQ(modes.state().focusBracketOptions.namingTemplate, "Day2_[FOCUS BRKT]_[COUNTER]");
}

}  // namespace
}  // namespace lumora::testing
