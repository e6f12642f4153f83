#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/ScriptExecutor.h"
#include "platform/Workspace.h"
#include "sim/accessibility/SimulatedAccessibilityState.h"
#include "sim/accessibility/SimulatedToolsState.h"
#include "sim/adjust/SimulatedStyleState.h"
#include "sim/camera/SimulatedCamera.h"
#include "sim/capture/SimulatedAlbumState.h"
#include "sim/capture/SimulatedCaptureState.h"
#include "sim/documents/SimulatedSessionCatalogue.h"
#include "sim/documents/SimulatedSessions.h"
#include "sim/export/SimulatedExportState.h"
#include "sim/runner/ScriptHandlerRegistry.h"

namespace lumora::sim {

// The camera a document is using, with its live values as Capture One reports them (texts).
struct SimulatedDocumentCamera {
    std::string identifier;
    std::string name;
    std::string iso;
    std::string shutter;
    std::string aperture;

    bool operator==(const SimulatedDocumentCamera&) const = default;
};

// One open document. Its folders are real folders on disk: a folder Capture One cannot read
// (missing on disk) is reported as having no path, as the application does.
struct SimulatedDocument {
    std::string identifier;
    std::string name;
    // "session" for a session; anything else (a catalogue) is another kind of document.
    std::string kind = "session";
    std::filesystem::path folder;
    std::filesystem::path captures;
    std::filesystem::path selects;
    std::filesystem::path output;
    // The session's catalogue file, which the sqlite3 tool reads as it reads the real one.
    std::filesystem::path catalogue;
    // What that catalogue holds of the images, as the simulator last wrote them.
    SimulatedSessionCatalogueRows catalogueRows;

    std::optional<SimulatedDocumentCamera> camera;
    std::vector<std::string> availableCameraIdentifiers;
    // False when the application cannot answer the connected-camera query for this document.
    bool cameraListAvailable = true;
    // The application will not change this document's camera (a body busy writing a capture).
    bool refusesCameraSelection = false;

    // The folder its browser shows and the image selected there.
    std::optional<std::filesystem::path> browsedFolder;
    std::optional<std::filesystem::path> selectedImage;

    // ---- Cameras (SimulatedCameraControl.cpp): `camera` names the active body of the
    // application's cameras and mirrors its values; the EXIF exposure of the document's images.
    std::vector<SimulatedImageExposure> imageExposures;

    // ---- Images, captures, albums and process recipes (SimulatedCaptureState.h,
    // SimulatedAlbumState.h, SimulatedExportState.h)
    SimulatedCaptureState captureState;
    SimulatedAlbumState albums;
    SimulatedExportState exportState;
};

// Everything the simulated application knows. Script handlers read and change it with the
// state locked; tests change it through SimulatedCaptureOne::withState.
struct SimulatedCaptureOneState {
    std::string applicationName = "Capture One";
    std::string bundleIdentifier = "com.captureone.captureone16";
    std::int32_t processID = 0;
    bool running = true;
    bool frontmost = false;

    // In the application's document order.
    std::vector<SimulatedDocument> documents;
    std::optional<std::string> currentDocumentID;
    // The document whose window is in front.
    std::optional<std::string> frontWindowDocumentID;
    // The script file the application runs after every capture.
    std::optional<std::filesystem::path> captureDoneScript;
    // Where that script writes the last capture's payload (the storage root's
    // "captureDonePayload.json"); none: the script writes nothing the simulator can know of.
    std::optional<std::filesystem::path> captureDonePayloadFile;
    // The registered script's work beyond that report, for scripts the simulator can run (the
    // Scripter's Auto Export helper); told the script and the captured file, with the state
    // locked. None: no registered script does more.
    std::function<void(SimulatedCaptureOneState& state, const std::filesystem::path& script,
                       const std::filesystem::path& capturedFile)>
        captureDoneScriptEffect;

    // The capture-done script's reports still to write (file and contents), in order; they
    // are written once the state is unlocked again.
    std::vector<std::pair<std::filesystem::path, std::string>> captureDoneReports;

    // Captures the application took, in every document, since it was made.
    std::int64_t capturesTaken = 0;

