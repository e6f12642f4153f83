/*
 * Checks the controller calls behind the capture-mode popovers: running and active flags, preset
 * selection, naming tokens, focus step and plate affix position. Most tests set complete options,
 * make one call and read the options back from the controller's state. One call may change several
 * fields, for example a template together with its naming switch, and the last test checks that
 * the views hear of that once, with the final values. Only the first test needs a connected
 * camera; its bracket is held on heldRuns so that the running state can be observed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

using enum CaptureMode;

// What the capture-mode popovers do beyond plain option writes, on a real strip.
class CaptureModeViewOperationsTest : public ConnectedWorkspaceFixture {
protected:
    // Answers in the order focus, exposure, plates. The argument picks the question: true asks
    // which mode is running, false which one is active.
    static std::vector<bool> flags(const CaptureModesController& modes, bool running) {
        std::vector<bool> shown;
        for (const auto mode : {focusBracket, exposureBracket, plates}) {
            shown.push_back(running ? modes.isCaptureModeRunning(mode)
                                    : modes.isCaptureModeActive(mode));
        }
        return shown;
    }

    platform::QueuedExecutor heldRuns;
};

TEST_F(CaptureModeViewOperationsTest, RunningAndActiveFollowTheRunAndThePlates) {
    // Held so the test can look at the flags between Start and finish; it has to be set before the
    // strip opens.
    captureModeRunner = &heldRuns;
    auto& model = openConnected();
    auto& modes = model.captureModes();
    using Flags = std::vector<bool>;
    EXPECT_EQ(flags(modes, true), (Flags{false, false, false}));
    EXPECT_EQ(flags(modes, false), (Flags{false, false, false}));

    modes.startBracket(false);
    ASSERT_EQ(modes.state().runningModeLabel, "Focus Bracket");
    EXPECT_EQ(flags(modes, true), (Flags{true, false, false}));
    // A bracket on its way counts as active as well as running, unlike the plates further down,
    // which are only active.
    EXPECT_EQ(flags(modes, false), (Flags{true, false, false}));

    heldRuns.runAll();
    drain();
    ASSERT_FALSE(modes.state().workflowRunning);
    EXPECT_EQ(flags(modes, true), (Flags{false, false, false}));
    // Lets the camera hold left by the bracket run out before the plates are started.
    runLoop.advance(CaptureModesController::captureModeCommandHold);
    drain();

    modes.startPlateProtocol();
    drain();
    ASSERT_TRUE(modes.state().plateProtocolActive);
    // The plates are active but never running.
    EXPECT_EQ(flags(modes, true), (Flags{false, false, false}));
    EXPECT_EQ(flags(modes, false), (Flags{false, false, true}));
    modes.stopPlateProtocol();
    // Turning the plates off holds the camera once more; the hold and the refresh at its end are
    // played out before the test ends.
    runLoop.advance(CaptureModesController::captureModeCommandHold);
    drain();
}

TEST_F(CaptureModeViewOperationsTest, ClearingASelectionKeepsTheOptions) {
    auto& model = open();
    auto& modes = model.captureModes();
    // The answer has to be lined up before the prompt is called, because saving happens within
    // that call.
    prompter.enterText("Deep");
    modes.promptSaveFocusPreset();
    prompter.enterText("Wide");
    modes.promptSaveExposurePreset();
    prompter.enterText("Table");
    modes.promptSavePlatePreset();
    // A copy of the state, not a reference, so that it still shows the options from before the
    // selections are cleared.
    const auto before = modes.state();
    ASSERT_FALSE(before.selectedFocusPresetID.empty());

    for (const auto mode : {focusBracket, exposureBracket, plates}) {
        modes.clearSelectedPresetID(mode);
    }
    EXPECT_EQ(modes.state().selectedFocusPresetID, "");
    EXPECT_EQ(modes.state().selectedExposurePresetID, "");
    EXPECT_EQ(modes.state().selectedPlatePresetID, "");
    EXPECT_EQ(modes.state().focusBracketOptions, before.focusBracketOptions);
    EXPECT_EQ(modes.state().exposureBracketOptions, before.exposureBracketOptions);
    EXPECT_EQ(modes.state().plateCaptureOptions, before.plateCaptureOptions);
    // Clearing the selection does not delete the preset; it stays in the list to be picked again.
    EXPECT_EQ(modes.state().focusPresets.size(), 1u);
}

TEST_F(CaptureModeViewOperationsTest, TheIndicatorAndCounterTokensTurnNamingOnAndLeaveItOn) {
    auto& modes = open().captureModes();
    // Naming starts off, so the test can tell that the toggle switched it on.
    modes.setExposureBracketOptions({.useAffixNaming = false, .namingTemplate = "Look"});
    modes.toggleExposureIndicatorToken();
    auto exposure = modes.state().exposureBracketOptions;
    EXPECT_TRUE(exposure.useAffixNaming);
    EXPECT_TRUE(exposure.includeExposureIndicator);
    EXPECT_EQ(exposure.namingTemplate, "Look_[EV INDICATOR]");
    // The second toggle takes out the token together with the underscore that joined it, giving
    // "Look" again. The naming switch is not turned back, since the template may hold other text.
    modes.toggleExposureIndicatorToken();
    exposure = modes.state().exposureBracketOptions;
    EXPECT_TRUE(exposure.useAffixNaming);
    EXPECT_FALSE(exposure.includeExposureIndicator);
    EXPECT_EQ(exposure.namingTemplate, "Look");

    FocusBracketOptions focus;
    focus.useAffixNaming = false;
    // Has to be off before the template is assigned, as the counter rule would otherwise add
    // "[COUNTER]" by itself and the first toggle would remove it.
    focus.useTwoDigitCounter = false;
    focus.namingTemplate = "Look";
    modes.setFocusBracketOptions(focus);
    modes.toggleFocusCounterToken();
    // Read again after each toggle, because this local is a copy and does not follow the
    // controller.
    focus = modes.state().focusBracketOptions;
    EXPECT_TRUE(focus.useAffixNaming);
    EXPECT_TRUE(focus.useTwoDigitCounter);
    EXPECT_EQ(focus.namingTemplate, "Look_[COUNTER]");
    modes.toggleFocusCounterToken();
    focus = modes.state().focusBracketOptions;
    EXPECT_TRUE(focus.useAffixNaming);
    EXPECT_FALSE(focus.useTwoDigitCounter);
    EXPECT_EQ(focus.namingTemplate, "Look");
}

TEST_F(CaptureModeViewOperationsTest, TheBuiltInTokensToggleInEachModesTemplate) {
    auto& modes = open().captureModes();
    modes.setExposureBracketOptions({.useAffixNaming = false, .namingTemplate = "Look"});
    // The plates keep their template in affixText, where the brackets use namingTemplate; the same
    // toggle has to find the right field for each mode.
    modes.setPlateCaptureOptions({.useAffixNaming = false, .affixText = "Set"});
    modes.toggleNamingToken(exposureBracket, CaptureModeNamingToken::imageName);
    modes.toggleNamingToken(plates, CaptureModeNamingToken::captureOneCounter);
    EXPECT_TRUE(modes.state().exposureBracketOptions.useAffixNaming);
    EXPECT_EQ(modes.state().exposureBracketOptions.namingTemplate, "Look_[IMAGE NAME]");
    EXPECT_TRUE(modes.state().plateCaptureOptions.useAffixNaming);
    EXPECT_EQ(modes.state().plateCaptureOptions.affixText, "Set_[CAPTURE ONE COUNTER]");
    // Removing is symmetrical to adding: "Look_[IMAGE NAME]" becomes "Look" and "Set_[CAPTURE ONE
    // COUNTER]" becomes "Set", without a trailing underscore.
    modes.toggleNamingToken(exposureBracket, CaptureModeNamingToken::imageName);
    modes.toggleNamingToken(plates, CaptureModeNamingToken::captureOneCounter);
    EXPECT_TRUE(modes.state().exposureBracketOptions.useAffixNaming);
    EXPECT_EQ(modes.state().exposureBracketOptions.namingTemplate, "Look");
    EXPECT_EQ(modes.state().plateCaptureOptions.affixText, "Set");
}

TEST_F(CaptureModeViewOperationsTest, LeavingStepTwoClearsTheLargerMove) {
    auto& modes = open().captureModes();
    FocusBracketOptions options;
    // The flag is deliberately set while the step is still 1. Moving to step 2 keeps it, and only
    // the move on to 3 clears it.
    options.focusStep = 1;
    options.doubleTapStepTwo = true;
    modes.setFocusBracketOptions(options);
    modes.setFocusStep(2);
    EXPECT_TRUE(modes.state().focusBracketOptions.doubleTapStepTwo) << "kept on the way to 2";
    modes.setFocusStep(3);
    EXPECT_FALSE(modes.state().focusBracketOptions.doubleTapStepTwo);
    // Repeats the departure from step 2 in both directions, down to 1 and up to 3, so the rule
    // does not depend on which way the step moves.
    for (const int step : {1, 3}) {
        options = modes.state().focusBracketOptions;
        options.focusStep = 2;
        options.doubleTapStepTwo = true;
        // Puts step 2 and the flag back, as the move before this one had cleared the flag.
        modes.setFocusBracketOptions(options);
        modes.setFocusStep(step);
        EXPECT_EQ(modes.state().focusBracketOptions.focusStep, step);
        EXPECT_FALSE(modes.state().focusBracketOptions.doubleTapStepTwo) << step;
    }
}

TEST_F(CaptureModeViewOperationsTest, APrefixNeverGoesBeforeTheCounterAndASuffixLeavesIt) {
    auto& modes = open().captureModes();
    modes.setPlateCaptureOptions(
        {.affixPosition = PlateAffixPosition::suffix, .insertAffixBeforeCounter = true});
    // Choosing the position that is already set must not disturb the before-counter switch.
    modes.setPlateAffixPosition(PlateAffixPosition::suffix);
    EXPECT_TRUE(modes.state().plateCaptureOptions.insertAffixBeforeCounter);
    modes.setPlateAffixPosition(PlateAffixPosition::prefix);
    EXPECT_EQ(modes.state().plateCaptureOptions.affixPosition, PlateAffixPosition::prefix);
    EXPECT_FALSE(modes.state().plateCaptureOptions.insertAffixBeforeCounter);
    // Going back to suffix does not bring the switch back: the prefix cleared it, and its earlier
    // value is not remembered.
    modes.setPlateAffixPosition(PlateAffixPosition::suffix);
    EXPECT_EQ(modes.state().plateCaptureOptions.affixPosition, PlateAffixPosition::suffix);
    EXPECT_FALSE(modes.state().plateCaptureOptions.insertAffixBeforeCounter);
}

TEST_F(CaptureModeViewOperationsTest, ThePlateTokensComeOutWithTheirBareWordsOrGoIn) {
    // One toggle per row: the affix before, which token is toggled, and the affix and naming
    // switch expected after it. The last field is true where the token went in and false where it
    // came out.
    struct Case {
        std::string affix;
        bool plate;
        std::string after;
        bool namingAfter;
    };
    // In "A_[plate] Plate" both the token and the bare word go, and the separators left at the end
    // go with them, leaving "A". An empty affix gets the token without a leading underscore.
    const std::vector<Case> cases = {
        // "_" is a word character, so a bare word between underscores is not a token.
        {"A_[plate]_Plate_B", true, "A_Plate_B", false},
        {"A_[plate] Plate", true, "A", false},
        {"", true, "[PLATE]", true},
        {"A", true, "A_[PLATE]", true},
        {"A_[Counter]_counter_B", false, "A_counter_B", false},
        // A bare word followed by "]" is not taken.
        {"A_[Counter]_[COUNTER]", false, "A", false},
        {"A", false, "A_[COUNTER]", true},
    };
    auto& modes = open().captureModes();
    for (const auto& [affix, plate, after, namingAfter] : cases) {
        SCOPED_TRACE(affix);
        // Each row starts with naming off. Adding a token turns it on, while removing one leaves
        // the switch as it was.
        modes.setPlateCaptureOptions({.useAffixNaming = false, .affixText = affix});
        if (plate) {
            modes.togglePlateToken();
        } else {
            modes.togglePlateCounterToken();
        }
        EXPECT_EQ(modes.state().plateCaptureOptions.affixText, after);
        EXPECT_EQ(modes.state().plateCaptureOptions.useAffixNaming, namingAfter);
    }
    // Tokens are recognised regardless of case: the lower-case forms count the same as "[PLATE]"
    // and "[COUNTER]".
    modes.setPlateCaptureOptions({.useAffixNaming = true, .affixText = "[plate]_[counter]"});
    EXPECT_TRUE(modes.plateTemplateHasPlateToken());
    EXPECT_TRUE(modes.plateTemplateHasCounterToken());
}

TEST_F(CaptureModeViewOperationsTest, EachClickIsAnnouncedOnceWithItsWholeOutcome) {
    auto& model = open();
    auto& modes = model.captureModes();
    prompter.enterText("Deep");
    // The preset is saved with a prefix and naming off, so that selecting it later has more than
    // one field to settle in a single announcement.
    modes.setFocusBracketOptions({.useAffixNaming = false, .prefix = "Old"});
    modes.promptSaveFocusPreset();
    const auto deep = modes.state().selectedFocusPresetID;
    // Saving had selected the preset; without this the later click would pick what is already
    // selected.
    modes.clearSelectedPresetID(focusBracket);

    using Click = std::function<void(CaptureModesController&)>;
    // Brings all three modes to the same start before each click, with naming and counters off.
    // The plates get a suffix with the before-counter switch on, so the prefix click has two
    // fields to change.
    const auto useNoNaming = [](CaptureModesController& modes) {
        modes.setExposureBracketOptions({.useAffixNaming = false, .namingTemplate = "Look"});
        FocusBracketOptions focus;
        focus.useAffixNaming = false;
        focus.useTwoDigitCounter = false;
        focus.namingTemplate = "Look";
        modes.setFocusBracketOptions(focus);
        modes.setPlateCaptureOptions({.useAffixNaming = false,
                                      .affixPosition = PlateAffixPosition::suffix,
                                      .affixText = "Set",
                                      .insertAffixBeforeCounter = true});
    };
    // Each entry is one user action that may touch several fields at once, which is where a second
    // announcement could slip in.
    const std::vector<std::pair<std::string, Click>> clicks = {
        {"indicator in", [](auto& modes) { modes.toggleExposureIndicatorToken(); }},
        {"focus counter in", [](auto& modes) { modes.toggleFocusCounterToken(); }},
        {"focus counter switch", [](auto& modes) { modes.setFocusCounterEnabled(true); }},
        {"plate token in", [](auto& modes) { modes.togglePlateToken(); }},
        {"plate counter in", [](auto& modes) { modes.togglePlateCounterToken(); }},
        {"bracket token in", [](auto& modes) { modes.toggleExposureBracketToken(); }},
        {"plate image name in",
         [](auto& modes) { modes.toggleNamingToken(plates, CaptureModeNamingToken::imageName); }},
        {"prefix", [](auto& modes) { modes.setPlateAffixPosition(PlateAffixPosition::prefix); }},
        {"preset", [&deep](auto& modes) { modes.selectFocusPreset(deep); }},
    };
    for (const auto& [name, click] : clicks) {
        useNoNaming(modes);
        // What a view reads at each announcement.
        std::vector<CaptureModesState> shown;
        // Subscribed after the reset, so that the reset's own announcements are not counted.
        const auto view = model.changes().subscribe([&] { shown.push_back(modes.state()); });
        click(modes);
        // An assertion and not an expectation, because front() below must not be called on an
        // empty list.
        ASSERT_EQ(shown.size(), 1u) << name;
        // The state seen at the announcement has to equal the state after the click; a field
        // changed later would leave the views showing an old value.
        EXPECT_EQ(shown.front().exposureBracketOptions, modes.state().exposureBracketOptions);
        EXPECT_EQ(shown.front().focusBracketOptions, modes.state().focusBracketOptions);
        EXPECT_EQ(shown.front().plateCaptureOptions, modes.state().plateCaptureOptions);
        EXPECT_EQ(shown.front().selectedFocusPresetID, modes.state().selectedFocusPresetID);
    }
    // The preset click is the last in the list, so its selection is what remains after the loop.
    EXPECT_EQ(modes.state().selectedFocusPresetID, deep);
    EXPECT_EQ(modes.state().focusBracketOptions.prefix, "") << "the preset's prefix is dropped";
}

}  // namespace
}  // namespace lumora::testing
