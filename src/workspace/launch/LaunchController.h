#pragma once

#include <functional>
#include <optional>
#include <string>

#include "storage/StorageWriteFailure.h"
#include "workspace/TaskHandle.h"

namespace lumora {

class WorkspaceContext;

struct LaunchState {
    bool isEstablishingAfterLaunch = true;
    double launchEstablishmentProgress = 0.06;
    std::string launchEstablishmentMessage = "Preparing workspace";
};

// What the launch sequence sets going in the other features; the strip wires them.
struct LaunchSteps {
    // The device services of the strip (the mobile helper on the primary strip).
    std::function<void()> startDeviceServices;
    // The first reads from Capture One; nothing is read without a bound session.
    std::function<void()> startReads;
    std::function<bool()> isReadingCameraSettings;
    // The first scan of the session folders.
    std::function<bool()> isReadingSessionFolders;
    // Why the storage root takes no file now, if it does not: said once the strip is ready.
    std::function<std::optional<StorageWriteProblem>()> dataWriteProblem;
    // What the start could not read of the stored data, if anything: said once it is ready.
    std::function<std::optional<std::string>()> unreadableData;
    // Last readings, then the polling timers.
    std::function<void()> startPolling;
};

// The launch sequence: the overlay's messages and progress while the strip connects to
// Capture One and waits for its first reads, then the polling.
class LaunchController {
public:
    LaunchController(const WorkspaceContext& context, LaunchSteps steps);

    const LaunchState& state() const { return state_; }

    // Runs once per strip; later calls do nothing.
    void startLaunchEstablishment();
    // Stops a launch still running; the overlay stays.
    void cancel();

private:
    void runLaunchStep(int step, double startedAt, TaskHandle task);
    void show(std::string message, double progress);

    const WorkspaceContext& context_;
    LaunchSteps steps_;
    LaunchState state_;
    std::optional<TaskHandle> launchEstablishmentTask_;
    bool hasStartedLaunchEstablishment_ = false;
};

}  // namespace lumora
