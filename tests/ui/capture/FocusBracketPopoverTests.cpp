/*
 * Drives the focus bracket popover in a connected session, mostly where several controls share one
 * option. The step card and the spacing segments both write the focus step, and the counter card,
 * the [COUNTER] token and the counter row all depend on the same counter switch. The tests act on
 * one control and check the controller's options and the other controls. As the popover and model
 * are null at first, makePopover() comes before anything else.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "ui/capture/CaptureModeViewFixture.h"
#include "ui/capture/FocusBracketPopoverContent.h"
#include "ui/capture/FocusBracketSpacing.h"
#include "ui/capture/ModeActionRow.h"
#include "ui/capture/ModeNamingCard.h"
#include "ui/capture/ModeNamingTemplateEditor.h"
#include "ui/capture/ModeNamingTextView.h"
#include "ui/capture/ModeNumberCard.h"
#include "ui/capture/ModeOptionsSection.h"
#include "ui/capture/ModeStepperButton.h"
#include "ui/capture/ModeToggleRow.h"
#include "ui/kit/DockButton.h"

namespace lumora::testing {
namespace {

using ui::FocusBracketSpacing;

class FocusBracketPopoverTest : public CaptureModeViewFixture {
protected:
    // Opens the session before touching modes(), which needs model, and sets the options before
    // the popover first reads them.
    ui::FocusBracketPopoverContent& makePopover(FocusBracketOptions options = {}) {
        model = &openConnected();
        modes().setFocusBracketOptions(options);
        popover = std::make_unique<ui::FocusBracketPopoverContent>(*model, [] {});
        showAlone(*popover, 378);
        return *popover;
    }
    const FocusBracketOptions& options() { return modes().state().focusBracketOptions; }
    // Copies the current options and changes just the step and its larger move, so the other
    // settings survive being written back.
    FocusBracketOptions withStep(int step, bool doubleTap) {
        FocusBracketOptions focus = options();
        focus.focusStep = step;
        focus.doubleTapStepTwo = doubleTap;
        return focus;
    }

    std::unique_ptr<ui::FocusBracketPopoverContent> popover;
};

TEST_F(FocusBracketPopoverTest, TheStepCardAndTheSpacingShareTheStepAndItsLargerMove) {
    makePopover();
    modes().setFocusBracketOptions(withStep(1, true));
    auto* step = popover->stepCard();
    EXPECT_FALSE(step->decrementButton()->isEnabled());
    // isVisibleTo() asks whether the switch is hidden within its card, so the answer doesn't
    // depend on the window being on screen. The stored flag is already true here, but at step 1
    // the switch stays hidden.
    EXPECT_FALSE(step->doubleTapSwitch()->isVisibleTo(step));
    EXPECT_EQ(popover->spacing()->selected(), FocusBracketSpacing::fine);

    step->incrementButton()->click();
    EXPECT_EQ(options().focusStep, 2);
    EXPECT_TRUE(options().doubleTapStepTwo) << "kept on the way to 2";
    EXPECT_TRUE(step->doubleTapSwitch()->isVisibleTo(step));
    // Fine is step 1 and coarse is step 3, so at 2 and at 4 no segment is selected.
    EXPECT_EQ(popover->spacing()->selected(), std::nullopt);
    // Twice leaves it as it was.
    step->doubleTapSwitch()->click();
    EXPECT_FALSE(options().doubleTapStepTwo);
    step->doubleTapSwitch()->click();
    EXPECT_TRUE(options().doubleTapStepTwo);

    // Going from 2 to 3 clears the larger move, whereas going from 1 to 2 kept it.
    step->incrementButton()->click();
    EXPECT_FALSE(options().doubleTapStepTwo);
    EXPECT_EQ(popover->spacing()->selected(), FocusBracketSpacing::coarse);
    step->incrementButton()->click();
    EXPECT_FALSE(step->incrementButton()->isEnabled());
    EXPECT_EQ(popover->spacing()->selected(), std::nullopt);

    for (const auto spacing : {FocusBracketSpacing::fine, FocusBracketSpacing::coarse}) {
        // Each pass starts again from step 2 with the larger move on; otherwise the second segment
        // would find the flag already cleared and prove nothing.
        modes().setFocusBracketOptions(withStep(2, true));
        popover->spacing()->segment(spacing)->click();
        EXPECT_EQ(options().focusStep, static_cast<int>(spacing));
        EXPECT_FALSE(options().doubleTapStepTwo);
    }
    EXPECT_EQ(ui::focusBracketSpacing(2), std::nullopt);
    EXPECT_EQ(ui::focusBracketSpacing(3), FocusBracketSpacing::coarse);
    EXPECT_EQ(popover->spacing()->segment(FocusBracketSpacing::fine)->toolTip(),
              "Use a smaller movement between shots.");
}

TEST_F(FocusBracketPopoverTest, TheSpacingRestsDuringARunWhileTheCardsStayActive) {
    makePopover();
    // The bracket waits on heldRuns, so it counts as running until finishRun() below.
    modes().startBracket(false);
    ASSERT_TRUE(modes().state().workflowRunning);
    EXPECT_FALSE(popover->spacing()->isEnabled());
    EXPECT_TRUE(popover->shotsCard()->incrementButton()->isEnabled());
    EXPECT_FALSE(popover->actionRow()->startButton()->isEnabled());
    finishRun();
    EXPECT_TRUE(popover->spacing()->isEnabled());
}

TEST_F(FocusBracketPopoverTest, TheCounterCardShowsTwoDigitsAndWorksOnlyWhileTheCounterIsOn) {
    FocusBracketOptions focus;
    focus.useTwoDigitCounter = false;
    focus.focusCounterValue = 7;
    // The counter is off, yet its value of 7 still shows, padded to 07; only the stepping and the
    // opacity change.
    makePopover(focus);
    auto* counter = popover->counterCard();
    EXPECT_EQ(counter->valueLabel()->text(), "07");
    EXPECT_FALSE(counter->incrementButton()->isEnabled());
    EXPECT_FALSE(counter->decrementButton()->isEnabled());
    EXPECT_DOUBLE_EQ(counter->cardOpacity(), 0.45);

    // [COUNTER] turns naming and the counter on, then the counter off and naming stays.
    focus = options();
    focus.useAffixNaming = false;
    focus.namingTemplate = "Look";
    modes().setFocusBracketOptions(focus);
    // The same pointer is read again after each click, so the row has to update its buttons in
    // place rather than replace them.
    auto* token = popover->namingCard()->tokenRow()->button("[COUNTER]");
    ASSERT_NE(token, nullptr);
    EXPECT_FALSE(token->isTokenActive());
    token->click();
    EXPECT_TRUE(options().useAffixNaming);
    EXPECT_TRUE(options().useTwoDigitCounter);
    EXPECT_EQ(options().namingTemplate, "Look_[COUNTER]");
    EXPECT_TRUE(token->isTokenActive());
    EXPECT_TRUE(counter->incrementButton()->isEnabled());
    counter->incrementButton()->click();
    EXPECT_EQ(counter->valueLabel()->text(), "08");
    // The second click removes the token with its underscore and turns the counter off, while
    // naming stays on.
    token->click();
    EXPECT_TRUE(options().useAffixNaming);
    EXPECT_FALSE(options().useTwoDigitCounter);
    EXPECT_EQ(options().namingTemplate, "Look");
}

TEST_F(FocusBracketPopoverTest, TheCardShowsCaptureBehaviourFirstAndCanonicalSpellings) {
    FocusBracketOptions focus;
    focus.useTwoDigitCounter = false;
    focus.namingTemplate = "Look_[focus_brkt]";
    focus.openLiveView = true;
    focus.resetFocusWhenComplete = false;
    makePopover(focus);
    auto* card = popover->namingCard();
    ASSERT_NE(card->captureBehaviorSection(), nullptr);
    // makePopover() has shown the popover, so the layout has run and the positions can be
    // compared.
    EXPECT_LT(card->captureBehaviorSection()->y(), card->editor()->y());
    EXPECT_EQ(card->captureBehaviorSection()->caption()->text(), "Capture Behavior");
    EXPECT_TRUE(card->openLiveViewRow()->toggle()->isOn());
    ASSERT_NE(card->counterRow(), nullptr);
    // The template was set as [focus_brkt]; the field shows the token in its canonical spelling.
    EXPECT_EQ(card->editor()->field()->templateText(), "Look_[FOCUS BRKT]");

    card->resetFocusRow()->toggle()->click();
    EXPECT_TRUE(options().resetFocusWhenComplete);
    // The row does the same as the token: it switches the counter on and appends [COUNTER], and
    // the template it writes holds the canonical spelling too.
    card->counterRow()->toggle()->click();
    EXPECT_TRUE(options().useTwoDigitCounter);
    EXPECT_EQ(options().namingTemplate, "Look_[FOCUS BRKT]_[COUNTER]");
}

}  // namespace
}  // namespace lumora::testing
