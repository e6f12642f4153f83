/*
 * Turns a JSON scenario text into sessions and cameras, and keeps a simulated Capture One in step
 * with the file that holds it. A timer calls `check`, which compares the file's time and size with
 * the last ones seen; a change leads to `read`, then `apply`. `apply` works from differences: it
 * compares the new scenario with `opened_`, `applied_` and `shutterCounts_`, so an entry that did
 * not change causes no new opening, connection or press. With a queue, later reads and the presses
 * run there, while `apply` comes back through the run loop.
 */
#include "sim/camera/SimulatedScenario.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "platform/Log.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/camera/SimulatedCameraBrowser.h"
#include "sim/capture/detail/WorkflowHandlerSupport.h"

namespace lumora::sim {

namespace {

using Json = nlohmann::json;

// The fallback stands in for an absent key only: a key that is present with a null or a number
// throws from `get`, which `parse` turns into its error message.
std::string text(const Json& object, const char* key, std::string fallback = {}) {
    return object.contains(key) ? object.at(key).get<std::string>() : fallback;
}

std::vector<std::string> texts(const Json& object, const char* key) {
    return object.contains(key) ? object.at(key).get<std::vector<std::string>>()
                                : std::vector<std::string>{};
}

// None when the process's folder is gone; relative folders then stay as they are.
std::filesystem::path scenarioWorkingFolder() {
    // The `error_code` overload keeps a deleted folder from throwing out of the watcher's
    // constructor, where this runs in the initializer list.
    std::error_code error;
    auto folder = std::filesystem::current_path(error);
    return error ? std::filesystem::path() : folder;
}

}  // namespace

// All or nothing: the first JSON error drops what was collected so far, so a half-read scenario
// never reaches `apply`. It touches no shared state, which lets `read` call it from the shutters'
// queue.
std::expected<SimulatedScenario, std::string> SimulatedScenario::parse(std::string_view json) {
    try {
        const Json root = Json::parse(json);
        SimulatedScenario scenario;
        for (const auto& session : root.value("sessions", Json::array())) {
            Session entry{.name = text(session, "name"), .folder = text(session, "folder")};
            // An absent "camera" leaves the optional empty, which `apply` treats as nothing to
            // tether; an empty text would count as a named camera.
            if (session.contains("camera")) {
                entry.camera = session.at("camera").get<std::string>();
            }
            for (const auto& image : session.value("images", Json::array())) {
                // A plain string is short for an unselected image. In the object form "file" is
                // required, and `at` throws without it, failing the whole parse.
                entry.images.push_back(image.is_string()
                                           ? Image{.file = image.get<std::string>()}
                                           : Image{.file = image.at("file").get<std::string>(),
                                                   .selected = image.value("selected", false)});
            }
            scenario.sessions.push_back(std::move(entry));
        }
        for (const auto& camera : root.value("cameras", Json::array())) {
            Camera entry;
            // The one required key of a camera: `apply` matches bodies between reads and counts
            // presses by it. The name falls back to it on the next line.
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
            entry.captures = camera.value("captures", 0);
            scenario.cameras.push_back(std::move(entry));
        }
        return scenario;
    } catch (const Json::exception& error) {
        // Covers malformed text, missing required keys and values of the wrong type alike, since
        // the library derives them all from `Json::exception`.
        return std::unexpected(std::string(error.what()));
    }
}

SimulatedScenarioWatcher::SimulatedScenarioWatcher(std::filesystem::path file,
                                                   SimulatedCaptureOne& captureOne,
                                                   platform::RunLoop& runLoop,
                                                   std::unique_ptr<platform::SerialQueue> shutters)
    : file_(std::move(file)),
      workingFolder_(scenarioWorkingFolder()),
      captureOne_(captureOne),
      runLoop_(runLoop),
      shutters_(std::move(shutters)) {
    // Runs before the timer exists and with `started_` still false, so the file is read and
    // applied inside the constructor even when a queue was given. No browser is registered yet;
    // `addBrowser` makes up for that.
    check();
    timer_ = runLoop.schedule(checkInterval, 0.1, true, [this] { check(); });
}

SimulatedScenarioWatcher::~SimulatedScenarioWatcher() {
    // The timer goes first, so that no further `check` can put work on the queue being taken down
    // below.
    timer_.cancel();
    // Presses still on their way finish before the simulator they fire goes; a file read on
    // its way is applied by no one.
    alive_.reset();
    shutters_.reset();
}

// The watcher keeps a bare pointer, so a browser must be taken out with `removeBrowser` before it
// is destroyed. Hidden bodies of the scenario already applied are passed on here, because `apply`
// reaches only the browsers registered when it runs.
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
    // Both values are compared, so a rewrite within the file time's resolution is still noticed
    // when the length differs. A file that cannot be examined leaves the last scenario in force:
    // nothing is disconnected.
    if (error || (written == lastWrite_ && size == lastSize_)) {
        return;
    }
    // Noted before the read, so a text that does not parse is logged once and not tried again
    // until the file changes.
    lastWrite_ = written;
    lastSize_ = size;
    // `started_` is set only once a file was found. If the file appears after the watcher was
    // made, its first read is still done at once on this thread.
    if (!shutters_ || !started_) {
        started_ = true;
        if (auto scenario = read(file_, workingFolder_)) {
            apply(*scenario);
        }
        return;
    }
    // A session of thousands of images makes a long file: it is read on the shutters' thread,
    // and what it says is applied here.
    shutters_->async([this, alive = std::weak_ptr<bool>(alive_)] {
        // Neither path changes after construction, so the queue's thread can read them while the
        // main thread goes on.
        auto scenario = read(file_, workingFolder_);
        if (!scenario) {
            return;
        }
        // The weak pointer is tested before any member is touched, since this closure may run
        // after the watcher is gone.
        runLoop_.post([this, alive, scenario = std::move(*scenario)] {
            if (alive.lock()) {
                apply(scenario);
            }
        });
    });
}

