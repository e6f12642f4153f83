#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/RunLoop.h"
#include "sim/camera/SimulatedCamera.h"

namespace lumora::sim {

class SimulatedCameraBrowser;
class SimulatedCaptureOne;

// A run of the simulated Capture One described in a JSON file: the sessions to open and the
// bodies tethered to it. For example:
//   {"sessions": [{"name": "Shoot", "folder": "/tmp/Shoot"}],
//    "cameras": [{"identifier": "Canon EOS R5 (0120)", "name": "Canon EOS R5", "serial": "0120",
//                 "battery": "80%", "iso": "100", "shutter": "1/125", "aperture": "8",
//                 "availableISO": ["100", "200"], "availableShutterSpeeds": ["1/125"],
//                 "availableApertures": ["8"], "hidden": false}]}
// A hidden body is listed by Capture One and not seen by the device browser.
struct SimulatedScenario {
    struct Session {
        std::string name;
        std::filesystem::path folder;
        bool operator==(const Session&) const = default;
    };
    struct Camera {
        SimulatedCamera body;
        bool hidden = false;
        bool operator==(const Camera&) const = default;
    };

    std::vector<Session> sessions;
    std::vector<Camera> cameras;

    bool operator==(const SimulatedScenario&) const = default;

    // The message says what is wrong with the text.
    static std::expected<SimulatedScenario, std::string> parse(std::string_view json);
};

// The environment variable that names a scenario file for the app's run.
inline constexpr const char* simulatedScenarioVariable = "LUMORA_SIM_SCENARIO";

// Applies a scenario file to the simulated Capture One at once and again whenever the file
// changes, so a run can plug and unplug bodies: new bodies are connected, changed ones
// replaced, missing ones disconnected and sessions not yet open are opened. The browsers are
// told of each change. A relative session folder lies in the folder the process runs in when the
// watcher is made.
class SimulatedScenarioWatcher {
public:
    static constexpr double checkInterval = 1.0;

    SimulatedScenarioWatcher(std::filesystem::path file, SimulatedCaptureOne& captureOne,
                             platform::RunLoop& runLoop);
    ~SimulatedScenarioWatcher();
    SimulatedScenarioWatcher(const SimulatedScenarioWatcher&) = delete;
    SimulatedScenarioWatcher& operator=(const SimulatedScenarioWatcher&) = delete;

    void addBrowser(SimulatedCameraBrowser& browser);
    void removeBrowser(SimulatedCameraBrowser& browser);
    // Reads the file when it changed since the last read; main thread.
    void check();
    const SimulatedScenario& applied() const { return applied_; }

private:
    void apply(const SimulatedScenario& scenario);

    std::filesystem::path file_;
    std::filesystem::path workingFolder_;
    SimulatedCaptureOne& captureOne_;
    std::vector<SimulatedCameraBrowser*> browsers_;
    std::optional<std::filesystem::file_time_type> lastWrite_;
    std::optional<std::uintmax_t> lastSize_;
    SimulatedScenario applied_;
    platform::TimerHandle timer_;
};

}  // namespace lumora::sim
