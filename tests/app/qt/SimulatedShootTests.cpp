/*
 * Plays whole shoots through the application's own services, with Capture One simulated and the
 * camera and notifications side driven from a scenario file. play() writes the file and lets the
 * watcher apply it, strip() or locked() builds a view model bound to one of its sessions, and the
 * tests then compare the strip's state with the simulated documents and the files on disk. Time is
 * virtual, so nothing queued happens until the run loop is advanced or drained, and most helpers
 * end by draining it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/qt/LumoraServices.h"
#include "camera/CameraDiscoveryService.h"
#include "camera/settings/CaptureDonePayload.h"
#include "captureone/CaptureOneService.h"
#include "captureone/documents/CaptureOneSessions.h"
#include "platform/AtomicFile.h"
#include "platform/Executor.h"
#include "sim/camera/SimulatedCameraBrowser.h"
#include "sim/camera/SimulatedScenario.h"
#include "support/FakeUsbLinkSpeedSource.h"
#include "support/InlineExecutor.h"
#include "support/ManualRunLoop.h"
#include "support/ScriptedPrompter.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"
#include "workspace/DockViewModel.h"

namespace lumora::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The body's values when the Lock is armed.
const CameraSettings target{.iso = "100", .shutter = "1/125", .aperture = "8"};

// A camera entry for the scenario. The default ISO, like the fixed shutter and aperture, equals
// the Lock's target, so a body drifts only where a test says so. The last argument is the body's
// shutter count, and raising it between two scenarios fires the camera.
Json body(const std::string& identifier, const std::string& iso = "100", int captures = 0) {
    return {{"identifier", identifier},
            {"name", "Camera " + identifier},
            {"serial", identifier},
            {"iso", iso},
            {"shutter", "1/125"},
            {"aperture", "8"},
            {"availableISO", {"100", "200", "400"}},
            {"availableShutterSpeeds", {"1/60", "1/125"}},
            {"availableApertures", {"5.6", "8"}},
            {"captures", captures}};
}

// Every status line a strip showed, in order.
class StatusLines {
public:
    explicit StatusLines(DockViewModel& model)
        : subscription_(model.changes().subscribe([this, &model] {
              const auto& status = model.state().statusMessage;
              // A change that leaves the status as it was adds nothing, so a line appears twice
              // only if another one came between.
              if (lines.empty() || lines.back() != status) {
                  lines.push_back(status);
              }
          })) {}

    bool contains(const std::string& line) const { return std::ranges::count(lines, line) > 0; }

    // Declared before the subscription, so the list exists before the first callback can arrive
    // and outlives the last one.
    std::vector<std::string> lines;

private:
    platform::Observable::Subscription subscription_;
};

// A shoot on the services main() builds, Capture One simulated and a scenario file driving it,
// the strips on virtual time: the services keep time by the test's clock, and bridge calls run
// inline on the strips' run loop.
class SimulatedShootTest : public ::testing::Test {
protected:
    // Runs while the fixture's members are being initialised. The two variables must be set before
    // create(), so that the services place their data in the temporary folder. Without services
    // the other members cannot be built, hence the abort.
    std::unique_ptr<LumoraServices> makeServices() {
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        auto created = LumoraServices::create(&clock);
        if (!created) {
            ADD_FAILURE() << created.error();
            std::abort();
        }
        return std::move(*created);
    }

    ~SimulatedShootTest() override {
        // The strips use nearly everything else in the fixture, so they go first, and the watcher
        // follows while the simulation and the run loop it works on still exist.
        strips.clear();
        watcher.reset();
    }

    // Writes the scenario; the first one starts the watcher, later ones are read at its next
    // check.
    void play(const Json& scenario) {
        const auto file = home / "scenario.json";
        const bool edit = fs::exists(file);
        const auto before = edit ? fs::last_write_time(file) : fs::file_time_type();
        ASSERT_TRUE(platform::writeFileAtomically(file, scenario.dump()));
        if (!edit) {
            // No time is advanced on this path: the tests read the scenario's state as soon as the
            // watcher is built and has its browser.
            watcher = std::make_unique<sim::SimulatedScenarioWatcher>(file, *captureOne, runLoop);
            watcher->addBrowser(browser);
            return;
        }
        // Two writes can fall within one step of the file system's clock. Setting the time to one
        // second past the previous one makes the edit visible to the watcher in any case.
        fs::last_write_time(file, before + std::chrono::seconds(1));
        runLoop.advance(sim::SimulatedScenarioWatcher::checkInterval);
        drain();
    }

    static Json session(const std::string& name, Json extra = Json::object()) {
        Json entry = {{"name", name}, {"folder", name}};
        // Extra keys are merged over the defaults, so a test can add images or a camera, or
        // replace the folder.
        entry.update(extra);
        return entry;
    }

    // Turns each session's folder name into a full path, so "Shoot" becomes Sessions/Shoot inside
    // the temporary folder. The list is taken by value, so the caller's entries keep their short
    // names.
    Json scenario(Json sessions, Json cameras) const {
        for (auto& entry : sessions) {
            entry["folder"] = (home / "Sessions" / entry["folder"].get<std::string>()).string();
        }
        return {{"sessions", sessions}, {"cameras", cameras}};
    }

    CaptureOneSessionDescriptor listed(const std::string& name) {
        // Asks through the fixture's own bridge, as no strip may exist yet. A failed query counts
        // as an empty list and ends in the test failure below.
        const auto sessions = bridge->sessions().openSessionDocuments();
        for (const auto& candidate :
             sessions.value_or(std::vector<CaptureOneSessionDescriptor>{})) {
            if (candidate.sessionName == name) {
                return candidate;
            }
        }
        ADD_FAILURE() << name << " is not open";
        return {};
    }

    // A strip as the application makes one, bound to the named session.
    DockViewModel& strip(const std::string& sessionName,
                         DockViewModelRole role = DockViewModelRole::primary) {
        auto& services = *this->services;
        // A second strip may make the vector move its elements, but the bridge and the view model
        // sit behind unique pointers, so references handed out earlier stay good.
        auto& made = strips.emplace_back();
        made.bridge = services.makeCaptureOneService();
        made.viewModel = std::make_unique<DockViewModel>(
            DockViewModelServices{
                .storage = *services.storage,
                .captureOneService = *made.bridge,
                .cameraDiscoveryService = cameras,
                .usbLinkSpeedSource = usbLinkSpeed,
                .runLoop = runLoop,
                .clock = services.clock,
                .executor = executor,
                .notificationCenter = services.notifications,
                .prompter = prompter,
                .fileChooser = services.fileChooser,
                .workspace = services.desktop,
                .sharingService = services.sharing,
                .imageProbe = services.imageProbe,
                .contactsStore = *services.contacts,
                .bookmarks = services.bookmarks,
                .helperFolderApproval = services.helperFolderApproval,
                .processState = services.processState,
                .makeHelperService = {},
                .scripterStore = [&services]() -> ScripterStore& {
                    return services.scripterStore();
                },
            },
            role, role == DockViewModelRole::primary ? std::nullopt : std::optional<int>(1));
        auto& model = *made.viewModel;
        // The order matters: the session is bound and the queue drained first, so that the refresh
        // that follows reads the camera of that session.
        model.sessions().assignSession(listed(sessionName));
        drain();
        model.camera().refreshLiveSettings();
        drain();
        return model;
    }

    // A strip whose Lock is armed with the target values. The preset belongs to a camera and a set
    // slot, so the session must already have a current camera, whose ID is dereferenced here. It
    // is stored before the Lock is switched on, and the refreshes then bring both the preset and
    // the body's values into the strip.
    DockViewModel& locked(const std::string& sessionName) {
        auto& model = strip(sessionName);
        EXPECT_EQ(model.camera().currentCameraStatus(), CameraSlotStatus::active);
        EXPECT_TRUE(model.lock().storeSavedPreset(target, *model.camera().currentCameraID(),
                                                  model.sets().selectedSetSlot(), false));
        model.lock().setLockEnabled(true);
        model.lock().refreshSavedPreset();
        model.camera().refreshLiveSettings();
        drain();
        return model;
    }

    void checkCapture(DockViewModel& model) {
        // Lets one polling interval pass before asking for the check, so that the check is due on
        // the strip's clock.
        runLoop.advance(LockController::lockCaptureVerificationPollInterval);
        model.lock().verifyLockOnLastCapture();
        drain();
    }

    // Gives an empty string when no open document has this name.
    std::string documentID(const std::string& name) {
        return captureOne->withState([&](sim::SimulatedCaptureOneState& state) {
            for (const auto& document : state.documents) {
                if (document.name == name) {
                    return document.identifier;
                }
            }
            return std::string();
        });
    }

    // Empty both when the session is not open and when it has no camera.
    std::optional<std::string> cameraOf(const std::string& sessionName) {
        const auto identifier = documentID(sessionName);
        return captureOne->withState(
            [&](sim::SimulatedCaptureOneState& state) -> std::optional<std::string> {
                const auto* document = state.document(identifier);
                return document && document->camera ? std::optional(document->camera->identifier)
                                                    : std::nullopt;
            });
    }

    // Returns a copy, so a state kept by a test does not follow later captures and has to be read
    // again. The session must be open, as the document is used without a check.
    sim::SimulatedCaptureState captures(const std::string& sessionName) {
        const auto identifier = documentID(sessionName);
        return captureOne->withState([&](sim::SimulatedCaptureOneState& state) {
            return state.document(identifier)->captureState;
        });
    }

    // Runs one of the Scripter's default scripts as installed, through the application's
    // in-process runner.
    std::optional<platform::ScriptErrorInfo> runDefaultScript(const std::string& fileName) {
        // The folder is searched with its subfolders. Success comes back as nullopt, while a
        // script that is missing, does not load or fails gives an error, so tests compare the
        // result with nullopt.
        for (const auto& entry :
             fs::recursive_directory_iterator(services->paths.scripterFolder())) {
            if (entry.path().filename() == fileName) {
                auto loaded = services->scripterScripts->load(entry.path());
                if (!loaded) {
                    // The load error may itself be empty, and a plain text then takes its place so
                    // that the failure is not mistaken for success.
                    return loaded.error().value_or(platform::ScriptErrorInfo{"not loaded", {}});
                }
                return (*loaded)->execute();
            }
        }
        return platform::ScriptErrorInfo{fileName + " is not installed", {}};
    }

    // Reads the file anew on each call, so it gives the latest capture reported.
    std::optional<CaptureDonePayload> payload() const {
        return readCaptureDonePayload(captureDonePayloadURL(services->paths.storageRoot()));
    }

    void drain() { runLoop.runUntilIdle(); }

    struct Strip {
        // Declared before the view model that refers to it, so it is destroyed after it.
        std::unique_ptr<CaptureOneService> bridge;
        std::unique_ptr<DockViewModel> viewModel;
    };

    TemporaryDirectory home;
    platform::TestClock clock{std::chrono::system_clock::now()};
    platform::ManualRunLoop runLoop{clock};
    platform::InlineExecutor executor;
    platform::ScriptedPrompter prompter;
    platform::FakeUsbLinkSpeedSource usbLinkSpeed;
    // makeServices() uses the temporary folder and the clock, so both must be declared above this
    // line. The members below in turn draw on the services.
    std::unique_ptr<LumoraServices> services = makeServices();
    // Borrowed: the services own the simulation.
    sim::SimulatedCaptureOne* captureOne = services->captureOne.get();
    sim::SimulatedCameraBrowser browser{*captureOne};
    CameraDiscoveryService cameras{browser, runLoop};
    std::unique_ptr<CaptureOneService> bridge{services->makeCaptureOneService()};
    std::unique_ptr<sim::SimulatedScenarioWatcher> watcher;
    std::vector<Strip> strips;
};

// The capture-done hook the application registers reports each capture where the Lock looks
// for it, with Lumora's own hook and with the Auto Export helper in its place.
TEST_F(SimulatedShootTest, TheRegisteredCaptureHookReportsEachCaptureToTheLock) {
    play(scenario({session("Shoot")}, {body("R5")}));
    auto& model = locked("Shoot");
    const auto first = captureOne->captureOnCamera(documentID("Shoot"));
    ASSERT_TRUE(first);
    // The report is on disk as soon as the capture returns, before the Lock goes looking for it.
    ASSERT_TRUE(payload()) << "Lumora's hook reports the capture";
    EXPECT_EQ(payload()->rawFilePath, first->string());
    checkCapture(model);
    EXPECT_EQ(model.state().statusMessage, "Lock verified on last capture");

    // Running this script puts the helper's hook in place of Lumora's own, so the next capture
    // goes through the helper.
    ASSERT_EQ(runDefaultScript("Auto Export Latest Capture.applescript"), std::nullopt);
    const auto second = captureOne->captureOnCamera(documentID("Shoot"));
    ASSERT_TRUE(second);
    EXPECT_EQ(payload()->rawFilePath, second->string()) << "the helper reports it as well";
    // The export takes the raw file's name without its extension: Capture_0002.CR3 would give
    // Output/Capture_0002.jpg.
    EXPECT_TRUE(
        fs::exists(home / "Sessions" / "Shoot" / "Output" / (second->stem().string() + ".jpg")));
    model.camera().refreshLiveSettings();
    drain();
    checkCapture(model);
    EXPECT_EQ(model.state().statusMessage, "Lock verified on last capture");
}

// Capture One selects each new capture and shows it in the viewer, so what works on the
// selection or on the viewer's image has one after a shot; a scenario names the images a
// session holds already and which of them are selected.
TEST_F(SimulatedShootTest, ANewCaptureIsSelectedAndShownForStylesReferencesAndFilters) {
    // An image is either a bare file name, which starts unselected, or an object that can also
    // carry the selected flag.
    Json images = Json::array();
    images.push_back("Old_0001.CR3");
    images.push_back({{"file", "Old_0002.CR3"}, {"selected", true}});
    play(scenario({session("Shoot", {{"images", images}})}, {body("R5")}));
    auto shoot = captures("Shoot");
    ASSERT_EQ(shoot.images.size(), 2u);
    EXPECT_TRUE(fs::exists(shoot.images[0].file));
    EXPECT_FALSE(shoot.images[0].variants[0].selected);
    EXPECT_TRUE(shoot.images[1].variants[0].selected);
    // The selected image is also the one in the viewer, although it is not the first in the list.
    EXPECT_EQ(shoot.primaryVariantID, shoot.images[1].variants[0].identifier);

    auto& model = strip("Shoot");
    ASSERT_TRUE(captureOne->captureOnCamera(documentID("Shoot")));
    shoot = captures("Shoot");
    ASSERT_EQ(shoot.images.size(), 3u);
    // Reads the state again on each call and gives one flag per image, taken from its first
    // variant.
    const auto selection = [&] {
        std::vector<bool> selected;
        for (const auto& image : captures("Shoot").images) {
            selected.push_back(image.variants.front().selected);
        }
        return selected;
    };
    // The new capture replaces the old selection instead of joining it.
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(shoot.primaryVariantID, shoot.images[2].variants[0].identifier);

    captureOne->withState([](sim::SimulatedCaptureOneState& state) {
        // The simulated user who names the style in the dialog. It is set up before the adjustment
        // starts, so it is there when the dialog opens.
        state.accessibility.saveStyleUser = {.delay = 1, .styleName = "Portrait"};
    });
    // Left empty until the callback runs, so a callback that never came can be told from one that
    // reported failure.
    std::optional<bool> started;
    model.adjust().runAdjustment(false, CaptureOneAdjustTool::styles, "", std::nullopt,
                                 [&](bool succeeded) { started = succeeded; });
    drain();
    EXPECT_EQ(started, true) << model.state().statusMessage;
    // Starting the adjustment is not the end of it: the simulated user answers after a delay, so
    // virtual time has to pass until no adjustment is active.
    EXPECT_TRUE(
        runLoop.advanceUntil([&] { return !model.adjust().state().activeAdjustment; }, 30, 0.05));
    EXPECT_EQ(model.state().statusMessage, "Saved style: Portrait");

    model.references().addCaptureOneSelectionToReferences();
    drain();
    // Just one file, because the capture is the only image selected at this point.
    EXPECT_EQ(model.references().state().referenceFiles.size(), 1u) << model.state().statusMessage;

    // The first image carries a style; the one shown, like the second, carries none.
    captureOne->withState([&](sim::SimulatedCaptureOneState& state) {
        // The filter goes by the image in the viewer, the new capture, which has no style. The
        // second image has none either and gets selected with it, while the first one, with
        // "Warm", stays out.
        state.styles.appliedStyles[shoot.images[0].variants[0].identifier] = {"Warm"};
    });
    ASSERT_EQ(runDefaultScript("Filter by Adjustment.applescript"), std::nullopt);
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, true}));
}

// Raising a body's shutter count in the scenario fires it as the photographer would: the
// capture arrives with the body's values at that moment, Plates renames it, and the Lock's
// capture check sees a drifted one.
TEST_F(SimulatedShootTest, TheCamerasOwnShutterFeedsPlatesAndTheLocksCaptureCheck) {
    // The count starts at 3 and yields no images. Going to 4 and then to 5 below fires one capture
    // each time.
    play(scenario({session("Shoot")}, {body("R5", "100", 3)}));
    EXPECT_TRUE(captures("Shoot").images.empty()) << "the count a body comes with was shot before";
    auto& model = locked("Shoot");
    // Created after the Lock is armed, so the lines from the setup are not recorded.
    StatusLines statuses(model);

    OrvoSettings settings = model.settings().state().orvoSettings;
    settings.lastPlateCaptureOptions.useAffixNaming = true;
    settings.lastPlateCaptureOptions.affixText = "PLATE";
    settings.lastPlateCaptureOptions.affixPosition = PlateAffixPosition::suffix;
    // With the suffix placed after the counter, the first shot becomes Capture_0001_PLATE.CR3.
    settings.lastPlateCaptureOptions.insertAffixBeforeCounter = false;
    model.captureModes().showOptions(settings);
    model.captureModes().startPlateProtocol();
    drain();
    ASSERT_TRUE(model.captureModes().state().plateProtocolActive) << model.state().statusMessage;
    // Lets the hold that follows a capture mode command run out before the shutter fires.
    runLoop.advance(CaptureModesController::captureModeCommandHold);

    play(scenario({session("Shoot")}, {body("R5", "100", 4)}));
    ASSERT_EQ(captures("Shoot").images.size(), 1u);
    // Asks for the poll directly, so the rename does not depend on when a timer would come round.
    model.captureModes().pollPlateProtocol();
    drain();
    // Looks through the recorded lines and not at the current status, which a later message may
    // already have replaced.
    EXPECT_TRUE(statuses.contains("Plate protocol applied"));
    EXPECT_EQ(captures("Shoot").images[0].name, "Capture_0001_PLATE.CR3");
    model.captureModes().stopPlateProtocol();
    drain();

    // The ISO and the shutter count change in the same edit, so the shot is taken at ISO 200 while
    // the stored preset still says 100.
    play(scenario({session("Shoot")}, {body("R5", "200", 5)}));
    ASSERT_EQ(captures("Shoot").images.size(), 2u);
    checkCapture(model);
    EXPECT_TRUE(statuses.contains("Lock warning: last shot ISO 200 vs target 100"))
        << ::testing::PrintToString(statuses.lines);
}

// Two sessions and two bodies: each session shoots with a body of its own, so each strip binds
// its own camera; a session that names a body takes it, and the other session moves to the
// free one.
TEST_F(SimulatedShootTest, EachSessionShootsWithABodyOfItsOwnOrTheOneItNames) {
    // No session names a body, so they are handed out in order: R5 to the first session, Z8 to the
    // second.
    play(scenario({session("Shoot A"), session("Shoot B")}, {body("R5"), body("Z8")}));
    EXPECT_EQ(cameraOf("Shoot A"), "R5");
    EXPECT_EQ(cameraOf("Shoot B"), "Z8");

    auto& first = strip("Shoot A");
    auto& second = strip("Shoot B", DockViewModelRole::secondaryWindow);
    EXPECT_EQ(first.camera().currentCameraStatus(), CameraSlotStatus::active);
    EXPECT_EQ(second.camera().currentCameraStatus(), CameraSlotStatus::active);
    // Each strip has its own bridge, and each must have settled on the body of its own session.
    EXPECT_NE(first.camera().currentCameraID(), second.camera().currentCameraID());

    // Shoot B now asks for the body that Shoot A holds. It gets R5, and Shoot A is moved to Z8, so
    // neither session is left without a camera.
    play(scenario({session("Shoot A"), session("Shoot B", {{"camera", "R5"}})},
                  {body("R5"), body("Z8")}));
    EXPECT_EQ(cameraOf("Shoot B"), "R5");
    EXPECT_EQ(cameraOf("Shoot A"), "Z8");
}

}  // namespace
}  // namespace lumora::testing
