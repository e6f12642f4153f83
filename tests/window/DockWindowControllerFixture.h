/*
 * Builds strip controllers over fake windows and screens, so that tests can drive them by hand on
 * virtual time. A test stores the window settings, calls `makeController`, shows the strip and
 * then moves the run loop forward. The settings have to be stored first, because the starting
 * frame is computed from them. All controllers share one reservation log, one set of screens and
 * the same flags, so counts in the log cover every strip of a test.
 */
#pragma once

#include <memory>

#include "model/NotificationNames.h"
#include "platform/Screens.h"
#include "support/FixedScreens.h"
#include "window/DockWindowController.h"
#include "window/FakeDockWindow.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {

// Strip controllers over fake windows on fixed screens, with the workspace of the simulated
// Capture One beneath, on virtual time.
class DockWindowControllerFixture : public WorkspaceFixture {
protected:
    // A laptop screen with a panel at the bottom and a larger screen to its right.
    static constexpr Screen laptop{1, {0, 0, 1440, 900}, {0, 25, 1440, 875}};
    // Only the laptop is attached at the start; a test that needs another screen has to set it in
    // `screens`.
    static constexpr Screen external{2, {1440, -180, 1920, 1080}, {1440, -180, 1920, 1050}};

    // The lambdas read the fixture's members when they are called, so a test can flip `buttonHeld`
    // or `applicationHidden` after the controller exists.
    DockWindowControllerServices controllerServices() {
        return DockWindowControllerServices{
            .screens = screens,
            .runLoop = runLoop,
            .clock = clock,
            .notificationCenter = notifications,
            .prompter = prompter,
            .storage = storage(),
            .accessPermission = access,
            .makeReservation =
                [this] {
                    ++reservations.created;
                    return std::make_unique<FakeWindowReservation>(reservations);
                },
            .isLeftMouseButtonHeld = [this] { return buttonHeld; },
            .isApplicationHidden = [this] { return applicationHidden; },
            .activateApplication = [this] { ++activations; },
        };
    }

    // Writes the file only; a running controller is not told.
    void storeWindowSettings(DockEdge edge, WindowStackingMode mode) {
        auto settings = storedSettings();
        settings.dockEdge = edge;
        settings.windowStackingMode = mode;
        writeStored(settings, storage().settingsURL());
    }

    // What the view model does when the edge or the behaviour is changed: store, then tell
    // every strip.
    void changeWindowSettings(DockEdge edge, WindowStackingMode mode) {
        storeWindowSettings(edge, mode);
        notifications.post(
            platform::Notification{.name = std::string(notifications::windowSettingsDidChange),
                                   .userInfo = {{std::string(notifications::modeUserInfoKey),
                                                 std::string(toRawValue(mode))}}});
    }

    // Repeats the steps of opening a strip without showing it. The returned reference stays valid
    // when more strips are made, because the vector holds pointers to the controllers.
    DockWindowController& makeController(DockWindowRole role = DockWindowRole::primary,
                                         const DockWindowController* reference = nullptr,
                                         std::optional<Screen> placementScreen = std::nullopt,
                                         std::optional<int> startingSetSlot = std::nullopt) {
        auto& strip =
            openStrip(role == DockWindowRole::primary ? DockViewModelRole::primary
                                                      : DockViewModelRole::secondaryWindow,
                      startingSetSlot);
        auto viewModel = std::move(strip.viewModel);
        // Read from the view model before it is moved into the controller below.
        const auto settings = viewModel->settings().state().orvoSettings;
        const Rect frame =
            role == DockWindowRole::primary
                ? DockWindowController::initialPrimaryFrame(screens, settings)
                : DockWindowController::initialSecondaryFrame(
                      screens, placementScreen,
                      reference && reference->window() ? std::optional(reference->window()->frame())
                                                       : std::nullopt,
                      settings.dockEdge);
        // The raw pointer is taken before ownership passes to the controller, and gives tests
        // access to the fake's extra fields.
        auto window = std::make_unique<FakeDockWindow>(screens, frame);
        auto* fake = window.get();
        controllers.push_back(std::make_unique<DockWindowController>(
            controllerServices(), role, std::move(viewModel), std::move(window), nullptr, reference,
            placementScreen));
        fakes.push_back(fake);
        return *controllers.back();
    }

    // The index is the order of creation, and `at` throws if there is no such strip.
    FakeDockWindow& fakeWindow(std::size_t index = 0) { return *fakes.at(index); }

    platform::FixedScreens screens{{laptop}};
    // Must stay declared before `access`, which is initialised with it.
    ReservationLog reservations;
    FakeWindowAccess access{reservations};
    bool buttonHeld = false;
    bool applicationHidden = false;
    int activations = 0;
    // These pointers own nothing: each window belongs to its controller and must not be used once
    // that has let go of it.
    std::vector<FakeDockWindow*> fakes;
    // Closed before the workspace beneath them.
    std::vector<std::unique_ptr<DockWindowController>> controllers;
};

}  // namespace lumora::testing
