#include "workspace/launch/LaunchController.h"

#include <algorithm>

#include "platform/Clock.h"
#include "workspace/WorkspaceContext.h"

namespace lumora {

namespace {

// Lets the strip draw its overlay before the first step, and after the last ones.
constexpr double launchStepPause = 0.18;
constexpr double launchReadPollInterval = 0.09;
constexpr double launchMinimumWait = 0.65;
constexpr double launchMaximumWait = 5;

enum LaunchStep { connect, waitForReads, finish, ready, done };

}  // namespace

LaunchController::LaunchController(const WorkspaceContext& context, LaunchSteps steps)
    : context_(context), steps_(std::move(steps)) {}

void LaunchController::startLaunchEstablishment() {
    if (hasStartedLaunchEstablishment_) {
        return;
    }
    hasStartedLaunchEstablishment_ = true;
    TaskHandle task;
    launchEstablishmentTask_ = task;
    context_.post([this, task] {
        context_.after(launchStepPause, [this, task] { runLaunchStep(connect, 0, task); });
    });
}

void LaunchController::cancel() {
    if (launchEstablishmentTask_) {
        launchEstablishmentTask_->cancel();
        launchEstablishmentTask_.reset();
    }
}

void LaunchController::show(std::string message, double progress) {
    context_.publish(state_, &LaunchState::launchEstablishmentMessage, std::move(message));
    context_.publish(state_, &LaunchState::launchEstablishmentProgress, progress);
}

void LaunchController::runLaunchStep(int step, double startedAt, TaskHandle task) {
    if (task.isCancelled()) {
        return;
    }
    // Uptime, not wall time: a clock set back while the overlay shows must not hold it up.
    auto& clock = context_.clock();
    switch (step) {
        case connect:
            show("Starting device services", 0.18);
            steps_.startDeviceServices();
            show("Connecting to Capture One", 0.34);
            // Without a session nothing is read; the wait below then only gives the overlay its
            // minimum time.
            steps_.startReads();
            runLaunchStep(waitForReads, clock.uptime(), task);
            return;
        case waitForReads: {
            const double elapsed = clock.uptime() - startedAt;
            const bool readingCamera = steps_.isReadingCameraSettings();
            const bool reading = readingCamera || steps_.isReadingSessionFolders();
            if ((!reading && elapsed >= launchMinimumWait) || elapsed >= launchMaximumWait) {
                runLaunchStep(finish, startedAt, task);
                return;
            }
            show(readingCamera ? "Reading camera settings" : "Reading session folders",
                 std::min(0.46 + 0.44 * elapsed / launchMaximumWait, 0.9));
            context_.after(launchReadPollInterval, [this, startedAt, task] {
                runLaunchStep(waitForReads, startedAt, task);
            });
            return;
        }
        case finish:
            show("Finishing setup", 0.94);
            steps_.startPolling();
            context_.after(launchStepPause, [this, task] { runLaunchStep(ready, 0, task); });
            return;
        case ready: {
            show("Ready", 1.0);
            // What could not be read is said first: the defaults show in its place. A start on a
            // full disk loses nothing, but nothing the user changes now would be kept: the
            // strip says so before anything is changed.
            const auto unreadable = steps_.unreadableData ? steps_.unreadableData() : std::nullopt;
            if (unreadable) {
                context_.showFailure(*unreadable);
            }
            if (auto problem = steps_.dataWriteProblem ? steps_.dataWriteProblem() : std::nullopt) {
                context_.automaticSaves().cannotSave(*problem);
            } else if (!unreadable && context_.statusMessage() == "Starting Lumora...") {
                context_.showStatus("Ready");
            }
            context_.after(launchStepPause, [this, task] { runLaunchStep(done, 0, task); });
            return;
        }
        default:
            context_.publish(state_, &LaunchState::isEstablishingAfterLaunch, false);
            launchEstablishmentTask_.reset();
            return;
    }
}

}  // namespace lumora
