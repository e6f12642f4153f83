#pragma once

#include <functional>
#include <optional>

#include "platform/RunLoop.h"
#include "workspace/SettingsAccess.h"

namespace lumora {

class CameraDiscovery;
class WorkspaceContext;

// What the polling drives in the other features; the strip wires them.
struct PollingSteps {
    std::function<bool()> isPrimary;
    // The strip's own workspace; it changes when the second strip becomes the primary one.
    std::function<int()> workspaceNumber;
    std::function<bool(int workspace)> hasSessionAssigned;
    std::function<bool()> isAnyLockEnabled;
    // What one tick reads: the live camera values.
    std::function<void()> refreshCamera;
    // What the primary strip's tick checks of the Lock.
    std::function<void()> pollLocks;
    // The plate protocol's poll, last in every strip's tick: it decides itself whether it is due.
    std::function<void()> pollPlateProtocol;
    // No polling: the Lock's pending retry is dropped.
    std::function<void()> stopLock;
    // The session side's timers (folders, open-session identities, album watch) follow the
    // polling.
    std::function<void()> restartSessionTimers;
    // Everything the strip runs beside the polling stops with it.
    std::function<void()> stopStripServices;
    // The session side reads the open Capture One sessions again.
    std::function<void()> refreshOpenSessions;
    // The strip takes the primary role; false when it already had it.
    std::function<bool()> takePrimaryRole;
};

// The polling lifecycle of a strip: the repeating refresh while a session is bound, its pace
// (faster while a Lock holds the camera), and the camera detection that runs with it.
class PollingController {
public:
    // Seconds.
    static constexpr double unlockedAutomaticPollInterval = 0.22;
    static constexpr double lockedAutomaticPollInterval = 0.1;
    static constexpr double multiSessionUnlockedPollInterval = 0.35;

    PollingController(const WorkspaceContext& context, CameraDiscovery& cameraDiscovery,
                      SettingsAccess settings, PollingSteps steps);
    ~PollingController();
    PollingController(const PollingController&) = delete;
    PollingController& operator=(const PollingController&) = delete;

    // None while no session is bound for the workspaces the strip polls: its own, and in the
    // multi-session mode both for the primary strip.
    std::optional<double> automaticPollInterval() const;
    bool isPollingLifecycleActive() const { return isPollingLifecycleActive_; }
    bool isCameraDiscoveryRunning() const { return isCameraDiscoveryRunning_; }
    bool hasRefreshTimer() const { return refreshTimer_.isActive(); }

    // Starts or restarts the timers at the current pace.
    void startPolling();
    void stopPolling();
    // The second strip becomes the primary one when the primary window closed.
    void promoteToPrimary();
    // Another strip changed the shared session state; the pace may have changed.
    void restartPollingAfterSharedChange(std::optional<double> previousInterval);

private:
    void refreshTick();

    const WorkspaceContext& context_;
    CameraDiscovery& cameraDiscovery_;
    SettingsAccess settings_;
    PollingSteps steps_;
    bool isPollingLifecycleActive_ = false;
    bool isCameraDiscoveryRunning_ = false;
    platform::TimerHandle refreshTimer_;
};

}  // namespace lumora
