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

    struct Case {
        bool counter;
        std::string typed;
        std::string kept;
        int announced;
    };
    const std::vector<Case> cases = {
        {true, "Look", "Look_[COUNTER]", 2},
        {true, "Look__[counter]", "Look_[COUNTER]", 2},
        {true, "Look-", "Look-[COUNTER]", 2},
        {true, "", "[COUNTER]", 2},
        // Already normalised with the token: the one assignment and nothing after it.
        {true, "[COUNTER]_Look", "[COUNTER]_Look", 1},
        {false, "Look__x", "Look__x", 1},
    };
    for (const auto& [counter, typed, kept, announced] : cases) {
        FocusBracketOptions options = modes.state().focusBracketOptions;
        options.useTwoDigitCounter = counter;
        options.namingTemplate = typed;
        options.shotCount = modes.state().focusBracketOptions.shotCount + 1;
        announcements = 0;
        modes.setFocusBracketOptions(options);
        EXPECT_EQ(modes.state().focusBracketOptions.namingTemplate, kept) << typed;
        EXPECT_EQ(announcements, announced) << typed;
    }
}

TEST_F(CaptureModesControllerTest, ALoadedPresetsFocusOptionsKeepTheCounterRule) {
    auto& modes = open().captureModes();
    OrvoSettings loaded;
    loaded.lastFocusBracketOptions.useTwoDigitCounter = true;
    loaded.lastFocusBracketOptions.namingTemplate = "Day2_[focus brkt]";
    modes.showOptions(loaded);
    EXPECT_EQ(modes.state().focusBracketOptions.namingTemplate, "Day2_[FOCUS BRKT]_[COUNTER]");
}

}  // namespace
}  // namespace lumora::testing
