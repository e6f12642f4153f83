/*
 * Answers automation scripts from an in-memory model of Capture One instead of the application. A
 * script given to run meets any injected fault first; then the handler registered under its
 * template name reads and changes the shared state, and its reply becomes the result. One mutex
 * guards the state, the faults, the hook and the recorded scripts. It is not recursive, so methods
 * that lock it are called only after the caller's own lock is gone. File reports, the capture hook
 * and time-out waits come after unlocking.
 */
#include "sim/SimulatedCaptureOne.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>

#include "captureone/documents/OpenSessionsScripts.h"
#include "platform/AtomicFile.h"
#include "sim/accessibility/SimulatedAccessibilityMenus.h"
#include "sim/adjust/SimulatedExportRecipesHandlers.h"
#include "sim/adjust/SimulatedGuidesHandlers.h"
#include "sim/adjust/SimulatedOverlayHandlers.h"
#include "sim/adjust/SimulatedStyles.h"
#include "sim/camera/SimulatedCameraHandlers.h"
#include "sim/capture/SimulatedAlbumHandlers.h"
#include "sim/capture/SimulatedCaptureHandlers.h"
#include "sim/capture/SimulatedSelectionHandlers.h"
#include "sim/catalogue/SimulatedCatalogue.h"
#include "sim/documents/SimulatedDocumentHandlers.h"
#include "sim/documents/SimulatedSessions.h"
#include "sim/export/SimulatedExportHandlers.h"

