/*
 * Drives a real QtDockWindow through DockWindowController and checks what Qt itself reports:
 * geometry, flags and visibility. The screen is Qt's own, while the run loop, clock and
 * notifications come from the workspace fixture and the reserved screen area is faked. A test
 * builds its strip with makeStrip(), shows it, and then lets two queues run: the fixture's run
 * loop for the controller's work and QApplication's events for Qt's. Mode and edge changes go the
 * long way round, through the settings file and a notification.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "app/qt/QtDockWindow.h"
#include "model/NotificationNames.h"
#include "platform/qt/QtScreens.h"
#include "window/DockWindowController.h"
#include "window/FakeDockWindow.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

// The real strip window on Qt's offscreen screen, driven by its controller.
class QtDockWindowTest : public WorkspaceFixture {
protected:
    DockWindowController& makeStrip(WindowStackingMode mode) {
        // The mode has to be in the settings file before openStrip() builds the view model, whose
        // settings state also decides the window's first frame below.
        auto settings = storedSettings();
        settings.windowStackingMode = mode;
        writeStored(settings, storage().settingsURL());
        auto viewModel = std::move(openStrip().viewModel);
        auto window = std::make_unique<QtDockWindow>(
            screens, DockWindowController::initialPrimaryFrame(
                         screens, viewModel->settings().state().orvoSettings));
        // The controller takes the window over below, so the tests look at it through this raw
        // pointer, which is good only while the controller keeps the window.
        qtWindow = window.get();
        qtWindow->setContentView(new QWidget);
        controller = std::make_unique<DockWindowController>(
            DockWindowControllerServices{
                .screens = screens,
                .runLoop = runLoop,
                .clock = clock,
                .notificationCenter = notifications,
                .prompter = prompter,
                .storage = storage(),
                .accessPermission = access,
                .makeReservation =
                    [this] { return std::make_unique<FakeWindowReservation>(reservations); },
                .isLeftMouseButtonHeld = [] { return false; },
                .isApplicationHidden = [] { return false; },
                .activateApplication = [] {},
            },
            DockWindowRole::primary, std::move(viewModel), std::move(window));
        return *controller;
    }

    // Brings a new mode in as a saved preference: write the file, then post the notification. The
    // 0.3 of virtual time lets delayed work on the run loop finish before Qt's events are handled.
    void changeBehaviour(WindowStackingMode mode) {
        auto settings = storedSettings();
        settings.windowStackingMode = mode;
        writeStored(settings, storage().settingsURL());
        notifications.post(std::string(notifications::windowSettingsDidChange));
        runLoop.advance(0.3);
        QApplication::processEvents();
    }

    // The controller's reservation callback uses the log below, so the controller is declared
    // last: members are destroyed in reverse order, and it goes first.
    platform::QtScreens screens;
    ReservationLog reservations;
    FakeWindowAccess access{reservations};
    QtDockWindow* qtWindow = nullptr;
    std::unique_ptr<DockWindowController> controller;
};

TEST_F(QtDockWindowTest, ShownStripSitsAtTheTopOfTheScreen) {
    auto& strip = makeStrip(WindowStackingMode::normalWindow);
    strip.showWindow();
    runLoop.runUntilIdle();
    QApplication::processEvents();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(qtWindow->QWidget::isVisible());
    // The strip spans the available width and is 82 high. With 800 x 600 available at the origin
    // that is QRect(0, 0, 800, 82).
    EXPECT_EQ(qtWindow->geometry(), QRect(available.x(), available.y(), available.width(), 82));
    EXPECT_EQ(qtWindow->windowTitle(), QStringLiteral("Lumora"));
    EXPECT_EQ(qtWindow->minimumSize(), QSize(600, 82));
}

TEST_F(QtDockWindowTest, BehaviourModesSwitchWithoutLosingTheWindow) {
    auto& strip = makeStrip(WindowStackingMode::normalWindow);
    strip.showWindow();
    runLoop.runUntilIdle();
    reservations.trusted = false;

    // Without the permission a refresh raises the strip above other windows: changing that
    // window flag must not take the strip off the screen.
    changeBehaviour(WindowStackingMode::reserveArea);
    strip.refreshReservedArea();
    QApplication::processEvents();
    EXPECT_EQ(qtWindow->level(), WindowLevel::floating);
    EXPECT_TRUE(qtWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(qtWindow->QWidget::isVisible());

    reservations.trusted = true;
    // The stored mode is the same as before and only the permission differs, yet the notification
    // is enough: the strip drops back to the normal level and now holds a reservation.
    changeBehaviour(WindowStackingMode::reserveArea);
    EXPECT_EQ(qtWindow->level(), WindowLevel::normal);
    EXPECT_TRUE(qtWindow->QWidget::isVisible());
    EXPECT_TRUE(strip.hasReservation());

    changeBehaviour(WindowStackingMode::normalWindow);
    EXPECT_TRUE(qtWindow->QWidget::isVisible());
    EXPECT_FALSE(strip.hasReservation());

    // This mode takes the strip off the screen, and the test then calls showWindow() itself after
    // leaving it.
    changeBehaviour(WindowStackingMode::menuBar);
    EXPECT_FALSE(qtWindow->QWidget::isVisible());

    changeBehaviour(WindowStackingMode::normalWindow);
    strip.showWindow();
    QApplication::processEvents();
    EXPECT_TRUE(qtWindow->QWidget::isVisible());
}

TEST_F(QtDockWindowTest, EdgeChangeReshapesTheWindowAndBringsTheContentBack) {
    auto& strip = makeStrip(WindowStackingMode::normalWindow);
    strip.showWindow();
    runLoop.runUntilIdle();
    auto settings = storedSettings();
    settings.dockEdge = DockEdge::right;
    writeStored(settings, storage().settingsURL());
    notifications.post(std::string(notifications::windowSettingsDidChange));
    runLoop.runUntilIdle();
    // The new frame is already in place while the content is still hidden; it comes back after
    // another 0.2 of virtual time.
    EXPECT_TRUE(qtWindow->isContentHidden());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is x + width - 1, hence the + 1. With 800 available from x = 0 it is 799, so
    // the strip starts at 799 + 1 - 82 = 718.
    EXPECT_EQ(qtWindow->geometry(),
              QRect(available.right() + 1 - 82, available.y(), 82, available.height()));
    runLoop.advance(0.2);
    EXPECT_FALSE(qtWindow->isContentHidden());
    EXPECT_TRUE(qtWindow->QWidget::isVisible());
}

TEST_F(QtDockWindowTest, ClosingThePrimaryStripKeepsIt) {
    auto& strip = makeStrip(WindowStackingMode::normalWindow);
    int hides = 0;
    strip.onPrimaryWindowHide = [&] { ++hides; };
    strip.showWindow();
    QApplication::processEvents();
    // QWidget::close() returns false when the close event is refused. The controller counts it as
    // a hide and keeps its window.
    EXPECT_FALSE(qtWindow->QWidget::close());
    EXPECT_EQ(hides, 1);
    EXPECT_NE(strip.window(), nullptr);
}

}  // namespace
}  // namespace lumora::testing
