/*
 * Drives the three capture mode buttons and their popovers against a connected model and checks
 * button looks, which popover is open, its message line and its keyboard focus. Tests act through
 * clicks, key events or modes(), then read the outcome back from the widgets. Runs need a fixed
 * order: start, check the running look, call finishRun(), then check what is left. Most tests
 * share the panel built by makePanel(); the last one creates a detail popover directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <functional>
#include <utility>
#include <vector>

#include "capture/ModePresetStore.h"
#include "ui/capture/CaptureModeButton.h"
#include "ui/capture/CaptureModeDetailPopover.h"
#include "ui/capture/CaptureModePanelView.h"
#include "ui/capture/CaptureModeViewFixture.h"
#include "ui/capture/ExposureBracketPopoverContent.h"
#include "ui/capture/ModeActionRow.h"
#include "ui/capture/ModePresetHeader.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/Popover.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SmallSpinner.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/utility/UtilitySamples.h"

namespace lumora::testing {
namespace {

using enum CaptureMode;

class CaptureModePanelViewTest : public CaptureModeViewFixture {
protected:
    // Sets both model and panel, which shown() and presented() read, so it has to run before
    // either of them.
    ui::CaptureModePanelView& makePanel() {
        model = &openConnected();
        panel = new ui::CaptureModePanelView(*model);
        hostOnStrip(host, *panel, 334, 46);
        panel->show();
        return *panel;
    }
    // Gathers a button's look into one comparable value, so a single check also catches a part
    // that changed when it should not have.
    struct Shown {
        bool spinner;
        bool active;
        bool accentSymbol;
        bool operator==(const Shown&) const = default;
    };
    // isVisibleTo(button) tells whether the spinner would show if the button did, so the answer
    // does not depend on the window being on screen. The accent is taken from the current
    // settings, not from a fixed colour.
    Shown shown(CaptureMode mode) const {
        auto* button = panel->button(mode);
        return {button->spinner()->isVisibleTo(button), button->button()->style().isActive,
                button->symbolColour() ==
                    ui::toQColor(accentColor(model->settings().state().orvoSettings.themeColor))};
    }
    // Returns every open popover in a fixed order, so comparing with a one-element vector also
    // proves that the other two are closed.
    std::vector<CaptureMode> presented() const {
        std::vector<CaptureMode> open;
        for (const auto mode : {focusBracket, exposureBracket, plates}) {
            if (panel->popover(mode)->isPresented()) {
                open.push_back(mode);
            }
        }
        return open;
    }

    // Being a member of the derived fixture, host is destroyed before the members of the base
    // fixture.
    QWidget host;
    // Null until makePanel() has run; the helpers above dereference it unchecked.
    ui::CaptureModePanelView* panel = nullptr;
};

TEST_F(CaptureModePanelViewTest, ButtonsShowTheirTitlesSymbolsAndHelp) {
    makePanel();
    // Both arrays follow the order of the modes in the loop below, which index walks in step.
    const char* titles[] = {"Focus\nBracket", "Exposure\nBracket", "Plates"};
    const char* helps[] = {"FOCUS BRACKET", "EXPOSURE BRACKET", "PLATES"};
    int index = 0;
    int previousRight = -100;
    for (const auto mode : {focusBracket, exposureBracket, plates}) {
        auto* button = panel->button(mode);
        EXPECT_EQ(button->title()->text(), QString::fromUtf8(titles[index]));
        EXPECT_EQ(button->button()->toolTip(), QString::fromUtf8(helps[index]));
        EXPECT_EQ(button->button()->style().height, 46);
        // The gap is measured between the surfaces, mapped into the panel's coordinates, not
        // between the button widgets around them.
        const QRect surface(button->surface()->mapTo(panel, QPoint()), button->surface()->size());
        EXPECT_EQ(surface.height(), 46);
        if (index > 0) {
            EXPECT_EQ(surface.left() - previousRight, 7);
        }
        // Left plus width is the first column past the surface. QRect::right() is one less for
        // historical reasons and would make the gap of 7 read as 8.
        previousRight = surface.left() + surface.width();
        ++index;
    }
    for (const char* symbol : {"scope", "plusminus", "rectangle.stack", "tag", "number"}) {
        EXPECT_FALSE(ui::symbolPixmap(symbol, 16, Qt::white).toImage().isNull()) << symbol;
    }
}

TEST_F(CaptureModePanelViewTest, ButtonsFollowTheRunAndThePlates) {
    makePanel();
    const Shown rest{false, false, false};
    for (const auto mode : {focusBracket, exposureBracket, plates}) {
        EXPECT_EQ(shown(mode), rest);
    }

    // The argument picks the bracket: false starts the focus bracket, true the exposure bracket.
    // Only the button of the running mode may change.
    modes().startBracket(false);
    EXPECT_EQ(shown(focusBracket), (Shown{true, true, true}));
    EXPECT_EQ(shown(exposureBracket), rest);
    EXPECT_EQ(shown(plates), rest);
    finishRun();
    EXPECT_EQ(shown(focusBracket), rest);

    modes().startPlateProtocol();
    drain();
    // Active without a spinner.
    EXPECT_EQ(shown(plates), (Shown{false, true, true}));
    EXPECT_EQ(shown(focusBracket), rest);
    // The plates button is still active after drain(); it returns to rest once the protocol is
    // stopped and the run finished.
    modes().stopPlateProtocol();
    finishRun();
    EXPECT_EQ(shown(plates), rest);
}

TEST_F(CaptureModePanelViewTest, APressReadsThePresetsAgainThenOpensOnePopoverAtATime) {
    makePanel();
    // Another strip saved a preset since this one read the file.
    ASSERT_TRUE(ModePresetStore(root()).saveExposurePreset("Wide", {}));
    // Writing through a separate store leaves the model's list empty. This proves that the "Wide"
    // entry seen later was read by the press itself.
    EXPECT_TRUE(modes().state().exposurePresets.empty());

    panel->button(exposureBracket)->button()->click();
    EXPECT_EQ(panel->selectedMode(), exposureBracket);
    EXPECT_EQ(presented(), (std::vector{exposureBracket}));
    auto* content = panel->popoverContent(exposureBracket);
    ASSERT_NE(content, nullptr);
    auto* exposure = qobject_cast<ui::ExposureBracketPopoverContent*>(content->content());
    ASSERT_NE(exposure, nullptr);
    EXPECT_EQ(entries(*exposure->presetHeader()->menu()), (QStringList{"None", "Wide"}));
    // The panel's popovers have no back button; the last test shows one appearing when a back
    // callback is passed.
    EXPECT_EQ(content->backButton(), nullptr);

    // Another mode replaces it; the late dismissal of the old one keeps the new choice.
    panel->button(focusBracket)->button()->click();
    EXPECT_EQ(presented(), (std::vector{focusBracket}));
    panel->button(exposureBracket)->button()->click();
    EXPECT_EQ(panel->selectedMode(), exposureBracket);
    panel->popover(focusBracket)->hide();
    EXPECT_EQ(panel->selectedMode(), exposureBracket);
    EXPECT_EQ(presented(), (std::vector{exposureBracket}));

    // Dismissed by itself, the open one clears the choice; the close button does too.
    panel->popover(exposureBracket)->hide();
    EXPECT_EQ(panel->selectedMode(), std::nullopt);
    panel->button(plates)->button()->click();
    panel->popoverContent(plates)->closeButton()->click();
    EXPECT_EQ(panel->selectedMode(), std::nullopt);
    EXPECT_TRUE(presented().empty());
}

TEST_F(CaptureModePanelViewTest, TheMessageLineFollowsTheLiveStatusWhileItsModeRuns) {
    makePanel();
    panel->button(focusBracket)->button()->click();
    auto* popover = panel->popoverContent(focusBracket);
    ASSERT_NE(popover, nullptr);
    EXPECT_FALSE(popover->messageLine()->isVisibleTo(popover)) << "no message yet";

    // A refusal is red.
    modes().setCaptureModeMessage(focusBracket, "Capture failed during workflow.", true);
    EXPECT_TRUE(popover->messageLine()->isVisibleTo(popover));
    EXPECT_EQ(popover->messageLine()->text(), "Capture failed during workflow.");
    EXPECT_TRUE(popover->showsFailure());

    // Its own run shows the live status, never red.
    modes().startBracket(false);
    // The live status replaces the earlier refusal, and the red goes with it although the run has
    // not yet ended.
    EXPECT_EQ(popover->messageLine()->text(), "Running focus bracket...");
    EXPECT_FALSE(popover->showsFailure());
    finishRun();
    // Compared with the model's stored message and flag instead of fixed texts, so the check holds
    // whether the run succeeded or failed.
    EXPECT_EQ(popover->messageLine()->text(),
              QString::fromStdString(modes().state().lastCaptureModeMessage));
    EXPECT_EQ(popover->showsFailure(), modes().state().lastCaptureModeFailed);
}

TEST_F(CaptureModePanelViewTest, EachPopoverTellsItsOwnModesLastOutcomeOnly) {
    makePanel();
    // Opens the mode's popover by a click, copies its message and failure flag, then closes it
    // before the next mode is read. A hidden line is read as an empty string, so text left in an
    // invisible label does not count.
    const auto messageOf = [this](CaptureMode mode) {
        panel->button(mode)->button()->click();
        auto* popover = panel->popoverContent(mode);
        const auto shown =
            std::pair(popover->messageLine()->isVisibleTo(popover) ? popover->messageLine()->text()
                                                                   : QString(),
                      popover->showsFailure());
        popover->closeButton()->click();
        return shown;
    };
    using Shown = std::pair<QString, bool>;
    struct Step {
        const char* what;
        std::function<void()> act;
        Shown focus;
        Shown exposure;
        Shown plates;
    };
    const Shown none{QString(), false};
    const Shown exposureDone{"Exposure bracket complete (3 captures)", false};
    const Shown platesRefused{"Wait for the set to finish applying.", true};
    // The steps share one panel and build on each other, so their order matters: the exposure
    // result of the first step is expected in all later ones, and the plates refusal from the
    // second step on.
    const std::vector<Step> steps = {
        {"an exposure bracket's run",
         [this] {
             modes().setExposureBracketOptions({.shotCount = 3});
             modes().startBracket(true);
             finishRun();
         },
         none, exposureDone, none},
        {"a plates refusal",
         [this] {
             modes().setCaptureModeMessage(plates, "Wait for the set to finish applying.", true);
         },
         none, exposureDone, platesRefused},
        {"a focus bracket's run",
         [this] {
             modes().setFocusBracketOptions({.shotCount = 3});
             modes().startBracket(false);
             finishRun();
         },
         {"Focus bracket complete (3 captures)", false},
         exposureDone,
         platesRefused},
        {"a message of no mode, on the status line only",
         [this] { modes().setCaptureModeMessage("Lock correction sent - verifying", false); },
         {"Focus bracket complete (3 captures)", false},
         exposureDone,
         platesRefused},
    };
    // All three popovers are read after each step, so a message that reaches the wrong mode is
    // reported at the step that caused it.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(messageOf(focusBracket), step.focus);
        EXPECT_EQ(messageOf(exposureBracket), step.exposure);
        EXPECT_EQ(messageOf(plates), step.plates);
    }
}

TEST_F(CaptureModePanelViewTest, ARefusedStartLeavesTheKeyboardOnStart) {
    makePanel();
    // Seven shots is the count that gets refused here. The refusal arrives only after the run has
    // begun, which is why the test first expects a running workflow and then a failure.
    modes().setExposureBracketOptions({.shotCount = 7});
    panel->button(exposureBracket)->button()->click();
    auto* content = panel->popoverContent(exposureBracket);
    ASSERT_NE(content, nullptr);
    auto* exposure = qobject_cast<ui::ExposureBracketPopoverContent*>(content->content());
    ASSERT_NE(exposure, nullptr);
    ui::Popover* popover = panel->popover(exposureBracket);
    QWidget* start = exposure->actionRow()->startButton();
    start->setFocus(Qt::TabFocusReason);
    // focusWidget() names the child last given focus inside the popover, even if the window is not
    // the active one, so the check does not rely on the desktop.
    ASSERT_EQ(popover->focusWidget(), start);

    // Both halves of the keystroke are needed, since a Qt button clicks when Space is released.
    // sendEvent() delivers them before it returns, so the running state can be checked right
    // after.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(start, &press);
    QApplication::sendEvent(start, &release);
    ASSERT_TRUE(modes().state().workflowRunning) << "Space pressed Start";
    EXPECT_EQ(popover->focusWidget(), start) << "kept while the run begins";
    finishRun();
    ASSERT_FALSE(modes().state().workflowRunning);
    EXPECT_TRUE(content->showsFailure()) << "the seven-shot bracket is refused";
    EXPECT_TRUE(content->messageLine()->isVisibleTo(content));
    // Qt moves focus away from a widget that gets disabled, so Start has to be usable again and
    // must also still hold the focus.
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(popover->focusWidget(), start) << "not moved to the preset box";
}

TEST_F(CaptureModePanelViewTest, TheDetailPopoverShowsABackButtonWhenGivenOne) {
    model = &openConnected();
    // The counters are captured by reference and declared before the popover, so they outlive its
    // callbacks.
    int backs = 0;
    int closes = 0;
    ui::CaptureModeDetailPopover popover(
        *model, plates, [&] { ++backs; }, [&] { ++closes; });
    popover.show();
    ASSERT_NE(popover.backButton(), nullptr);
    popover.backButton()->click();
    popover.closeButton()->click();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(popover.width(), ui::CaptureModeDetailPopover::popoverWidth);
    EXPECT_EQ(popover.focusWidget(), &popover) << "no field starts focused";
}

}  // namespace
}  // namespace lumora::testing
