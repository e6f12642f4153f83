#include "sim/camera/SimulatedScenario.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Log.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/camera/SimulatedCameraBrowser.h"

namespace lumora::sim {

namespace {

using Json = nlohmann::json;

std::string text(const Json& object, const char* key, std::string fallback = {}) {
    return object.contains(key) ? object.at(key).get<std::string>() : fallback;
}

std::vector<std::string> texts(const Json& object, const char* key) {
    return object.contains(key) ? object.at(key).get<std::vector<std::string>>()
                                : std::vector<std::string>{};
}

// None when the process's folder is gone; relative folders then stay as they are.
std::filesystem::path scenarioWorkingFolder() {
    std::error_code error;
    auto folder = std::filesystem::current_path(error);
    return error ? std::filesystem::path() : folder;
}

}  // namespace

std::expected<SimulatedScenario, std::string> SimulatedScenario::parse(std::string_view json) {
    try {
        const Json root = Json::parse(json);
        SimulatedScenario scenario;
        for (const auto& session : root.value("sessions", Json::array())) {
            scenario.sessions.push_back(
                {.name = text(session, "name"), .folder = text(session, "folder")});
        }
        for (const auto& camera : root.value("cameras", Json::array())) {
            Camera entry;
            entry.body.identifier = camera.at("identifier").get<std::string>();
            entry.body.name = text(camera, "name", entry.body.identifier);
            entry.body.serial = text(camera, "serial");
            entry.body.battery = text(camera, "battery", "-");
            entry.body.iso = text(camera, "iso", "-");
            entry.body.shutter = text(camera, "shutter", "-");
            entry.body.aperture = text(camera, "aperture", "-");
            entry.body.availableISO = texts(camera, "availableISO");
            entry.body.availableShutterSpeeds = texts(camera, "availableShutterSpeeds");
            entry.body.availableApertures = texts(camera, "availableApertures");
            entry.hidden = camera.value("hidden", false);
            scenario.cameras.push_back(std::move(entry));
        }
        return scenario;
    } catch (const Json::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
}

SimulatedScenarioWatcher::SimulatedScenarioWatcher(std::filesystem::path file,
                                                   SimulatedCaptureOne& captureOne,
                                                   platform::RunLoop& runLoop)
    : file_(std::move(file)), workingFolder_(scenarioWorkingFolder()), captureOne_(captureOne) {
    check();
    timer_ = runLoop.schedule(checkInterval, 0.1, true, [this] { check(); });
}

SimulatedScenarioWatcher::~SimulatedScenarioWatcher() {
    timer_.cancel();
}

void SimulatedScenarioWatcher::addBrowser(SimulatedCameraBrowser& browser) {
    browsers_.push_back(&browser);
    for (const auto& camera : applied_.cameras) {
        if (camera.hidden) {
            browser.hide(camera.body.identifier);
        }
    }
}

void SimulatedScenarioWatcher::removeBrowser(SimulatedCameraBrowser& browser) {
    std::erase(browsers_, &browser);
}

void SimulatedScenarioWatcher::check() {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file_, error);
    const auto size = std::filesystem::file_size(file_, error);
    if (error || (written == lastWrite_ && size == lastSize_)) {
        return;
    }
    lastWrite_ = written;
    lastSize_ = size;
    std::ifstream stream(file_);
    std::stringstream contents;
    contents << stream.rdbuf();
    auto scenario = SimulatedScenario::parse(contents.str());
    if (!scenario) {
        log::line("Lumora simulator scenario not applied: " + scenario.error());
        return;
    }
    // Capture One reports a session's folders as absolute paths, and Lumora asks for captures
    // under the folders it was told. A relative folder is taken from the folder the app runs in
    // rather than the scenario file's: scripts/screenshot starts the app in a fresh work folder,
    // so a scenario's "Shoot" is made there and never beside the scenario in the source tree.
    for (auto& session : scenario->sessions) {
        if (!session.folder.empty() && session.folder.is_relative()) {
            session.folder = (workingFolder_ / session.folder).lexically_normal();
            if (!session.folder.has_filename()) {
                session.folder = session.folder.parent_path();
            }
        }
    }
    apply(*scenario);
}

void SimulatedScenarioWatcher::apply(const SimulatedScenario& scenario) {
    for (const auto& session : scenario.sessions) {
        if (std::ranges::find(applied_.sessions, session) == applied_.sessions.end()) {
            captureOne_.openSession(session.folder, session.name);
        }
    }
    for (const auto& previous : applied_.cameras) {
        if (std::ranges::none_of(scenario.cameras, [&](const SimulatedScenario::Camera& camera) {
                return camera.body.identifier == previous.body.identifier;
            })) {
            captureOne_.disconnectCamera(previous.body.identifier);
        }
    }
    for (const auto& camera : scenario.cameras) {
        if (std::ranges::find(applied_.cameras, camera) == applied_.cameras.end()) {
            captureOne_.connectCamera(camera.body);
        }
    }
    applied_ = scenario;
    for (auto* browser : browsers_) {
        for (const auto& camera : scenario.cameras) {
            if (camera.hidden) {
                browser->hide(camera.body.identifier);
            } else {
                browser->show(camera.body.identifier);
            }
        }
        browser->announceChange();
    }
}

}  // namespace lumora::sim
