/*
 * Drives the exposure bracket popover through its real buttons and menus against a connected
 * session, and checks both directions of the binding. A click has to reach the controller's
 * options, and a change made on the controller has to show in the open popover. Runs started here
 * stay held until finishRun(), so the tests can look at the popover while a run is in progress.
 * Each test calls makePopover() first, because the model and the popover are null until then.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "ui/capture/CaptureModeViewFixture.h"
#include "ui/capture/ExposureBracketPopoverContent.h"
#include "ui/capture/ModeActionRow.h"
#include "ui/capture/ModeNamingCard.h"
#include "ui/capture/ModeNumberCard.h"
#include "ui/capture/ModePresetHeader.h"
#include "ui/capture/ModeStepperButton.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/FittedLabel.h"

namespace lumora::testing {
namespace {

class ExposureBracketPopoverTest : public CaptureModeViewFixture {
protected:
    // The session has to open first, since modes() goes through model. The options are set before
    // the popover is built, so its first display already has to reflect them.
    ui::ExposureBracketPopoverContent& makePopover(ExposureBracketOptions options = {}) {
        model = &openConnected();
        modes().setExposureBracketOptions(options);
        // The callback stands in for whatever would close the popover: it just counts, so the
        // popover stays usable after Cancel.
        popover = std::make_unique<ui::ExposureBracketPopoverContent>(*model, [this] { ++closes; });
        showAlone(*popover, 378);
        return *popover;
    }
    // Reads the controller's state rather than the widgets, so an assertion on it proves that a
    // click was written through.
    const ExposureBracketOptions& options() { return modes().state().exposureBracketOptions; }
    // Whether each token is lit, in row order. The expected lists depend on that order, which the
    // titles check in the token test pins.
    std::vector<bool> tokenStates() {
        std::vector<bool> states;
        for (auto* button : popover->namingCard()->tokenRow()->buttons()) {
            states.push_back(button->isTokenActive());
        }
        return states;
    }

    // Being a member of the derived class, it is destroyed before the base fixture's own members.
    std::unique_ptr<ui::ExposureBracketPopoverContent> popover;
    int closes = 0;
};

TEST_F(ExposureBracketPopoverTest, ShotsAndIncrementStepWithinTheirLimits) {
    makePopover({.shotCount = 3, .incrementClicks = 1});
    auto* shots = popover->shotsCard();
    EXPECT_FALSE(shots->decrementButton()->isEnabled());
    // Four clicks of two shots each take 3 through 5, 7 and 9 to the upper limit of 11.
    for (int step = 0; step < 4; ++step) {
        shots->incrementButton()->click();
    }
    EXPECT_EQ(options().shotCount, 11);
    EXPECT_EQ(shots->valueLabel()->text(), "11");
    EXPECT_FALSE(shots->incrementButton()->isEnabled());

    // A stored count outside the card's steps steps down by two from where it is.
    modes().setExposureBracketOptions({.shotCount = 12});
    EXPECT_FALSE(shots->incrementButton()->isEnabled());
    shots->decrementButton()->click();
    EXPECT_EQ(options().shotCount, 10);

    // Setting the count to 12 replaced the whole options struct, so the increment is back at its
    // default here, which must read 1/3 for the two clicks below to end at 3.
    auto* increment = popover->incrementCard();
    EXPECT_EQ(increment->valueLabel()->text(), "1/3");
    increment->incrementButton()->click();
    EXPECT_EQ(increment->valueLabel()->text(), "2/3");
    increment->incrementButton()->click();
    EXPECT_EQ(increment->valueLabel()->text(), "1");
    EXPECT_FALSE(increment->incrementButton()->isEnabled());
    EXPECT_EQ(options().incrementClicks, 3);
}

TEST_F(ExposureBracketPopoverTest, DriverAndOrderMenusWriteTheOptionsAndThePreviewFollows) {
    makePopover({.shotCount = 5, .incrementClicks = 1});
    EXPECT_EQ(entries(*popover->driverCard()->menu()), (QStringList{"ISO", "Shutter"}));
    EXPECT_EQ(entries(*popover->orderCard()->menu()),
              (QStringList{"- > = > +", "= > - > +", "- > + > ="}));
    EXPECT_EQ(popover->orderCard()->valueLabel()->text(), "- = +");
    // Five shots leave two on either side of 0, at 1/3 and 2/3, which round to .3 and .7.
    EXPECT_EQ(popover->orderCard()->subtitleLabel()->text(), "-.7 > -.3 > 0 > +.3 > +.7");

    // Entries are picked by their menu text, with the > signs; the card then shows the shorter
    // form without them.
    choose(*popover->driverCard()->menu(), "Shutter");
    choose(*popover->orderCard()->menu(), "= > - > +");
    EXPECT_EQ(options().driver, ExposureBracketDriver::shutter);
    EXPECT_EQ(options().order, ExposureBracketOrder::neutralLowHigh);
    EXPECT_EQ(popover->driverCard()->valueLabel()->text(), "Shutter");
    EXPECT_EQ(popover->orderCard()->valueLabel()->text(), "= - +");
    EXPECT_EQ(popover->orderCard()->subtitleLabel()->text(), "0 > -.7 > -.3 > +.3 > +.7");
    EXPECT_EQ(popover->orderCard()->toolTip(), "Choose Order: = - +");

    choose(*popover->colorTagCard()->menu(), "Blue");
    EXPECT_EQ(options().colorTag, 5);
    choose(*popover->colorTagCard()->menu(), "None");
    EXPECT_EQ(options().colorTag, std::nullopt);
}

TEST_F(ExposureBracketPopoverTest, TokensShowTheirStateAndEvIndicatorTurnsNamingOn) {
    makePopover({.useAffixNaming = false, .namingTemplate = "Look_[BRKT]"});
    // The lambda is called on the spot, so titles is the finished list and not a function.
    const auto titles = [&] {
        QStringList texts;
        for (auto* button : popover->namingCard()->tokenRow()->buttons()) {
            texts << button->text();
        }
        return texts;
    }();
    EXPECT_EQ(titles, (QStringList{"[EV INDICATOR]", "[BRKT]", "[EV BRKT]", "[IMAGE NAME]",
                                   "[CAPTURE ONE COUNTER]"}));
    // Naming off: the mode's tokens are dark even when present.
    EXPECT_EQ(tokenStates(), (std::vector<bool>{false, false, false, false, false}));

    // One click does three things: it turns naming on, sets the indicator flag and appends the
    // token after an underscore. [BRKT] was in the template all along and lights up only because
    // naming is now on.
    popover->namingCard()->tokenRow()->button("[EV INDICATOR]")->click();
    EXPECT_TRUE(options().useAffixNaming);
    EXPECT_TRUE(options().includeExposureIndicator);
    EXPECT_EQ(options().namingTemplate, "Look_[BRKT]_[EV INDICATOR]");
    EXPECT_EQ(tokenStates(), (std::vector<bool>{true, true, false, false, false}));
    // Removing the token takes its underscore along, so the template is back to Look_[BRKT], but
    // naming isn't switched back off.
    popover->namingCard()->tokenRow()->button("[EV INDICATOR]")->click();
    EXPECT_TRUE(options().useAffixNaming);
    EXPECT_EQ(options().namingTemplate, "Look_[BRKT]");

    popover->namingCard()->tokenRow()->button("[EV BRKT]")->click();
    popover->namingCard()->tokenRow()->button("[IMAGE NAME]")->click();
    EXPECT_EQ(options().namingTemplate, "Look_[BRKT]_[EV BRKT]_[IMAGE NAME]");
    EXPECT_EQ(tokenStates(), (std::vector<bool>{false, true, true, true, false}));
}

TEST_F(ExposureBracketPopoverTest, StartWaitsForARunOrThePlatesAndCancelStopsARunFirst) {
    makePopover({.shotCount = 3});
    auto* actions = popover->actionRow();
    EXPECT_TRUE(actions->startButton()->isEnabled());

    // Cancel with nothing running only closes.
    actions->cancelButton()->click();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(modes().isRunCancellationRequested());

    actions->startButton()->click();
    // The run is queued on heldRuns and can't finish by itself, so the state stays put for the
    // checks below.
    ASSERT_TRUE(modes().state().workflowRunning);
    EXPECT_EQ(modes().state().runningModeLabel, "Exposure Bracket");
    EXPECT_FALSE(actions->startButton()->isEnabled());
    EXPECT_DOUBLE_EQ(actions->startOpacity(), 0.45);
    EXPECT_TRUE(actions->cancelButton()->isEnabled());
    // During a run Cancel both requests the cancellation and closes, taking closes to 2. Start
    // comes back only after finishRun() has let the run end and the camera hold pass.
    actions->cancelButton()->click();
    EXPECT_TRUE(modes().isRunCancellationRequested());
    EXPECT_EQ(closes, 2);
    finishRun();
    EXPECT_TRUE(actions->startButton()->isEnabled());

    // The plate protocol blocks Start as well, although no bracket is running.
    modes().startPlateProtocol();
    drain();
    EXPECT_FALSE(actions->startButton()->isEnabled());
    modes().stopPlateProtocol();
    finishRun();
}

TEST_F(ExposureBracketPopoverTest, ThePresetHeaderSelectsSavesAndClearsWithoutTouchingOptions) {
    makePopover({.shotCount = 9});
    auto* header = popover->presetHeader();
    EXPECT_EQ(header->selectedTitle()->text(), "None");
    EXPECT_FALSE(header->deleteButton()->isEnabled());
    // The answer has to be in place before the click, because saving asks for the preset's name.
    prompter.enterText("Wide");
    header->saveButton()->click();
    EXPECT_EQ(header->selectedTitle()->text(), "Wide");
    EXPECT_TRUE(header->deleteButton()->isEnabled());
    EXPECT_EQ(entries(*header->menu()), (QStringList{"None", "Wide"}));

    // Moves the options away from the preset's 9 shots, so that None leaving 5 and Wide bringing
    // back 9 can be told apart.
    modes().setExposureBracketOptions({.shotCount = 5});
    choose(*header->menu(), "None");
    EXPECT_EQ(header->selectedTitle()->text(), "None");
    EXPECT_EQ(options().shotCount, 5) << "the options stay";
    choose(*header->menu(), "Wide");
    EXPECT_EQ(options().shotCount, 9);
    // Deleting the selected preset also clears the selection, which is why the delete button goes
    // dark again.
    header->deleteButton()->click();
    EXPECT_EQ(entries(*header->menu()), (QStringList{"None"}));
    EXPECT_FALSE(header->deleteButton()->isEnabled());
    EXPECT_TRUE(header->saveButton()->isEnabled());
}

}  // namespace
}  // namespace lumora::testing
