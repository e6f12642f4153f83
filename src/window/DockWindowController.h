#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/OrvoSettings.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "window/DockGeometry.h"
#include "window/DockWindow.h"
#include "window/WindowReservation.h"

namespace lumora {

class DockViewModel;
class OrvoStorage;

namespace platform {
class Prompter;
class Screens;
}  // namespace platform

// The first strip, or the second strip of Vura Zezarud.
enum class DockWindowRole { primary, secondarySessionSlot };

// What a strip controller works with besides its window and its view model; shared by both
// strips.
struct DockWindowControllerServices {
    platform::Screens& screens;
    platform::RunLoop& runLoop;
    platform::Clock& clock;
    platform::NotificationCenter& notificationCenter;
    platform::Prompter& prompter;
    // The one file store, through which the shared window settings are re-read.
    OrvoStorage& storage;
    WindowAccessPermission& accessPermission;
    WindowReservationFactory makeReservation;
    // The left mouse button is down right now.
    std::function<bool()> isLeftMouseButtonHeld;
    // The user hid the whole application.
    std::function<bool()> isApplicationHidden;
    // Brings the application forward before a prompt.
    std::function<void()> activateApplication;
};

// What a controller owns besides its window and view model (the strip's bridge, camera
// detection, folder scanner); released after the view model.
using DockWindowOwnedServices = std::shared_ptr<void>;

// Owns one strip window, its view model and the services built for it: the window's geometry
// on the screens, its reaction to moves, resizes, drags and screen changes, its window
// behaviour (menu-bar only, normal window, reserved area) and the dock edge transition.
// Main thread only; every deferred step holds the controller weakly.
class DockWindowController final : public DockWindowDelegate {
public:
    // The frame a new primary strip's window is created with: the stored edge docked on the
    // main screen.
    static Rect initialPrimaryFrame(const platform::Screens& screens, const OrvoSettings& settings);
    // The frame a second strip's window is created with, beside the reference frame.
    static Rect initialSecondaryFrame(const platform::Screens& screens,
                                      const std::optional<Screen>& screen,
                                      const std::optional<Rect>& referenceFrame, DockEdge edge);

    // The view model, the window and the owned services are the strip's for good; the
    // reference window (the primary strip's, for the second strip) is only looked at.
    DockWindowController(DockWindowControllerServices services, DockWindowRole role,
                         std::unique_ptr<DockViewModel> viewModel,
                         std::unique_ptr<DockWindow> window,
                         DockWindowOwnedServices ownedServices = {},
                         const DockWindowController* placementReference = nullptr,
                         std::optional<Screen> initialPlacementScreen = std::nullopt);
    ~DockWindowController() override;
    DockWindowController(const DockWindowController&) = delete;
    DockWindowController& operator=(const DockWindowController&) = delete;

    DockViewModel& viewModel() { return *viewModel_; }
    // None once the window has closed for good.
    DockWindow* window() { return window_.get(); }
    const DockWindow* window() const { return window_.get(); }
    DockWindowRole windowRole() const { return windowRole_; }
    // Called once when the second strip's window closes.
    std::function<void()> onSecondaryWindowClose;
    // Called when the user closes the primary strip's window (it is hidden, not closed).
    std::function<void()> onPrimaryWindowHide;

    // ---- Presentation and life (DockWindowController.cpp)

    void showWindow();
    void tearDown();
    void closeSecondaryWindow();
    void promoteToPrimary();
    // The quit question; true means quit.
    bool confirmQuit();
    void resetInteractionState();

    // ---- Window behaviour (DockWindowControllerBehavior.cpp)

    void applyWindowBehavior(WindowStackingMode mode, bool promptForAccessibility);
    void suspendWindowBehavior();
    void reapplyWindowBehavior();
    void refreshReservedArea();
    WindowStackingMode effectiveWindowBehavior() const;

    // ---- Geometry (DockWindowControllerGeometry.cpp)

    void refitToScreen(bool animated);
    void fitToMainScreen(bool animated);
    void placeSecondaryWindow(bool animated, std::optional<Screen> screen,
                              std::optional<Rect> referenceFrame);
    void fitToCurrentScreen(bool animated);
    Rect standardFrame();
    void scheduleReservedAreaRefresh(double delay);

    // ---- Interaction and screen changes (DockWindowControllerInteraction.cpp)

    void handleScreenParametersChange();
    void handleActiveSpaceChange();
    void handlePointerReleased();

    // ---- Settings change and dock edge transition (DockWindowControllerSettings.cpp)

    void handleWindowSettingsChange();

    // ---- DockWindowDelegate

    void windowDidMove() override;
    void windowWillStartLiveResize() override;
    void windowDidResize() override;
    void windowDidEndLiveResize() override;
    void windowDidChangeScreen() override;
    bool windowShouldClose() override;
    void windowWillClose() override;
    void windowDidRequestZoom() override;
    bool handleLocalMouseEvent(const MouseEvent& event) override;
    void handleGlobalMouseUp() override;

    // ---- State, read by the application and by tests

    bool isWindowBehaviorSuspended() const { return isWindowBehaviorSuspended_; }
    bool hasReservation() const { return reservationManager_ != nullptr; }
    bool hasReservePermissionTimer() const { return reservePermissionTimer_.isActive(); }
    bool isDockEdgeTransitioning() const { return isDockEdgeTransitioning_; }
    std::optional<DockEdge> appliedDockEdge() const { return appliedDockEdge_; }
    bool isPointerDownInDockWindow() const { return isPointerDownInDockWindow_; }

private:
    using Weak = std::weak_ptr<DockWindowController*>;

