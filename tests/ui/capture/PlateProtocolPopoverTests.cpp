/*
 * Runs the plate protocol popover against a connected model and checks both directions: clicks and
 * menu choices have to reach the plate capture options or the protocol state, and that state has
 * to show in the buttons, the banner and the tokens. Each test calls makePopover first, since it
 * fills in the frame and popover that the other helpers use. Work that finishes later is run
 * through the base fixture's drain and finishRun.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "ui/capture/CaptureModeDetailPopover.h"
#include "ui/capture/CaptureModeViewFixture.h"
#include "ui/capture/ModeActionRow.h"
#include "ui/capture/ModeNamingCard.h"
#include "ui/capture/PlateProtocolPopoverContent.h"
#include "ui/kit/DockButton.h"

namespace lumora::testing {
namespace {

class PlateProtocolPopoverTest : public CaptureModeViewFixture {
protected:
    // The options are set before the popover is built, so a test starts from them without a click.
    // The returned content comes from `frame` and is valid as long as that lives. The last
    // callback counts in `closes`, which is how a test sees that Cancel asked to close.
    ui::PlateProtocolPopoverContent& makePopover(PlateCaptureOptions options = {}) {
        model = &openConnected();
        modes().setPlateCaptureOptions(options);
        frame = std::make_unique<ui::CaptureModeDetailPopover>(
            *model, CaptureMode::plates, std::function<void()>(), [this] { ++closes; });
        frame->show();
        popover = qobject_cast<ui::PlateProtocolPopoverContent*>(frame->content());
        return *popover;
    }
    const PlateCaptureOptions& options() { return modes().state().plateCaptureOptions; }
    ui::ModeInlineTokenButton* token(const std::string& title) {
        return popover->namingCard()->tokenRow()->button(title);
    }

    std::unique_ptr<ui::CaptureModeDetailPopover> frame;
    ui::PlateProtocolPopoverContent* popover = nullptr;
    int closes = 0;
};

TEST_F(PlateProtocolPopoverTest, TheBannerAndTheButtonFollowTheProtocolAndCancelOnlyCloses) {
    makePopover();
    auto* start = popover->actionRow()->startButton();
    // isVisibleTo asks whether the banner would show along with the popover, so the answer does
    // not depend on the window being on screen.
    EXPECT_FALSE(popover->activeBanner()->isVisibleTo(popover));
    EXPECT_EQ(start->text(), "Start");

    start->click();
    drain();
    ASSERT_TRUE(modes().state().plateProtocolActive);
    EXPECT_TRUE(popover->activeBanner()->isVisibleTo(popover));
    EXPECT_EQ(start->text(), "Stop");
    popover->actionRow()->cancelButton()->click();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(modes().state().plateProtocolActive) << "Cancel never stops it";

    // The same button now stops the protocol, and the state is checked without a drain: stopping
    // takes effect within the click, while the run itself is ended by finishRun.
    start->click();
    EXPECT_FALSE(modes().state().plateProtocolActive);
    EXPECT_EQ(start->text(), "Start");
    finishRun();

    // A bracket run keeps Start / Stop inactive.
    modes().startBracket(true);
    ASSERT_TRUE(modes().state().workflowRunning);
    EXPECT_FALSE(start->isEnabled());
    finishRun();
}

TEST_F(PlateProtocolPopoverTest, StartWhileASetIsBeingAppliedOnlySaysSoInRed) {
    makePopover();
    saveForSet(*model, 1, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    // Bridge calls are held before the set is selected, so that the recall is still under way when
    // Start is clicked; the assertion below makes sure of it.
    holdBridgeCalls();
    model->sets().selectSet(1);
    ASSERT_TRUE(model->recall().isSetRecallRunning());

    popover->actionRow()->startButton()->click();
    EXPECT_FALSE(modes().state().plateProtocolActive);
    EXPECT_EQ(frame->messageLine()->text(), "Wait for the set to finish applying.");
    EXPECT_TRUE(frame->showsFailure());
    drain();
}

TEST_F(PlateProtocolPopoverTest, PrefixSwitchesInsertingBeforeTheCounterOffAndSuffixLeavesIt) {
    makePopover({.affixPosition = PlateAffixPosition::suffix, .insertAffixBeforeCounter = true});
    EXPECT_EQ(entries(*popover->positionCard()->menu()), (QStringList{"Prefix", "Suffix"}));
    EXPECT_EQ(popover->positionCard()->valueLabel()->text(), "Suffix");
    choose(*popover->positionCard()->menu(), "Prefix");
    EXPECT_EQ(options().affixPosition, PlateAffixPosition::prefix);
    EXPECT_FALSE(options().insertAffixBeforeCounter);
    EXPECT_EQ(popover->positionCard()->valueLabel()->text(), "Prefix");
    choose(*popover->positionCard()->menu(), "Suffix");
    // Going back to Suffix does not restore the earlier true: the choice of Prefix cleared the
    // option for good.
    EXPECT_FALSE(options().insertAffixBeforeCounter);
}

TEST_F(PlateProtocolPopoverTest, PlateAndCounterTokensAreLitOnlyWithNamingOn) {
    makePopover({.useAffixNaming = false, .affixText = "[PLATE]"});
    EXPECT_FALSE(token("[PLATE]")->isTokenActive()) << "naming is off";
    // With naming off, the click switches it on and appends the token behind a "_", keeping the
    // [PLATE] already there. A click on a lit token takes it out with its separator, so the next
    // one leaves [COUNTER].
    token("[COUNTER]")->click();
    EXPECT_TRUE(options().useAffixNaming);
    EXPECT_EQ(options().affixText, "[PLATE]_[COUNTER]");
    EXPECT_TRUE(token("[PLATE]")->isTokenActive());
    EXPECT_TRUE(token("[COUNTER]")->isTokenActive());
    token("[PLATE]")->click();
    EXPECT_EQ(options().affixText, "[COUNTER]");
    token("[IMAGE NAME]")->click();
    EXPECT_EQ(options().affixText, "[COUNTER]_[IMAGE NAME]");
    EXPECT_TRUE(token("[IMAGE NAME]")->isTokenActive());
    EXPECT_EQ(popover->namingCard()->counterRow(), nullptr);
    EXPECT_EQ(popover->namingCard()->captureBehaviorSection(), nullptr);
}

}  // namespace
}  // namespace lumora::testing