    // For handlers that pause as the real scripts do (`delay`).
    platform::Clock* clock = nullptr;

    SimulatedDocument* document(std::string_view identifier);
    SimulatedDocument* currentDocument();

    // ---- Cameras (SimulatedCameraControl.cpp)

    // The connected bodies.
    std::vector<SimulatedCamera> cameras;
    SimulatedCamera* camera(std::string_view identifier);
    // True when another document than this one has the body as its active camera.
    bool isCameraHeldElsewhere(std::string_view identifier,
                               const SimulatedDocument& document) const;
    // The document's active camera becomes the first body it lists that no other document
    // holds; none when every one is held.
    void takeFreeCamera(SimulatedDocument& document);
    // Copies each active body's name and values into its documents' `camera`.
    void mirrorActiveCameras();
    // Before each script run: every body's dials and pending writes at that moment.
    void advanceCameras(double uptime);
    // After each script run: the changes the script made.
    void noteCameraChanges(double uptime);
    // Capture One's camera settings panel, showing the current document's active camera
    // (SimulatedCameraPanel.cpp).
    bool cameraPanelShown = true;

    // ---- User interface, tool panels and styles (SimulatedAccessibilityTree.cpp,
    // SimulatedTools.cpp, SimulatedStyles.cpp)

    SimulatedAccessibilityState accessibility;
    SimulatedToolsState tools;
    SimulatedStyleState styles;

    // ---- Export rendering (SimulatedExportState.h)
    SimulatedExportBehaviour exportBehaviour;
    // The application's file writes still to come; owned by SimulatedCaptureOne.
    SimulatedExportQueue* exportQueue = nullptr;
};

// How the next answers go wrong, for one template or for every template.
struct SimulatedFault {
    enum class Kind {
        // The script never answers: the run reaches its time-out.
        noReply,
        // The script runner fails with `text` as its error output.
        nonZeroExit,
        // The script answers "ERROR:" followed by `text`.
        errorReply,
        // The answer comes after `delay` seconds (a time-out when that is not shorter than the
        // run's time-out).
        delayedReply,
    };

    Kind kind = Kind::noReply;
    std::string text;
    double delay = 0;
    // How many runs it affects; none: until cleared.
    std::optional<int> remaining = 1;
};

// The simulated Capture One: a script executor answering each template by name and arguments
// from its own state, in the reply forms the templates expect. It lists itself among the
// workspace's running applications while it runs. Unknown templates fail with a message naming
// them, so missing support shows up at once.
class SimulatedCaptureOne final : public platform::ScriptExecutor {
public:
    // Registers itself with the workspace (when given) while running; all waits go through the
    // clock.
    SimulatedCaptureOne(platform::Clock& clock, platform::Workspace* workspace = nullptr);
    ~SimulatedCaptureOne() override;
    SimulatedCaptureOne(const SimulatedCaptureOne&) = delete;
    SimulatedCaptureOne& operator=(const SimulatedCaptureOne&) = delete;

    std::expected<Result, LaunchError> run(const platform::Script& script, double timeout) override;

    ScriptHandlerRegistry& handlers() { return handlers_; }

    // Runs `change` with the state locked (also the way to read it).
    template <typename Change>
    auto withState(Change&& change) {
        const CaptureDoneReports reports(*this);
        std::lock_guard lock(mutex_);
        SessionCatalogueSync catalogueSync(state_);
        return change(state_);
    }

    // The same for a read alone, which leaves the catalogues and the reports as they are: the
    // strip's camera browser asks many times a second.
    template <typename Read>
    auto readState(Read&& read) const {
        std::lock_guard lock(mutex_);
        return read(std::as_const(state_));
    }

    void launch();
    void quit();

    // A session with its folder and its Capture, Selects, Output and Trash folders created on
    // disk, and a catalogue named after the session unless the folder holds it already; the
    // first document opened becomes the current one. Returns its identifier.
    std::string openSession(const std::filesystem::path& sessionFolder, std::string name = {});
    // A document of another kind (a catalogue) without session folders.
    std::string openDocument(std::string name, std::string kind);
    void closeDocument(std::string_view identifier);
    void setCurrentDocument(std::string_view identifier);

