/*
 * Follows strip controllers through their life: showing, changing edge or behaviour, waiting for
 * permission, closing and quitting. Each test changes the stored settings or calls the controller,
 * moves virtual time forward and then looks at the fake window and the reservation log.
 * `runUntilIdle` shows the state right after a change, and `advance` lets delayed steps run, so
 * the short times in the edge tests mark out the order of those steps. Counts such as starts and
 * stops are read before a change and compared after it, since earlier steps of the same test have
 * already raised them.
 */
#include <gtest/gtest.h>

#include <utility>

#include "window/DockWindowController.h"
#include "window/DockWindowControllerFixture.h"

namespace lumora::testing {
namespace {

// Gives the fixture a local name, so the tests report under this suite.
class DockWindowControllerTest : public DockWindowControllerFixture {};

// The bottom edge gives y = 25, above the laptop's panel. The frame is already right before the
// strip is shown, so it does not jump when it appears; showing must then leave it there.
TEST_F(DockWindowControllerTest, PresentationDocksThePrimaryStripAtTheStoredEdge) {
    storeWindowSettings(DockEdge::bottom, WindowStackingMode::normalWindow);
    auto& controller = makeController();
    EXPECT_EQ(fakeWindow().frame(), (Rect{0, 25, 1440, 82}));
    EXPECT_EQ(fakeWindow().title, "Lumora");
    EXPECT_FALSE(fakeWindow().visible) << "nothing shows before presentation";

    controller.showWindow();
    runLoop.runUntilIdle();
    EXPECT_TRUE(fakeWindow().visible);
    EXPECT_EQ(fakeWindow().frame(), (Rect{0, 25, 1440, 82}));
    EXPECT_EQ(fakeWindow().sizeLimits, sizeLimits(DockEdge::bottom));
    EXPECT_TRUE(fakeWindow().onAllWorkspaces);
    EXPECT_FALSE(controller.hasReservation());
}

// Runs one controller through reserving, ordinary, reserving again, hidden and back, because each
// switch has to undo what the mode before it set up.
TEST_F(DockWindowControllerTest, BehaviourModesSwitchAtRunTimeWithoutLosingTheWindow) {
    storeWindowSettings(DockEdge::top, WindowStackingMode::normalWindow);
    auto& controller = makeController();
    controller.showWindow();
    runLoop.runUntilIdle();

    changeWindowSettings(DockEdge::top, WindowStackingMode::reserveArea);
    runLoop.advance(0.5);
    EXPECT_TRUE(fakeWindow().visible);
    EXPECT_TRUE(controller.hasReservation());
    EXPECT_EQ(fakeWindow().level(), WindowLevel::normal);
    EXPECT_FALSE(controller.hasReservePermissionTimer());
    ASSERT_FALSE(reservations.updates.empty());
    EXPECT_EQ(reservations.updates.back(), (Rect{0, 818, 1440, 82}));
    EXPECT_EQ(fakeWindow().panelEdge, DockEdge::top) << "the desktop keeps the band free";

    // Makes the log note the window's panel edge at the moment a reservation stops. Looking only
    // at the end state could not show which of the two happened first.
    reservations.watchedPanelEdge = &fakeWindow().panelEdge;
    changeWindowSettings(DockEdge::top, WindowStackingMode::normalWindow);
    runLoop.advance(0.5);
    EXPECT_TRUE(fakeWindow().visible);
    EXPECT_FALSE(controller.hasReservation());
    EXPECT_EQ(reservations.stops, 1) << "the moved windows are given back";
    EXPECT_EQ(reservations.panelEdgesAtStop, (std::vector<std::optional<DockEdge>>{std::nullopt}))
        << "once the band is given back: a window manager keeps moves out of a reserved band";
    EXPECT_EQ(fakeWindow().panelEdge, std::nullopt) << "an ordinary window again";

    // Reserves again so that the next switch starts from a held band, which hiding the strip must
    // release too.
    changeWindowSettings(DockEdge::top, WindowStackingMode::reserveArea);
    runLoop.advance(0.5);
    EXPECT_EQ(fakeWindow().panelEdge, DockEdge::top);
    changeWindowSettings(DockEdge::top, WindowStackingMode::menuBar);
    runLoop.advance(0.5);
    EXPECT_FALSE(fakeWindow().visible);
    EXPECT_TRUE(controller.isWindowBehaviorSuspended());
    EXPECT_EQ(fakeWindow().panelEdge, std::nullopt);

    // Nothing is posted here: showing the strip must by itself read the stored behaviour and end
    // the suspension.
    storeWindowSettings(DockEdge::top, WindowStackingMode::reserveArea);
    controller.showWindow();
    runLoop.advance(0.5);
    EXPECT_TRUE(fakeWindow().visible);
    EXPECT_FALSE(controller.isWindowBehaviorSuspended());
    EXPECT_TRUE(controller.hasReservation());
}

// Without permission the strip is still shown, and a timer keeps checking instead of the
// reservation starting.
TEST_F(DockWindowControllerTest, ReservationWaitsForPermissionAndPromptsOnce) {
    reservations.trusted = false;
    storeWindowSettings(DockEdge::top, WindowStackingMode::reserveArea);
    auto& controller = makeController();
    controller.showWindow();
    runLoop.runUntilIdle();
    EXPECT_FALSE(controller.hasReservation());
    EXPECT_EQ(reservations.trustRequests, 1);
    EXPECT_TRUE(controller.hasReservePermissionTimer());

    runLoop.advance(9);
    EXPECT_EQ(reservations.trustRequests, 1) << "one prompt per period";
    EXPECT_TRUE(fakeWindow().visible);

    // No notification follows the grant, so only the timer can find it. It is given at 9 s of
    // virtual time and must be noticed by 11.1 s, after which the timer has to be gone.
    reservations.trusted = true;
    runLoop.advance(2.1);
    EXPECT_TRUE(controller.hasReservation());
    EXPECT_FALSE(controller.hasReservePermissionTimer());
    EXPECT_EQ(fakeWindow().level(), WindowLevel::normal);
}

// The stored behaviour is to reserve, yet the second strip acts as an ordinary window whatever the
// setting says; two strips reserving would compete for the same edge. It is placed clear of the
// first, centred at y = 421.5.
TEST_F(DockWindowControllerTest, SecondStripNeverReservesAndIsTitledForItsSlot) {
    storeWindowSettings(DockEdge::top, WindowStackingMode::reserveArea);
    auto& primary = makeController();
    primary.showWindow();
    auto& second = makeController(DockWindowRole::secondarySessionSlot, &primary);
    second.showWindow();
    // Long enough for a permission timer or a late reservation to show up if the second strip
    // wrongly began one.
    runLoop.advance(3);
    EXPECT_EQ(fakeWindow(1).title, "Lumora - SLOT 2");
    EXPECT_EQ(second.effectiveWindowBehavior(), WindowStackingMode::normalWindow);
    EXPECT_FALSE(second.hasReservation());
    EXPECT_FALSE(second.hasReservePermissionTimer());
    EXPECT_EQ(fakeWindow(1).panelEdge, std::nullopt) << "an ordinary window, in the task list";
    EXPECT_EQ(fakeWindow(1).frame(), (Rect{0, 421.5, 1440, 82}));
    EXPECT_EQ(reservations.created, 1) << "only the primary strip";

    // Promotion lifts the restriction on the running strip: the same window gets the primary
    // title, docks at 900 - 82 = 818 and starts its own reservation.
    second.promoteToPrimary();
    runLoop.advance(1);
    EXPECT_EQ(fakeWindow(1).title, "Lumora");
    EXPECT_TRUE(second.hasReservation());
    EXPECT_EQ(fakeWindow(1).frame(), (Rect{0, 818, 1440, 82})) << "docked after promotion";
}

// Going from a horizontal strip to a sidebar lays the content out anew, so it is hidden while the
// window changes shape. The reservation stops at once, starts again when the content returns, and
// is refreshed once more shortly after.
TEST_F(DockWindowControllerTest, OrientationChangeHidesContentAndRestartsTheReservation) {
    storeWindowSettings(DockEdge::top, WindowStackingMode::reserveArea);
    auto& controller = makeController();
    controller.showWindow();
    runLoop.advance(0.5);
    ASSERT_TRUE(controller.hasReservation());
    const int startsBefore = reservations.starts;

    changeWindowSettings(DockEdge::right, WindowStackingMode::reserveArea);
    // Only the immediate part runs here: the window is already 82 wide at 1440 - 82 = 1358, while
    // the content and the reservation wait for the delayed step.
    runLoop.runUntilIdle();
    EXPECT_FALSE(controller.hasReservation()) << "other windows are given back first";
    EXPECT_TRUE(fakeWindow().contentHidden);
    EXPECT_TRUE(controller.isDockEdgeTransitioning());
    EXPECT_EQ(fakeWindow().frame(), (Rect{1358, 25, 82, 875}));
    EXPECT_EQ(controller.appliedDockEdge(), DockEdge::right);

    // The two checks, at 0.15 s and 0.17 s, hold the end of the change between them; a different
    // delay in the controller needs new times here.
    runLoop.advance(0.15);
    EXPECT_TRUE(fakeWindow().contentHidden);
    runLoop.advance(0.02);
    EXPECT_FALSE(fakeWindow().contentHidden);
    EXPECT_FALSE(controller.isDockEdgeTransitioning());
    EXPECT_TRUE(controller.hasReservation());
    EXPECT_EQ(reservations.starts, startsBefore + 1);

    // Counted after the restart, so that the update made by the restart itself cannot pass for the
    // later refresh.
    const auto updatesBefore = reservations.updates.size();
    runLoop.advance(0.13);
    EXPECT_GT(reservations.updates.size(), updatesBefore) << "refresh 0.12 s after";
    EXPECT_EQ(reservations.updates.back(), (Rect{1358, 25, 82, 875}));
}

TEST_F(DockWindowControllerTest, OppositeEdgeChangeGivesWindowsBackAndKeepsTheContent) {
    storeWindowSettings(DockEdge::left, WindowStackingMode::reserveArea);
    auto& controller = makeController();
    controller.showWindow();
    runLoop.advance(0.5);
    EXPECT_EQ(fakeWindow().panelEdge, DockEdge::left);
    const int stopsBefore = reservations.stops;
    const int startsBefore = reservations.starts;

    changeWindowSettings(DockEdge::right, WindowStackingMode::reserveArea);
    runLoop.runUntilIdle();
    EXPECT_FALSE(fakeWindow().contentHidden);
    EXPECT_EQ(reservations.stops, stopsBefore + 1) << "the windows pushed for the left go back";
    runLoop.advance(0.01);
    EXPECT_FALSE(controller.isDockEdgeTransitioning());
    EXPECT_TRUE(controller.hasReservation());
    EXPECT_EQ(reservations.starts, startsBefore + 1);
    EXPECT_EQ(fakeWindow().frame(), (Rect{1358, 25, 82, 875}));
    EXPECT_EQ(fakeWindow().panelEdge, DockEdge::right);
}

// A strip docked right on the left monitor covers x from 1838 to 1920 and so touches the
// neighbour, which begins at 1920. The controller has to go by the strip's own frame, not by the
// screen the window reports.
TEST_F(DockWindowControllerTest, EdgeChangeKeepsTheMonitorTheStripIsOn) {
    // Two equal monitors side by side; the strip at the left one's inner edge.
    constexpr Screen left{1, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}};
    constexpr Screen right{2, {1920, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
    screens.setScreens({left, right});
    storeWindowSettings(DockEdge::right, WindowStackingMode::reserveArea);
    auto& controller = makeController();
    controller.showWindow();
    runLoop.advance(0.5);
    ASSERT_EQ(fakeWindow().frame(), (Rect{1838, 0, 82, 1080}));

    // The window system may name the neighbour the strip touches, or lag behind a move.
    fakeWindow().reportedScreen = right;
    // Each step turns the strip between horizontal and upright, and the last returns it to the
    // edge it started from. One wrong choice of monitor would put the frame at x = 1920 or beyond.
    for (const auto edge : {DockEdge::bottom, DockEdge::left, DockEdge::top, DockEdge::right}) {
        changeWindowSettings(edge, WindowStackingMode::reserveArea);
        runLoop.advance(0.5);
        EXPECT_FALSE(controller.isDockEdgeTransitioning());
        EXPECT_EQ(fakeWindow().frame(), dockedFrame(edge, left.visibleFrame))
            << "on the left monitor at edge " << static_cast<int>(edge);
    }
}

// The second change arrives 0.1 s into the first, while the content is hidden by the controller
// itself. If the second took that as the state to return to, the strip would stay blank.
TEST_F(DockWindowControllerTest, OverlappingOrientationChangesLeaveTheContentShown) {
    storeWindowSettings(DockEdge::top, WindowStackingMode::reserveArea);
    auto& controller = makeController();
    controller.showWindow();
    runLoop.advance(0.5);

    changeWindowSettings(DockEdge::left, WindowStackingMode::reserveArea);
    runLoop.advance(0.1);
    changeWindowSettings(DockEdge::top, WindowStackingMode::reserveArea);
    runLoop.runUntilIdle();
    EXPECT_TRUE(fakeWindow().contentHidden);

    // Read after the second change has begun, so the one start allowed below covers both delayed
    // steps; the overtaken first one must not start a reservation of its own.
    const int startsBefore = reservations.starts;
    runLoop.advance(1);
    EXPECT_FALSE(fakeWindow().contentHidden) << "the strip's content must come back";
    EXPECT_FALSE(controller.isDockEdgeTransitioning());
    EXPECT_EQ(fakeWindow().frame(), (Rect{0, 818, 1440, 82})) << "the last edge wins";
    EXPECT_EQ(reservations.starts, startsBefore + 1) << "one second pass restarts it once";
    EXPECT_TRUE(controller.hasReservation());
}

// The counterpart of the overlapping case: here the content was hidden before any change. The
// controller must remember the state from before the first of the overlapping changes and restore
// that, rather than simply show the content at the end.
TEST_F(DockWindowControllerTest, ContentHiddenBeforeAnOrientationChangeStaysHidden) {
    storeWindowSettings(DockEdge::top, WindowStackingMode::normalWindow);
    auto& controller = makeController();
    controller.showWindow();
    runLoop.advance(0.5);
    fakeWindow().contentHidden = true;

    changeWindowSettings(DockEdge::left, WindowStackingMode::normalWindow);
    runLoop.advance(0.05);
    changeWindowSettings(DockEdge::bottom, WindowStackingMode::normalWindow);
    runLoop.advance(1);
    EXPECT_TRUE(fakeWindow().contentHidden);
    EXPECT_FALSE(controller.isDockEdgeTransitioning());
}

// A hidden strip does not follow edge changes, so `appliedDockEdge` can differ from the stored
// edge until the strip is shown again.
TEST_F(DockWindowControllerTest, MenuBarModeLeavesTheEdgeForTheNextVisibleBehaviour) {
    storeWindowSettings(DockEdge::top, WindowStackingMode::normalWindow);
    auto& controller = makeController();
    controller.showWindow();
    runLoop.advance(0.5);

    changeWindowSettings(DockEdge::top, WindowStackingMode::menuBar);
    runLoop.advance(0.5);
    EXPECT_FALSE(fakeWindow().visible);
    storeWindowSettings(DockEdge::bottom, WindowStackingMode::menuBar);
    // Posted without the mode in its user info, so the controller has to cope with a notification
    // that only says something changed.
    notifications.post(std::string(notifications::windowSettingsDidChange));
    runLoop.advance(0.5);
    EXPECT_EQ(controller.appliedDockEdge(), DockEdge::top);

    // Showing the strip now applies the edge stored while it was hidden: bottom, at y = 25.
    storeWindowSettings(DockEdge::bottom, WindowStackingMode::normalWindow);
    controller.showWindow();
    runLoop.advance(0.5);
    EXPECT_TRUE(fakeWindow().visible);
    EXPECT_EQ(fakeWindow().frame(), (Rect{0, 25, 1440, 82}));
    EXPECT_FALSE(controller.viewModel().settings().state().orvoSettings.keepAboveOtherWindows);
}

// A settings change that keeps the edge still docks a strip that was dragged away. It goes from
// 900 points back to the full 1440, animated, and without the hidden phase of an edge change.
TEST_F(DockWindowControllerTest, SameEdgeSettingsChangeRefitsWithAnimation) {
    storeWindowSettings(DockEdge::top, WindowStackingMode::normalWindow);
    auto& controller = makeController();
    controller.showWindow();
    runLoop.advance(0.5);
    fakeWindow().moveTo({100, 500, 900, 82});

    changeWindowSettings(DockEdge::top, WindowStackingMode::normalWindow);
    runLoop.runUntilIdle();
    EXPECT_EQ(fakeWindow().frame(), (Rect{0, 818, 1440, 82}));
    EXPECT_TRUE(fakeWindow().lastFrameAnimated);
    EXPECT_FALSE(fakeWindow().contentHidden);
    EXPECT_FALSE(controller.isDockEdgeTransitioning());
}

// The answer is false so that the window system leaves the window alone; hiding is left to the
// callback, and the controller keeps its window for the next showing.
TEST_F(DockWindowControllerTest, ClosingThePrimaryStripOnlyHidesIt) {
    auto& controller = makeController();
    controller.showWindow();
    int hides = 0;
    controller.onPrimaryWindowHide = [&] { ++hides; };
    EXPECT_FALSE(controller.windowShouldClose());
    EXPECT_EQ(hides, 1);
    EXPECT_NE(controller.window(), nullptr);
}

// The second strip may really close. Its callback must come once although both the question and
// the close itself pass through the controller, and its polling must stop with it.
TEST_F(DockWindowControllerTest, ClosingTheSecondStripReportsOnce) {
    auto& primary = makeController();
    auto& second = makeController(DockWindowRole::secondarySessionSlot, &primary);
    second.showWindow();
    int closes = 0;
    second.onSecondaryWindowClose = [&] { ++closes; };
    EXPECT_TRUE(second.windowShouldClose());
    fakeWindow(1).close();
    runLoop.runUntilIdle();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(second.window(), nullptr);
    EXPECT_FALSE(second.viewModel().polling().isPollingLifecycleActive());

    // The same counter is used again, so it must stay at 1: closing from the program's side, and
    // the teardown after it, are not reported as a close by the user.
    auto& third = makeController(DockWindowRole::secondarySessionSlot, &primary);
    third.onSecondaryWindowClose = [&] { ++closes; };
    third.closeSecondaryWindow();
    third.tearDown();
    runLoop.runUntilIdle();
    EXPECT_EQ(closes, 1) << "closing for good calls no close callback";
}

// The answers are queued before each call, because `confirmQuit` shows its prompts and returns the
// decision in one go. Buttons count from 0, so 2 is Cancel and 1 is Quit Without Saving.
TEST_F(DockWindowControllerTest, QuitConfirmationAnswers) {
    auto& controller = makeController();
    prompter.pressButton(2);
    EXPECT_FALSE(controller.confirmQuit());
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].message, "Save a Lumora preset before quitting?");
    EXPECT_EQ(prompter.shown()[0].buttons,
              (std::vector<std::string>{"Save & Quit", "Quit Without Saving", "Cancel"}));

    prompter.pressButton(1);
    EXPECT_TRUE(controller.confirmQuit());

    // Save & Quit, then the name prompt cancelled: the question is back, and its Cancel keeps
    // Lumora running; its Quit Without Saving quits.
    for (const auto& [secondAnswer, quits] : {std::pair{2, false}, std::pair{1, true}}) {
        // Each round adds three prompts: the question, the name prompt and the question again. The
        // count goes from 2 to 5 and then to 8, so positions are taken relative to `before`.
        const auto before = prompter.shown().size();
        prompter.pressButton(0);
        prompter.enterText("Shoot", 1);
        prompter.pressButton(secondAnswer);
        EXPECT_EQ(controller.confirmQuit(), quits);
        ASSERT_EQ(prompter.shown().size(), before + 3);
        EXPECT_EQ(prompter.shown()[before + 1].message, "Save Lumora Preset");
        EXPECT_EQ(prompter.shown()[before + 2].message, "Save a Lumora preset before quitting?");
    }
    // A lower bound, as the test does not fix how often the application is brought forward within
    // one round.
    EXPECT_GE(activations, 3);
}

}  // namespace
}  // namespace lumora::testing
