/*
 * Connects the service to a simulated Capture One with two cameras and records the scripts on
 * their way there. The runner hands a script to the recording executor, which notes it, passes it
 * on to the simulated application and returns that result unchanged. Executor, runner and
 * simulation share one virtual clock, so recorded start times can be compared with the waits a
 * test expects.
 */
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "captureone/CaptureOneService.h"
#include "captureone/runner/AutomationPermission.h"
#include "captureone/runner/ScriptRunnerState.h"
#include "platform/Log.h"
#include "sim/SimulatedCaptureOne.h"
#include "support/FakeProcessRunner.h"
#include "support/FakeWorkspace.h"
#include "support/InlineSerialQueue.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"

namespace lumora::testing {

// One script as the runner handed it to the application.
struct RecordedRun {
    std::string templateName;
    // The limit as it arrived at the executor, whatever the caller first asked for.
    double timeout = 0;
    // Virtual uptime at the launch.
    double startedAt = 0;

    // Lets tests compare whole runs; both doubles are compared exactly, without tolerance.
    bool operator==(const RecordedRun&) const = default;
};

// Hands every script to the simulated application and notes its template, time-out and start.
class RecordingExecutor final : public platform::ScriptExecutor {
public:
    // Keeps references, so the target and the clock must outlive the executor.
    RecordingExecutor(platform::ScriptExecutor& target, platform::Clock& clock)
        : target_(target), clock_(clock) {}

    std::expected<Result, LaunchError> run(const platform::Script& script,
                                           double timeout) override {
        {
            // Noted before the script runs, so a failing script is listed too and the time is that
            // of its launch. The lock ends before the run, so reading the list never waits for a
            // script to finish.
            std::lock_guard lock(mutex_);
            runs_.push_back({script.templateName, timeout, clock_.uptime()});
        }
        return target_.run(script, timeout);
    }

    std::vector<RecordedRun> runs() const {
        // Returns a copy made under the lock, which the caller can walk through while further
        // scripts are recorded.
        std::lock_guard lock(mutex_);
        return runs_;
    }
    std::vector<std::string> templateNames() const {
        std::vector<std::string> names;
        // Goes through the copy from runs() and takes no lock here: the mutex is not recursive, so
        // holding it around that call would lock it twice.
        for (const auto& run : runs()) {
            names.push_back(run.templateName);
        }
        return names;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        runs_.clear();
    }

private:
    platform::ScriptExecutor& target_;
    platform::Clock& clock_;
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<RecordedRun> runs_;
};

// A bridge on virtual time to the simulated Capture One with one open session and two
// connected cameras, the first of them active; the service's cache queues run inline unless
// a test needs them threaded.
struct SimulatedCameraBridge {
    // Both identifiers are the camera's name followed by its serial in brackets, in step with the
    // name and serial set in nikon() and canon().
    static constexpr std::string_view nikonID = "NIKON Z 8 (3012345)";
    static constexpr std::string_view canonID = "Canon EOS R5 (0120)";

    TemporaryDirectory folder;
    // The order of these members matters: the simulation takes the clock and the workspace, the
    // executor takes the simulation, and the runner takes the executor. The folder, declared
    // first, is removed last.
    platform::TestClock clock;
    platform::FakeWorkspace workspace;
    platform::FakeProcessRunner processRunner;
    AlwaysAllowedAutomationPermission automationPermission;
    sim::SimulatedCaptureOne captureOne{clock, &workspace};
    RecordingExecutor executor{captureOne, clock};
    ScriptRunnerState runner{executor, clock};
    std::string documentID;

    SimulatedCameraBridge() {
        log::setEchoToStandardOutput(false);
        // The log outlives a single bridge, so lines left by an earlier test are dropped here.
        log::clearForTests();
        captureOne.recordScriptsRun();
        documentID = captureOne.openSession(folder / "Shoot", "Shoot");
        // The order decides which camera is active: the first one connected.
        captureOne.connectCamera(nikon());
        captureOne.connectCamera(canon());
    }

    // The current ISO, shutter speed and aperture each appear inside their list with neighbours on
    // both sides, for example 200 between 100 and 400, so a setting can be stepped up or down.
    static sim::SimulatedCamera nikon() {
        sim::SimulatedCamera camera{
            .identifier = std::string(nikonID),
            .name = "NIKON Z 8",
            .serial = "3012345",
            .battery = "80%",
            .iso = "200",
            .shutter = "1/125",
            .aperture = "5.6",
            .availableISO = {"64", "100", "200", "400", "800"},
            .availableShutterSpeeds = {"1/60", "1/125", "1/250", "1/500"},
            .availableApertures = {"2.8", "4", "5.6", "8"},
        };
        camera.setLens("NIKKOR Z 24-70mm f/2.8 S");
        return camera;
    }

    // Sets no lens and no lists of available values; those stay at the simulated camera's
    // defaults.
    static sim::SimulatedCamera canon() {
        return sim::SimulatedCamera{
            .identifier = std::string(canonID),
            .name = "Canon EOS R5",
            .serial = "0120",
            .battery = "55%",
            .iso = "400",
            .shutter = "1/60",
            .aperture = "8",
        };
    }

    std::unique_ptr<CaptureOneService> makeService(
        // None: the product's threaded queues.
        const platform::SerialQueueFactory* serialQueueFactory =
            &platform::inlineSerialQueueFactory(),
        platform::Accessibility* accessibility = nullptr,
        platform::RunLoop* mainRunLoop = nullptr) {
        // Services made by repeated calls share this bridge's runner and therefore its recorded
        // runs.
        return std::make_unique<CaptureOneService>(CaptureOneServiceContext{
            .runner = runner,
            .workspace = workspace,
            .processRunner = processRunner,
            .automationPermission = automationPermission,
            .serialQueueFactory = serialQueueFactory,
            .accessibility = accessibility,
            .mainRunLoop = mainRunLoop,
        });
    }

    std::vector<std::string> templatesRun() const { return executor.templateNames(); }
};

}  // namespace lumora::testing
