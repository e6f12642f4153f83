#pragma once

#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/RunLoop.h"
#include "platform/SerialQueue.h"
#include "sim/camera/SimulatedCamera.h"

namespace lumora::sim {

class SimulatedCameraBrowser;
class SimulatedCaptureOne;

// A run of the simulated Capture One described in a JSON file: the sessions to open and the
// bodies tethered to it. For example:
//   {"sessions": [{"name": "Shoot", "folder": "/tmp/Shoot", "camera": "Canon EOS R5 (0120)",
//                  "images": ["Shoot_0001.CR3", {"file": "Shoot_0002.CR3", "selected": true}]}],
//    "cameras": [{"identifier": "Canon EOS R5 (0120)", "name": "Canon EOS R5", "serial": "0120",
//                 "battery": "80%", "iso": "100", "shutter": "1/125", "aperture": "8",
//                 "availableISO": ["100", "200"], "availableShutterSpeeds": ["1/125"],
//                 "availableApertures": ["8"], "hidden": false, "captures": 0}]}
// A session's "camera" is the body it shoots with once that body is connected; a session that
// names none takes a body no other open session holds, as a second tethered camera does. Its
// "images" are files in its Capture folder that it already holds (written there when missing);
// those marked "selected" are the selection, the first of them shown in the viewer. As in
// Capture One, each new capture is then selected and shown as it arrives.
// A hidden body is listed by Capture One and not seen by the device browser. "captures" counts
// the body's shutter presses: raising it in the file takes that many captures with the body's
// values at that moment into the Capture folder of the session shooting with it, as the
// camera's own shutter button does; the count a body first appears with was taken before.
struct SimulatedScenario {
    struct Image {
        std::string file;
        bool selected = false;
        bool operator==(const Image&) const = default;
    };
    struct Session {
        std::string name;
        std::filesystem::path folder;
        std::optional<std::string> camera;
        std::vector<Image> images;
        bool operator==(const Session&) const = default;
        // The same session in another version of the file.
        bool isSameSession(const Session& other) const {
            return name == other.name && folder == other.folder;
        }
    };
    struct Camera {
        SimulatedCamera body;
        bool hidden = false;
        int captures = 0;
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
// changes, so a run can plug and unplug bodies and fire them: new bodies are connected, changed
// ones replaced, missing ones disconnected, sessions not yet open are opened, and a session's
// images, selection and camera follow its entry when that changes. The browsers are told of
// each change. A relative session folder lies in the folder the process runs in when the
// watcher is made.
class SimulatedScenarioWatcher {
public:
    static constexpr double checkInterval = 1.0;

    // The bodies' shutter presses, and the reads of the file after the first, run on
    // `shutters` when given: a capture writes its file and the session's catalogue, and the
    // file of a big session is long, which is no work for the strip's thread. None: everything
    // runs at once, on the thread that checks the file.
    SimulatedScenarioWatcher(std::filesystem::path file, SimulatedCaptureOne& captureOne,
                             platform::RunLoop& runLoop,
                             std::unique_ptr<platform::SerialQueue> shutters = nullptr);
    ~SimulatedScenarioWatcher();
    SimulatedScenarioWatcher(const SimulatedScenarioWatcher&) = delete;
    SimulatedScenarioWatcher& operator=(const SimulatedScenarioWatcher&) = delete;

    void addBrowser(SimulatedCameraBrowser& browser);
    void removeBrowser(SimulatedCameraBrowser& browser);
    // Reads the file when it changed since the last read; main thread.
    void check();
    const SimulatedScenario& applied() const { return applied_; }

private:
    // A session the watcher opened, as its entry last read, and its document.
    struct OpenedSession {
        SimulatedScenario::Session entry;
        std::string documentID;
    };

    // The file's scenario, its relative session folders in the working folder; none (and a
    // log line) when it does not parse.
    static std::optional<SimulatedScenario> read(const std::filesystem::path& file,
                                                 const std::filesystem::path& workingFolder);
    void apply(const SimulatedScenario& scenario);
    void applyImages(const OpenedSession& session);
    void pressShutters(const SimulatedScenario& scenario);

    std::filesystem::path file_;
    std::filesystem::path workingFolder_;
    SimulatedCaptureOne& captureOne_;
    std::vector<SimulatedCameraBrowser*> browsers_;
    std::optional<std::filesystem::file_time_type> lastWrite_;
    std::optional<std::uintmax_t> lastSize_;
    SimulatedScenario applied_;
    std::vector<OpenedSession> opened_;
    // The shutter count of each body as last read.
    std::map<std::string, int, std::less<>> shutterCounts_;
    platform::TimerHandle timer_;
    platform::RunLoop& runLoop_;
    // The start applies the file at once, so its sessions are open when the strip first asks.
    bool started_ = false;
    // Gone with the watcher: a read still on its way is not applied.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<platform::SerialQueue> shutters_;
};

}  // namespace lumora::sim