    // An edge change whose second pass has not run yet. Overlapping changes merge into one:
    // the newest edge wins, and the content's hidden state from before the first of them is
    // the one given back.
    struct PendingEdgeTransition {
        DockEdge edge = DockEdge::top;
        WindowStackingMode behavior = WindowStackingMode::normalWindow;
        // The layout switches between the strip and the sidebar: the second pass waits.
        bool orientationFlipped = false;
        bool contentHiddenByTransition = false;
        bool contentHiddenBefore = false;
        // The monitor the strip was on when the first of the changes began: both passes place
        // it there.
        std::optional<int> screenNumber;
    };

    Weak weakSelf() const { return lifeline_; }
    // Runs on the next turn of the run loop while this controller lives.
    void post(std::function<void(DockWindowController&)> work);
    // Cancels the work item in the field and schedules a new one after the delay.
    void scheduleWorkItem(platform::TimerHandle& field, double delay,
                          std::function<void(DockWindowController&)> action);
    void cancelWorkItems();

    void configureWindow();
    void synchronizeWindowSettings();
    OrvoSettings readStoredSettings() const;
    std::string windowTitle() const;

    // Behaviour.
    void startReservePermissionTimer();
    void stopReservePermissionTimer();
    void requestAccessibilityPermission(bool prompt);
    void scheduleReservationRechecks();
    void handleReservePermissionTimer();
    void recheckReservation();
    void stopReservation();
    bool isWindowShownAndActive() const;
    bool isApplicationHidden() const {
        return services_.isApplicationHidden && services_.isApplicationHidden();
    }
    Rect currentReservedRectangle() const;

    // Geometry.
    DockEdge dockEdge() const;
    std::optional<Screen> windowScreen() const;
    void resetVisualScale();
    void updateSizeLimits();
    // The frame of the strip the second strip is placed beside, while it has a window.
    std::optional<Rect> placementReferenceFrame() const;
    // Where this strip stands on the edge of the usable area: docked for the primary strip,
    // beside the reference strip for the second one.
    Rect stripFrame(DockEdge edge, const Rect& usable) const;
    // Sets the frame unless the window is gone or the controller is already setting one; with
    // `compare`, a frame within the tolerance is not applied and only a later reserved-area
    // refresh is scheduled. True when the frame was set.
    bool applyFrame(const Rect& target, bool animate, bool compare, bool scheduleRefresh = true);

    // Interaction.
    bool isLeftMouseButtonHeld() const {
        return services_.isLeftMouseButtonHeld && services_.isLeftMouseButtonHeld();
    }
    bool isInteractionUnderWay() const;
    // (Re)arms the settle step after a change seen during an interaction.
    void scheduleSettle();
    void settleWhenReleased();
    void settleAfterInteraction();
    // After a move the strip did not make: back onto its edge when near it, keeping its length
    // and place along the edge; the reserved area follows.
    void keepOnItsEdge(double refreshDelay);
    void fitToScreenEdge(const std::optional<Screen>& screen, bool animated);
    void applyConstrainedFrame();
    std::optional<int> currentScreenNumber() const;

    // Settings change.
    void beginDockEdgeTransition(DockEdge from, DockEdge to, WindowStackingMode behavior);
    void finishDockEdgeTransition();
    // The frame for the edge on the window's screen, with the scale and size limits reset.
    Rect edgeTransitionTarget(DockEdge edge, std::optional<int> screenNumber);

    DockWindowControllerServices services_;
    DockWindowOwnedServices ownedServices_;
    std::unique_ptr<DockViewModel> viewModel_;
    std::unique_ptr<DockWindow> window_;
    DockWindowRole windowRole_;
    std::shared_ptr<DockWindowController*> lifeline_;

    platform::ObserverToken windowModeObserver_;
    std::unique_ptr<WindowReservation> reservationManager_;
    bool isWindowBehaviorSuspended_ = false;
    platform::TimerHandle reservePermissionTimer_;
    // The frame the strip last snapped to after a move it did not make, and when.
    struct EdgeSnap {
        Rect frame;
        // Uptime, in seconds.
        double at = 0;
    };
    std::optional<EdgeSnap> lastEdgeSnap_;
    bool isApplyingFrameChange_ = false;
    bool isPointerDownInDockWindow_ = false;
    bool isDraggingDockWindow_ = false;
    bool isLiveResizing_ = false;
    bool needsScreenFitAfterInteraction_ = false;
    bool needsHeightFixAfterInteraction_ = false;
    bool pendingReservedAreaRefresh_ = false;
    bool isDockEdgeTransitioning_ = false;
    std::optional<int> interactionStartScreenID_;
    platform::TimerHandle settleWorkItem_;
    platform::TimerHandle reservedAreaRefreshWorkItem_;
    platform::TimerHandle screenRefitWorkItem_;
    platform::TimerHandle edgeTransitionWorkItem_;
    std::optional<PendingEdgeTransition> pendingEdgeTransition_;
    std::optional<DockEdge> appliedDockEdge_;
    bool hasRequestedAccessibilityPermission_ = false;
    std::optional<platform::WallTime> lastAccessibilityPermissionRequestAt_;
    // Second strip only: the strip it is first placed beside and the screen it goes to.
    Weak placementReference_;
    std::optional<Screen> initialPlacementScreen_;
};

}  // namespace lumora