namespace lumora::sim {

// The pointer leads into the documents vector, so opening or closing a document can invalidate it;
// use it only under the lock it was found with.
SimulatedDocument* SimulatedCaptureOneState::document(std::string_view identifier) {
    for (auto& document : documents) {
        if (document.identifier == identifier) {
            return &document;
        }
    }
    return nullptr;
}

// An identifier that no longer names an open document counts as none: the first document answers
// instead, and null comes back only when nothing is open.
SimulatedDocument* SimulatedCaptureOneState::currentDocument() {
    if (currentDocumentID) {
        if (SimulatedDocument* current = document(*currentDocumentID)) {
            return current;
        }
    }
    return documents.empty() ? nullptr : &documents.front();
}

SimulatedCaptureOne::SimulatedCaptureOne(platform::Clock& clock, platform::Workspace* workspace)
    : clock_(clock), workspace_(workspace) {
    state_.processID = static_cast<std::int32_t>(::getpid());
    state_.clock = &clock_;
    registerDocumentHandlers(handlers_);
    // The handlers reach the queue through this pointer. It stays valid because the queue is a
    // member of the same object, which can be neither copied nor moved.
    state_.exportQueue = &exportQueue_;
    registerCaptureHandlers(handlers_);
    registerAlbumHandlers(handlers_);
    registerSelectionHandlers(handlers_);
    registerExportHandlers(handlers_);
    registerCameraHandlers(handlers_);
    registerCameraWriteHandlers(handlers_);
    registerFocusHandlers(handlers_);
    registerSessionHandlers(handlers_);
    registerMenuHandlers(handlers_);
    registerStyleHandlers(handlers_);
    registerGuideHandlers(handlers_);
    registerOverlayHandlers(handlers_);
    registerExportRecipeHandlers(handlers_);
    // Comes last because the workspace may call back once registered, and the callbacks read the
    // state filled in above.
    updateRegistration();
}

SimulatedCaptureOne::~SimulatedCaptureOne() {
    // The callbacks use this object's state and mutex. Left to member destruction, the
    // registration would outlive state_, which is declared after it and so destroyed before it.
    registration_.reset();
}

// Takes the whole list out under the lock and writes it after, so slow disk work blocks nobody and
// no report is written twice. The caller must not hold mutex_. A report whose write fails is
// dropped.
void SimulatedCaptureOne::writeCaptureDoneReports() {
    std::vector<std::pair<std::filesystem::path, std::string>> reports;
    {
        std::lock_guard lock(mutex_);
        reports.swap(state_.captureDoneReports);
    }
    for (const auto& [file, contents] : reports) {
        (void)platform::writeFileAtomically(file, contents);
    }
}

std::expected<SimulatedCaptureOne::Result, SimulatedCaptureOne::LaunchError>
SimulatedCaptureOne::run(const platform::Script& script, double timeout) {
    std::optional<SimulatedFault> fault;
    std::int32_t processID = 0;
    {
        // Recording comes before the fault and the running check, so scripts that fail or time out
        // are kept too.
        std::lock_guard lock(mutex_);
        if (recordsScriptsRun_) {
            scriptsRun_.push_back(script);
        }
        processID = state_.processID;
    }
    fault = takeFault(script.templateName);

    Result result;
    result.processID = processID;
    // Spends the full time-out on the clock before reporting failure, as a caller of an unanswered
    // script would experience it.
    const auto timedOut = [&] {
        clock_.sleepFor(timeout);
        result.failure = platform::ProcessRunner::Failure::timedOut;
        return result;
    };
    // All kinds but a short delay return here, before any handler runs, so the state stays as it
    // was.
    if (fault) {
        switch (fault->kind) {
            case SimulatedFault::Kind::noReply:
                return timedOut();
            case SimulatedFault::Kind::nonZeroExit:
                result.error = fault->text + "\n";
                result.exitStatus = 1;
                return result;
            case SimulatedFault::Kind::errorReply:
                // The exit status stays 0 because here the script itself ran to its end and
                // reports the error in its output.
                result.output = "ERROR:" + fault->text + "\n";
                result.exitStatus = 0;
                return result;
            case SimulatedFault::Kind::delayedReply:
                // With a time-out of 5, a delay of 2 sleeps 2 and then runs the handler; a delay
                // of 5 sleeps 5 and times out without running it.
                if (fault->delay >= timeout) {
                    return timedOut();
                }
                clock_.sleepFor(fault->delay);
                break;
        }
    }

    SimulatedReply reply;
    std::optional<std::int64_t> capturesTakenNow;
    std::function<void(std::int64_t)> afterCapture;
    {
        std::lock_guard lock(mutex_);
        const std::int64_t capturesBefore = state_.capturesTaken;
        const ScriptHandler* handler = handlers_.find(script.templateName);
        // Checked before the handler, so even an unknown template gets this answer after quit.
        if (!state_.running) {
            reply = SimulatedReply::raising("Application isn't running.", -600);
        } else if (handler == nullptr) {
            reply = {{},
                     fmt::format("SimulatedCaptureOne has no answer for the script template "
                                 "\"{}\"\n",
                                 script.templateName),
                     1};
        } else {
            // Cameras move to the present first, so the handler sees current values; its changes
            // are noted afterwards, and the catalogues are synced last to include them. The clock
            // is read again because a handler may have paused.
            state_.advanceCameras(clock_.uptime());
            letSaveStyleUserAct(state_);
            reply = (*handler)(state_, script);
            state_.noteCameraChanges(clock_.uptime());
            syncSessionCatalogues(state_);
        }
        // Compares totals, so a run that takes the count from 4 to 7 calls the hook once, with 7.
        // The hook is copied under the lock, so replacing it meanwhile does no harm to this call.
        if (state_.capturesTaken != capturesBefore) {
            capturesTakenNow = state_.capturesTaken;
            afterCapture = afterCaptureHook_;
        }
    }
    // The reports are on disk before the hook runs, so the hook can read them.
    writeCaptureDoneReports();
    if (capturesTakenNow && afterCapture) {
        afterCapture(*capturesTakenNow);
    }
    // Tested only now: the handler's changes, the reports and the hook's work stand although the
    // caller sees a time-out.
    if (reply.unanswered) {
        return timedOut();
    }
    result.output = std::move(reply.output);
    result.error = std::move(reply.error);
    result.exitStatus = reply.exitStatus;
    return result;
}

void SimulatedCaptureOne::launch() {
    {
        std::lock_guard lock(mutex_);
        state_.running = true;
    }
    // Outside the block above because updateRegistration locks mutex_ itself.
    updateRegistration();
}

// Open documents and injected faults survive, so a later launch carries on with them.
void SimulatedCaptureOne::quit() {
    {
        std::lock_guard lock(mutex_);
        state_.running = false;
        state_.frontmost = false;
    }
    updateRegistration();
}

// Brings the workspace entry in line with the running flag. Repeated calls are harmless: an
// existing registration is kept, and without a workspace nothing is registered.
void SimulatedCaptureOne::updateRegistration() {
    const bool running =
        readState([](const SimulatedCaptureOneState& state) { return state.running; });
    if (!running) {
        registration_.reset();
        return;
    }
    if (workspace_ == nullptr || registration_) {
        return;
    }
    // Both callbacks read the state at each call, so a changed name or front status shows without
    // registering again.
    registration_ = workspace_->registerApplication(
        [this] {
            std::lock_guard lock(mutex_);
            return platform::RunningApplication{
                .localizedName = state_.applicationName,
                .bundleIdentifier = state_.bundleIdentifier.empty()
                                        ? std::nullopt
                                        : std::optional<std::string>(state_.bundleIdentifier),
                .processID = state_.processID,
                .isActive = state_.frontmost,
            };
        },
        [this] {
            std::lock_guard lock(mutex_);
            state_.frontmost = state_.running && !state_.accessibility.activationRefused;
            return state_.frontmost;
        });
}

std::string SimulatedCaptureOne::openSession(const std::filesystem::path& sessionFolder,
                                             std::string name) {
    if (name.empty()) {
        name = sessionFolder.filename().string();
    }
    // Disk work, done before locking. It needs the final name, so an empty one has been replaced
    // by the folder's last part: "/Shoots/Monday" gives "Monday".
    const auto catalogue = SimulatedCatalogue::prepareSession(sessionFolder, name);
    std::lock_guard lock(mutex_);
    SimulatedDocument document;
    document.identifier = fmt::format("SIM-DOCUMENT-{}", nextDocumentNumber_++);
    document.name = std::move(name);
    // A session whose catalogue could not be prepared still opens, with an empty catalogue path.
    document.catalogue = catalogue.value_or(std::filesystem::path());
    document.kind = "session";
    document.folder = sessionFolder;
    document.captures = sessionFolder / "Capture";
    document.selects = sessionFolder / "Selects";
    document.output = sessionFolder / "Output";
    document.captureState.continueNumberingAfter(document.captures);
    // The bodies must be listed before takeFreeCamera, which chooses among them.
    for (const auto& body : state_.cameras) {
        document.availableCameraIdentifiers.push_back(body.identifier);
    }
    state_.documents.push_back(document);
    // Works on the stored copy; the local document no longer counts after push_back, except for
    // its identifier. Mirroring follows so that the chosen body's values reach the document.
    state_.takeFreeCamera(state_.documents.back());
    state_.mirrorActiveCameras();
    if (!state_.currentDocumentID) {
        state_.currentDocumentID = document.identifier;
    }
    return document.identifier;
}

std::string SimulatedCaptureOne::openDocument(std::string name, std::string kind) {
    std::lock_guard lock(mutex_);
    SimulatedDocument document;
    // Shares its counter with openSession, and the counter only rises, so closing a document never
    // frees its identifier for another.
    document.identifier = fmt::format("SIM-DOCUMENT-{}", nextDocumentNumber_++);
    document.name = std::move(name);
    document.kind = std::move(kind);
    state_.documents.push_back(document);
    if (!state_.currentDocumentID) {
        state_.currentDocumentID = document.identifier;
    }
    return document.identifier;
}

// The identifier is read again after the erase, so it must view a string that outlives the
// document. If 2 of documents 1, 2 and 3 is current and closes, 1 becomes current; the front
// window is left as none instead.
void SimulatedCaptureOne::closeDocument(std::string_view identifier) {
    std::lock_guard lock(mutex_);
    std::erase_if(state_.documents, [&](const SimulatedDocument& document) {
        return document.identifier == identifier;
    });
    if (state_.currentDocumentID == identifier) {
        state_.currentDocumentID = state_.documents.empty()
                                       ? std::nullopt
                                       : std::optional(state_.documents.front().identifier);
    }
    if (state_.frontWindowDocumentID == identifier) {
        state_.frontWindowDocumentID.reset();
    }
}

// The identifier is not checked; one that is not open makes currentDocument fall back to the first
// document.
void SimulatedCaptureOne::setCurrentDocument(std::string_view identifier) {
    std::lock_guard lock(mutex_);
    state_.currentDocumentID = std::string(identifier);
}

void SimulatedCaptureOne::injectFault(SimulatedFault fault, std::string templateName) {
    std::lock_guard lock(mutex_);
    faults_.emplace_back(std::move(templateName), std::move(fault));
}

void SimulatedCaptureOne::failOpenSessionReads(int count) {
    injectFault(
        SimulatedFault{.kind = SimulatedFault::Kind::nonZeroExit,
                       .text = "Capture One got an error: the session list is not available.",
                       .remaining = count},
        std::string(scripts::templates::openSessionDocuments));
}

void SimulatedCaptureOne::clearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

void SimulatedCaptureOne::setAfterCaptureHook(std::function<void(std::int64_t)> hook) {
    std::lock_guard lock(mutex_);
    afterCaptureHook_ = std::move(hook);
}

// The oldest matching fault wins, and an empty template name matches every script. A fault with 2
// remaining is returned twice: the first call leaves 1, the second reaches 0 and erases it.
// Without a count it stays until clearFaults.
std::optional<SimulatedFault> SimulatedCaptureOne::takeFault(std::string_view templateName) {
    std::lock_guard lock(mutex_);
    for (auto entry = faults_.begin(); entry != faults_.end(); ++entry) {
        if (!entry->first.empty() && entry->first != templateName) {
            continue;
        }
        // Copied first, because the erase below destroys the entry.
        SimulatedFault fault = entry->second;
        if (entry->second.remaining && --*entry->second.remaining <= 0) {
            faults_.erase(entry);
        }
        return fault;
    }
    return std::nullopt;
}

// Switching off keeps what was recorded so far; clearScriptsRun empties the list without changing
// the switch.
void SimulatedCaptureOne::recordScriptsRun(bool record) {
    std::lock_guard lock(mutex_);
    recordsScriptsRun_ = record;
}

std::vector<platform::Script> SimulatedCaptureOne::scriptsRun() const {
    std::lock_guard lock(mutex_);
    return scriptsRun_;
}

std::vector<std::string> SimulatedCaptureOne::templateNamesRun() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& script : scriptsRun_) {
        names.push_back(script.templateName);
    }
    return names;
}

void SimulatedCaptureOne::clearScriptsRun() {
    std::lock_guard lock(mutex_);
    scriptsRun_.clear();
}

std::size_t SimulatedCaptureOne::deliverDueExports() {
    // Due times are measured on the same clock that run sleeps on, so a time-out or delay there
    // can make exports due.
    return exportQueue_.deliverDue(clock_.uptime());
}

}  // namespace lumora::sim