std::optional<SimulatedScenario> SimulatedScenarioWatcher::read(
    const std::filesystem::path& file, const std::filesystem::path& workingFolder) {
    // A file that does not open gives an empty text, which is not valid JSON, so it ends in the
    // same log line as a malformed one.
    std::ifstream stream(file);
    std::stringstream contents;
    contents << stream.rdbuf();
    auto scenario = SimulatedScenario::parse(contents.str());
    if (!scenario) {
        log::line("Lumora simulator scenario not applied: " + scenario.error());
        return std::nullopt;
    }
    // Capture One reports a session's folders as absolute paths, and Lumora asks for captures
    // under the folders it was told. A relative folder is taken from the folder the app runs in
    // rather than the scenario file's: scripts/screenshot starts the app in a fresh work folder,
    // so a scenario's "Shoot" is made there and never beside the scenario in the source tree.
    for (auto& session : scenario->sessions) {
        if (!session.folder.empty() && session.folder.is_relative()) {
            // With the working folder "/work", "./Shoot" becomes "/work/Shoot", while "Shoot/"
            // becomes "/work/Shoot/" and loses its last slash below. Both spellings then compare
            // equal in `isSameSession`; otherwise a changed spelling would open a second session.
            session.folder = (workingFolder / session.folder).lexically_normal();
            if (!session.folder.has_filename()) {
                session.folder = session.folder.parent_path();
            }
        }
    }
    return std::move(*scenario);
}