    void injectFault(SimulatedFault fault, std::string templateName = {});
    // The next `count` reads of the open session documents fail as the script runner does
    // when Capture One gives no usable answer; every other script answers as before.
    void failOpenSessionReads(int count = 1);
    // Told after each capture the application took, with the number taken so far, once the
    // capture script has done its work and before its answer goes back; it runs with the state
    // unlocked, so it may change it (a test stops a run after shot k this way).
    void setAfterCaptureHook(std::function<void(std::int64_t capturesTaken)> hook);
    void clearFaults();

    // Keeps every script run from now on (or, told false, stops keeping them), in order, for a
    // test that checks what ran or that nothing did. Off until asked: the application runs the
    // simulator for days, about ten scripts a second while a Lock polls.
    void recordScriptsRun(bool record = true);
    std::vector<platform::Script> scriptsRun() const;
    std::vector<std::string> templateNamesRun() const;
    void clearScriptsRun();

    // ---- Cameras (SimulatedCameraControl.cpp)

    // Connects the body to every open document; a document without a camera makes it active
    // unless another document holds it already. A session opened later takes a body no other
    // document holds, as does one whose body goes away.
    void connectCamera(SimulatedCamera camera);
    void disconnectCamera(std::string_view identifier);
    bool setActiveCamera(std::string_view documentID, std::string_view cameraIdentifier);
    // The body becomes the document's active camera, and any other document that held it takes
    // a body nobody holds (or none); false when the document or the body is unknown.
    bool tetherCamera(std::string_view documentID, std::string_view cameraIdentifier);
    // Runs `change` on the body with the state locked, the way a photographer turns its dials;
    // false when no such camera is connected.
    bool withCamera(std::string_view identifier,
                    const std::function<void(SimulatedCamera&)>& change);
    std::optional<SimulatedCamera> camera(std::string_view identifier) const;
    // Every camera script goes unanswered, reaching its time-out, until answers resume.
    void stopCameraAnswers();
    void resumeCameraAnswers();

    // ---- Captures (SimulatedCaptureHandlers.cpp)

    // The photographer fires the document's camera by hand, outside any script: the file is
    // written into its capture folder, named by its capture naming, and listed as its last
    // capture once the capture latency has passed. The file, or none when no such document with
    // a capture folder is open.
    std::optional<std::filesystem::path> captureOnCamera(std::string_view documentID);
    // The same from the body's own shutter button: the session shooting with that body (the
    // current document first when several are) captures with the body's values. None when no
    // open session has it as its camera.
    std::optional<std::filesystem::path> pressShutter(std::string_view cameraIdentifier);

    // ---- Export rendering (SimulatedExportHandlers.cpp)

    // Writes the export files whose time has come. Exports render after their script returned,
    // so whoever drives time calls it: tests from their clock's sleep observer.
    std::size_t deliverDueExports();

private:
    // Writes the capture-done reports a change left, once the state is unlocked.
    class CaptureDoneReports {
    public:
        explicit CaptureDoneReports(SimulatedCaptureOne& owner) : owner_(owner) {}
        CaptureDoneReports(const CaptureDoneReports&) = delete;
        CaptureDoneReports& operator=(const CaptureDoneReports&) = delete;
        ~CaptureDoneReports() { owner_.writeCaptureDoneReports(); }

    private:
        SimulatedCaptureOne& owner_;
    };
    void writeCaptureDoneReports();

    std::optional<SimulatedFault> takeFault(std::string_view templateName);
    void updateRegistration();
    bool makeActiveCamera(std::string_view documentID, std::string_view cameraIdentifier,
                          bool releaseFromOthers);

    mutable std::mutex mutex_;
    platform::Clock& clock_;
    platform::Workspace* workspace_;
    platform::Workspace::Registration registration_;
    std::function<void(std::int64_t)> afterCaptureHook_;
    ScriptHandlerRegistry handlers_;
    SimulatedCaptureOneState state_;
    std::vector<std::pair<std::string, SimulatedFault>> faults_;
    bool recordsScriptsRun_ = false;
    std::vector<platform::Script> scriptsRun_;
    int nextDocumentNumber_ = 1;
    SimulatedExportQueue exportQueue_;
};

}  // namespace lumora::sim