// The order matters: sessions are opened and bodies connected before any tethering, so a session
// can name a camera that appears in the same version of the file, and the shutters are pressed
// last of the three. A session whose entry is removed stays open and stays in `opened_`, so the
// entry's return does not open it twice.
void SimulatedScenarioWatcher::apply(const SimulatedScenario& scenario) {
    // Sessions whose named camera is to be tethered now: new ones, and those naming another.
    std::vector<std::string> tethering;
    for (const auto& session : scenario.sessions) {
        auto opened = std::ranges::find_if(opened_, [&](const OpenedSession& candidate) {
            return candidate.entry.isSameSession(session);
        });
        if (opened == opened_.end()) {
            // Adding to the vector can move its elements, so `opened` is not used after this and
            // the new session is reached through `back()`.
            opened_.push_back(
                {.entry = session,
                 .documentID = captureOne_.openSession(session.folder, session.name)});
            applyImages(opened_.back());
            tethering.push_back(opened_.back().documentID);
            continue;
        }
        // The new entry is stored first because `applyImages` reads the images from it; the old
        // one is kept just for the two comparisons.
        const auto previous = std::exchange(opened->entry, session);
        if (previous.images != session.images) {
            applyImages(*opened);
        }
        if (previous.camera != session.camera) {
            tethering.push_back(opened->documentID);
        }
    }
    const auto isConnected = [](const std::vector<SimulatedScenario::Camera>& cameras,
                                std::string_view identifier) {
        return std::ranges::any_of(cameras, [&](const SimulatedScenario::Camera& camera) {
            return camera.body.identifier == identifier;
        });
    };
    for (const auto& previous : applied_.cameras) {
        if (!isConnected(scenario.cameras, previous.body.identifier)) {
            captureOne_.disconnectCamera(previous.body.identifier);
            // Forgetting the count gives a returning body a fresh start: one removed at 5 captures
            // and plugged in again at 7 fires nothing.
            shutterCounts_.erase(previous.body.identifier);
        }
    }
    std::vector<std::string> connected;
    for (const auto& camera : scenario.cameras) {
        // The shutter count alone changes nothing of the body: its dials stay where they are.
        const auto previous =
            std::ranges::find_if(applied_.cameras, [&](const SimulatedScenario::Camera& applied) {
                // Leaves out `captures` on purpose, so `Camera`'s own equality would not do here:
                // raising the count would connect the body anew and reset its dials.
                return applied.body == camera.body && applied.hidden == camera.hidden;
            });
        if (previous == applied_.cameras.end()) {
            captureOne_.connectCamera(camera.body);
            connected.push_back(camera.body.identifier);
        }
    }
    for (const auto& opened : opened_) {
        const auto& named = opened.entry.camera;
        // Two things make a tether due: the session is new or names another camera, or its camera
        // was connected in this pass. The second covers a body unplugged and plugged in again
        // while the session's entry stayed the same.
        const bool due = std::ranges::find(tethering, opened.documentID) != tethering.end() ||
                         (named && std::ranges::find(connected, *named) != connected.end());
        if (named && due && !captureOne_.tetherCamera(opened.documentID, *named)) {
            log::line("Lumora simulator: session " + opened.entry.name + " names camera " + *named +
                      ", which is not connected");
        }
    }
    // Replaced only after the comparisons above, which need the previous scenario.
    applied_ = scenario;
    pressShutters(scenario);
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

// Adds and selects but never removes: an image dropped from the entry stays in the document.
void SimulatedScenarioWatcher::applyImages(const OpenedSession& session) {
    const auto& images = session.entry.images;
    const bool selectionNamed =
        std::ranges::any_of(images, [](const auto& image) { return image.selected; });
    captureOne_.withState([&](SimulatedCaptureOneState& state) {
        SimulatedDocument* document = state.document(session.documentID);
        if (document == nullptr || document->captures.empty()) {
            return;
        }
        auto& captures = document->captureState;
        // Looked up once: a session of thousands of images is applied in one pass.
        std::unordered_map<std::string, std::size_t> byFile;
        // `emplace` keeps the first index when two images share a file.
        for (std::size_t index = 0; index < captures.images.size(); ++index) {
            byFile.emplace(captures.images[index].file.native(), index);
        }
        // Gets one identifier per entry of `images`, in the same order, so that `listed[index]`
        // below belongs to `images[index]`.
        std::vector<std::string> listed;
        for (const auto& named : images) {
            const auto file = document->captures / named.file;
            if (const auto known = byFile.find(file.native()); known != byFile.end()) {
                listed.push_back(captures.images[known->second].identifier);
                continue;
            }
            const SimulatedImage& image =
                detail::fileExists(file)
                    ? listSimulatedImage(captures, document->identifier, file)
                    : addSimulatedImage(captures, document->identifier, file.parent_path(),
                                        file.filename().string());
            // Entered in the map as well, so a file named twice in the entry is found the second
            // time instead of being added again.
            byFile.emplace(image.file.native(), captures.images.size() - 1);
            listed.push_back(image.identifier);
        }
        // An entry that marks no image leaves the document's present selection alone rather than
        // clearing it.
        if (!selectionNamed) {
            return;
        }
        for (auto& image : captures.images) {
            for (auto& variant : image.variants) {
                variant.selected = false;
            }
        }
        captures.primaryVariantID.reset();
        for (std::size_t index = 0; index < images.size(); ++index) {
            if (!images[index].selected) {
                continue;
            }
            SimulatedImage* image = captures.image(listed[index]);
            if (image == nullptr || image->variants.empty()) {
                continue;
            }
            image->variants.front().selected = true;
            // The first marked image that has a variant becomes the primary one: with A unmarked
            // and B and C marked, both B and C are selected and B is primary.
            if (!captures.primaryVariantID) {
                captures.primaryVariantID = image->variants.front().identifier;
            }
        }
    });
}

// Fires the difference between the file's count and the last one seen. A body first read at 2
// fires nothing; raised to 5 it fires 3 times; lowered to 1 it fires nothing, and 1 is the new
// base, so 2 then fires once.
void SimulatedScenarioWatcher::pressShutters(const SimulatedScenario& scenario) {
    for (const auto& camera : scenario.cameras) {
        const auto& identifier = camera.body.identifier;
        const auto [known, first] = shutterCounts_.try_emplace(identifier, camera.captures);
        const int presses = first ? 0 : camera.captures - known->second;
        // Stored before the presses are made, so presses that fail are not made up for at the next
        // change.
        known->second = camera.captures;
        if (presses <= 0) {
            continue;
        }
        // Holds its own copies of the identifier and the number, as it may run on the queue after
        // `scenario` is gone.
        auto press = [&captureOne = captureOne_, identifier, presses] {
            for (int shot = 0; shot < presses; ++shot) {
                if (!captureOne.pressShutter(identifier)) {
                    log::line("Lumora simulator: camera " + identifier +
                              " fired, but no open session shoots with it");
                    // The remaining presses of this batch are dropped, which also keeps the log to
                    // one line.
                    break;
                }
            }
        };
        if (shutters_) {
            shutters_->async(std::move(press));
        } else {
            press();
        }
    }
}

}  // namespace lumora::sim
