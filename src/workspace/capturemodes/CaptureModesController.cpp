/*
 * Runs the exposure and focus brackets on an executor and keeps the state the capture-mode views
 * show. startBracket checks that the camera is free, begins a run under a new token and hands it
 * to the workflow service. Progress and outcome come back through the context and count only while
 * their token is the active one. A watchdog asks a quiet run to stop, and the camera stays held
 * for a while after a run ends. Option edits go through storeOptions, which applies the focus
 * counter rule and tells whether an announcement is due.
 */
#include "workspace/capturemodes/CaptureModesController.h"

#include <algorithm>
#include <cctype>

#include "capture/CaptureModeNaming.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Executor.h"
#include "platform/Log.h"
#include "storage/StoredFileWrite.h"
#include "workspace/AutomaticSaves.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/settings/SettingsController.h"

namespace lumora {

namespace {

using Busy = WorkspaceBusyOwners::Activity;

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char can hold for bytes above 127.
std::string lowercased(std::string text) {
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The report is a file of the data folder like any other: written on the strip's thread, where
// the one write rule's checks run.
CaptureWorkflowDiagnostics::ReportWriter diagnosticsWriter(const WorkspaceContext& context,
                                                           const StoredFileWriting& writing) {
    // The context is captured by reference and has to outlive the writer. The path, the text and
    // the write rule travel inside the posted task, so they do not depend on the caller's
    // variables.
    return [&context, writing](const std::filesystem::path& url, std::string text) {
        context.post([url, writing, text = std::move(text)] {
            // An error here is not reported by itself; the write below returns its own error, and
            // that one is logged.
            std::error_code ignored;
            std::filesystem::create_directories(url.parent_path(), ignored);
            const auto existing = platform::readWholeFile(url);
            if (auto written = writeStoredFile(writing, url, text, existing); !written) {
                log::line("Capture-mode timing report could not be saved: " + written.error());
            }
        });
    };
}

}  // namespace

// Without a runner from the services, the controller makes its own with one thread. runner_ is
// bound by dereferencing ownRunner_, so the class has to declare ownRunner_ before it, as members
// are initialised in order of declaration.
CaptureModesController::CaptureModesController(const WorkspaceContext& context,
                                               SettingsController& settings,
                                               CaptureModesServices services,
                                               CaptureModesSteps steps)
    : modePresetStore_(services.storageRoot, services.writing),
      prompter_(services.prompter),
      context_(context),
      settings_(settings),
      steps_(std::move(steps)),
      diagnostics_(CaptureWorkflowDiagnostics::reportPath(services.storageRoot), context.clock(),
                   diagnosticsWriter(context, services.writing)),
      workflowCamera_(services.captureOneService, diagnostics_, context.clock()),
      workflowService_(workflowCamera_, diagnostics_, context.clock()),
      captureOneService_(services.captureOneService),
      ownRunner_(services.runner != nullptr ? nullptr
                                            : std::make_unique<platform::ThreadPoolExecutor>(1)),
      runner_(services.runner != nullptr ? *services.runner : *ownRunner_) {}

CaptureModesController::~CaptureModesController() {
    // A run still going ends at its next check, so the strip's window closes without waiting
    // for the rest of the bracket.
    workflowService_.setCancellationRequested(true);
}

// Fills the state from the stored settings for a fresh start, whereas showOptions brings them in
// whole, naming texts included.
void CaptureModesController::restore(const OrvoSettings& settings) {
    // Naming texts belong to one shoot; counts, steps and switches carry over.
    state_.exposureBracketOptions = settings.lastExposureBracketOptions;
    state_.exposureBracketOptions.namingTemplate.clear();
    state_.exposureBracketOptions.prefix.clear();
    state_.exposureBracketOptions.suffix.clear();
    // The switch goes with the template it describes. Left on beside an empty template, it would
    // make the first click of toggleExposureIndicatorToken switch it off instead of adding the
    // token.
    state_.exposureBracketOptions.includeExposureIndicator = false;
    // Written without an announcement: nothing is shown yet.
    state_.focusBracketOptions = settings.lastFocusBracketOptions;
    state_.focusBracketOptions.namingTemplate.clear();
    state_.focusBracketOptions.prefix.clear();
    state_.focusBracketOptions.suffix.clear();
    // Has to be off before syncFocusCounterToken runs; otherwise the counter rule would append the
    // token to the template that was just cleared.
    state_.focusBracketOptions.useTwoDigitCounter = false;
    state_.focusBracketOptions.focusCounterValue = 1;
    syncFocusCounterToken();
    state_.plateCaptureOptions = settings.lastPlateCaptureOptions;
    state_.plateCaptureOptions.affixText.clear();
}

void CaptureModesController::showOptions(const OrvoSettings& settings) {
    context_.publish(state_, &CaptureModesState::exposureBracketOptions,
                     settings.lastExposureBracketOptions);
    // The focus options go through their setter because stored options may have the counter on,
    // and the rule then has to hold for the template. The other two modes have no such rule and
    // are published as they are.
    setFocusBracketOptions(settings.lastFocusBracketOptions);
    context_.publish(state_, &CaptureModesState::plateCaptureOptions,
                     settings.lastPlateCaptureOptions);
}

// Copies the three modes' options into the settings record and then saves that record. The result
// is passed on, so the caller decides how a refused write is told.
std::expected<void, std::string> CaptureModesController::storeCaptureModeOptionsInSettings() {
    settings_.modifySettings([this](OrvoSettings& settings) {
        settings.lastExposureBracketOptions = state_.exposureBracketOptions;
        settings.lastFocusBracketOptions = state_.focusBracketOptions;
        settings.lastPlateCaptureOptions = state_.plateCaptureOptions;
    });
    return settings_.persistSettings();
}

void CaptureModesController::rememberOptionsAtStart() {
    // The user started a mode, not a save: a refused write is the standing failure's to tell.
    const auto& stored = settings_.state().orvoSettings;
    // All three modes are compared, so starting a bracket again with untouched options causes no
    // write.
    if (stored.lastExposureBracketOptions == state_.exposureBracketOptions &&
        stored.lastFocusBracketOptions == state_.focusBracketOptions &&
        stored.lastPlateCaptureOptions == state_.plateCaptureOptions) {
        return;
    }
    context_.automaticSaves().saved(storeCaptureModeOptionsInSettings());
}

void CaptureModesController::setExposureBracketOptions(ExposureBracketOptions options) {
    if (storeOptions(std::move(options))) {
        context_.announceChange();
    }
}

void CaptureModesController::setFocusBracketOptions(FocusBracketOptions options) {
    if (storeOptions(std::move(options))) {
        context_.announceChange();
    }
}

// Sends the current options through their own setter, which applies the counter rule to them. If
// they already keep it, nothing is stored or announced.
void CaptureModesController::syncFocusCounterToken() {
    setFocusBracketOptions(state_.focusBracketOptions);
}

namespace {

// The focus options as the counter rule has them: while the counter is on, the template is
// normalised and holds "[COUNTER]". Applied until nothing moves, as normalising an appended
// template may tidy it once more.
FocusBracketOptions keepingFocusCounterRule(FocusBracketOptions options) {
    // With the counter on and no token, the first pass appends it, the next finds it and
    // normalises, and the loop ends once a pass changes nothing. It relies on an appended token
    // being recognised and on normalising coming to rest; otherwise it would not end. With the
    // counter off the template is returned untouched.
    while (options.useTwoDigitCounter) {
        std::string wanted =
            namingTemplateContainsToken(CaptureModeNamingToken::counter, options.namingTemplate)
                ? normalizeNamingTemplate(options.namingTemplate)
                : appendNamingToken(canonicalText(CaptureModeNamingToken::counter),
                                    options.namingTemplate);
        if (wanted == options.namingTemplate) {
            break;
        }
        options.namingTemplate = std::move(wanted);
    }
    return options;
}

// The result tells the caller whether to announce. The options' own == decides what a change is,
// so a field left out of it would not be stored when it alone differs.
template <typename Options>
bool storeIfChanged(Options& stored, Options options) {
    if (stored == options) {
        return false;
    }
    stored = std::move(options);
    return true;
}

}  // namespace

bool CaptureModesController::storeOptions(ExposureBracketOptions options) {
    return storeIfChanged(state_.exposureBracketOptions, std::move(options));
}

// The rule is applied before the comparison, so the value compared is the one that would be
// stored.
bool CaptureModesController::storeOptions(FocusBracketOptions options) {
    return storeIfChanged(state_.focusBracketOptions, keepingFocusCounterRule(std::move(options)));
}

bool CaptureModesController::storeOptions(PlateCaptureOptions options) {
    return storeIfChanged(state_.plateCaptureOptions, std::move(options));
}

void CaptureModesController::setCaptureModeMessage(std::string text, bool failed) {
    // Shown before the publish below, which moves the text away.
    context_.showStatus(text, failed ? StatusKind::failure : StatusKind::confirmation);
    context_.publish(state_, &CaptureModesState::lastCaptureModeMessage, std::move(text));
    context_.publish(state_, &CaptureModesState::lastCaptureModeFailed, failed);
}

void CaptureModesController::setCaptureModeMessage(CaptureMode mode, std::string text,
                                                   bool failed) {
    // A copy of the map is edited and published whole, so the other modes keep their outcomes. The
    // text is copied into it because the call below still needs it.
    auto outcomes = state_.lastOutcomes;
    outcomes[mode] = {.message = text, .failed = failed};
    context_.publish(state_, &CaptureModesState::lastOutcomes, std::move(outcomes));
    setCaptureModeMessage(std::move(text), failed);
}

bool CaptureModesController::isCaptureModeCommandInProgress() const {
    return context_.busyOwners().isBusy(Busy::captureModeCommand);
}

// Returns the document the run will work on, or nothing once the reason has been shown as the
// mode's failure. The first check that applies gives the message, so a busy camera is reported
// before a missing session or camera.
std::optional<std::string> CaptureModesController::captureModePreflight(CaptureMode mode) {
    if (steps_.isLoadingCameraSettingsPreset() || isCaptureModeCommandInProgress()) {
        setCaptureModeMessage(mode, "The camera is still preparing. Try Start again in a moment.",
                              true);
        return std::nullopt;
    }
    if (steps_.resetLiveStateWithoutSession()) {
        setCaptureModeMessage(mode, steps_.sessionUnavailableMessage(), true);
        return std::nullopt;
    }
    if (!steps_.hasCamera()) {
        setCaptureModeMessage(mode, "Assign a camera to the session before starting.", true);
        return std::nullopt;
    }
    return steps_.currentDocumentID();
}

void CaptureModesController::startBracket(bool exposure) {
    // A second start during a run is ignored without a message, so the running bracket's status
    // text stays.
    if (state_.workflowRunning) {
        return;
    }
    const CaptureMode mode = exposure ? CaptureMode::exposureBracket : CaptureMode::focusBracket;
    if (steps_.isSetRecallRunning()) {
        setCaptureModeMessage(mode, "Wait for the set to finish applying.", true);
        return;
    }
    if (state_.plateProtocolActive) {
        setCaptureModeMessage(mode, "Turn off Plate protocol first.", true);
        return;
    }
    const auto documentID = captureModePreflight(mode);
    if (!documentID) {
        return;
    }
    // Comes after the last check, so a refused start does not write the settings.
    rememberOptionsAtStart();
    const auto cameraIdentifier = steps_.captureOneIdentifierForCurrentCamera();
    // The run keeps the options it started with; later edits do not reach it.
    const FocusBracketOptions focus = state_.focusBracketOptions;
    const ExposureBracketOptions exposureOptions = state_.exposureBracketOptions;
    const std::string label = exposure ? "Exposure Bracket" : "Focus Bracket";
    // An earlier run may have left the request set, through the user, the watchdog or a changed
    // session. It is cleared before the work is queued, or the new bracket would end at its first
    // check.
    workflowService_.setCancellationRequested(false);
    const Token token = beginCaptureModeRun(mode, label);

    // Called while the bracket works on the runner, so it only posts. The record is copied into
    // the task, and the state is touched in handleCaptureModeProgress.
    auto progress = [this, token, documentID, exposure](const CaptureWorkflowProgress& record) {
        context_.post([this, token, record, documentID, exposure] {
            handleCaptureModeProgress(token, record, documentID, exposure);
        });
    };
    context_.runOn(
        runner_,
        [this, exposure, cameraIdentifier, focus, exposureOptions, documentID,
         progress = std::move(progress)] {
            return exposure ? workflowService_.runExposureBracket(cameraIdentifier, exposureOptions,
                                                                  documentID, progress)
                            : workflowService_.runFocusBracket(cameraIdentifier, focus, documentID,
                                                               progress);
        },
        [this, token](const CaptureWorkflowOutcome& outcome) {
            finishCaptureModeRun(token, outcome);
        });
    scheduleCaptureModeWatchdog(token, label);
}

CaptureModesController::Token CaptureModesController::beginCaptureModeRun(
    CaptureMode mode, const std::string& label) {
    context_.publish(state_, &CaptureModesState::lastCaptureModeMessage, std::string());
    context_.publish(state_, &CaptureModesState::lastCaptureModeFailed, false);
    auto outcomes = state_.lastOutcomes;
    // Removes this mode's last outcome only; the results of the other modes stay on display.
    outcomes.erase(mode);
    context_.publish(state_, &CaptureModesState::lastOutcomes, std::move(outcomes));
    // Each run gets a number not used before. Late progress, a late outcome or the watchdog of an
    // earlier run then fails the comparison with activeWorkflowToken_ and does nothing.
    const Token token = ++nextToken_;
    activeWorkflowToken_ = token;
    activeWorkflowMode_ = mode;
    workflowCancellationRequested_ = false;
    // Starts the quiet time at this run, so the watchdog does not measure from the previous one.
    workflowLastActivityAt_ = context_.clock().uptime();
    // The label is published before the running flag, and finishCaptureModeRun clears them in the
    // opposite order. A running workflow therefore has its label, which isCaptureModeRunning
    // compares.
    context_.publish(state_, &CaptureModesState::runningModeLabel, label);
    context_.publish(state_, &CaptureModesState::workflowRunning, true);
    context_.busyOwners().begin(Busy::workflow);
    holdCamera();
    context_.showStatus("Running " + lowercased(label) + "...");
    return token;
}

void CaptureModesController::handleCaptureModeProgress(Token token,
                                                       const CaptureWorkflowProgress& record,
                                                       const std::optional<std::string>& documentID,
                                                       bool exposure) {
    if (activeWorkflowToken_ != token) {
        return;
    }
    const auto current = steps_.currentDocumentID();
    if (!current || current != documentID) {
        // The session closed or changed under the run: it ends at its next check.
        workflowService_.setCancellationRequested(true);
        return;
    }
    // Reached only for the active run on its own document, so other reports do not hold the
    // watchdog off.
    workflowLastActivityAt_ = context_.clock().uptime();
    // The counter goes into the current options, not the copy the run started with. Edits made
    // during the run are kept, and the next focus bracket continues the numbering.
    if (!exposure && record.nextCounter) {
        FocusBracketOptions focus = state_.focusBracketOptions;
        focus.focusCounterValue = *record.nextCounter;
        setFocusBracketOptions(std::move(focus));
    }
    // After a stop request the stopping text stays on the status line. A stage that is already
    // shown is neither shown nor logged again.
    if (!workflowCancellationRequested_ && context_.statusMessage() != record.stage) {
        context_.showStatus(record.stage);
        log::line("Lumora bracket: " + record.stage + " (" + std::to_string(record.captureCount) +
                  " captures)");
    }
}

void CaptureModesController::finishCaptureModeRun(Token token,
                                                  const CaptureWorkflowOutcome& outcome) {
    if (activeWorkflowToken_ != token) {
        return;
    }
    // Cleared first, so progress still queued and the pending watchdog find no active run.
    // activeWorkflowMode_ keeps its value and names the mode for the message below.
    activeWorkflowToken_.reset();
    context_.publish(state_, &CaptureModesState::workflowRunning, false);
    context_.publish(state_, &CaptureModesState::runningModeLabel, std::string());
    context_.busyOwners().end(Busy::workflow);
    if (outcome) {
        setCaptureModeMessage(activeWorkflowMode_, outcome->summary, false);
    } else {
        setCaptureModeMessage(activeWorkflowMode_, description(outcome.error()), true);
    }
    endCaptureModeCommand();
}

// Looks once per interval and schedules itself again while there was recent progress. If the last
// progress came 0.9 intervals after the start, the first look sees 0.1 of quiet and waits on; the
// second sees 1.1 and asks for the stop. A stalled run is thus stopped between one and two
// intervals after its last report.
void CaptureModesController::scheduleCaptureModeWatchdog(Token token, const std::string& label) {
    context_.after(workflowWatchdogInterval, [this, token, label] {
        if (activeWorkflowToken_ != token) {
            return;
        }
        if (context_.clock().uptime() - workflowLastActivityAt_ < workflowWatchdogInterval) {
            scheduleCaptureModeWatchdog(token, label);
            return;
        }
        // Asks once and does not schedule another look. The run still counts as going until its
        // outcome arrives. If the user has already cancelled, nothing is added.
        if (!workflowCancellationRequested_) {
            workflowCancellationRequested_ = true;
            workflowService_.setCancellationRequested(true);
            context_.showStatus(label + " is not responding. Stopping safely...");
        }
    });
}

// While this hold lasts, captureModePreflight turns down a new start with the message that the
// camera is still preparing.
void CaptureModesController::holdCamera() {
    context_.busyOwners().begin(Busy::captureModeCommand);
    steps_.invalidateLiveRefresh();
}

void CaptureModesController::endCaptureModeCommand() {
    // A bracket already took this hold when it began, and the single end below has to release
    // both. The activity therefore has to work as a flag and not as a count of begins.
    holdCamera();
    // Each end holds the camera for its own while: two ends close together release it after the
    // first one's hold.
    context_.after(captureModeCommandHold, [this] {
        context_.busyOwners().end(Busy::captureModeCommand);
        // If a run is going by now, the live values are left alone; that run's own end brings the
        // refresh.
        if (!state_.workflowRunning) {
            steps_.refreshLiveSettings();
        }
    });
}

// For a bracket this only asks: the run stays active, with its label, until finishCaptureModeRun
// gets the outcome. The plate protocol is stopped directly.
void CaptureModesController::cancelCaptureMode() {
    if (state_.workflowRunning) {
        workflowCancellationRequested_ = true;
        workflowService_.setCancellationRequested(true);
        context_.showStatus("Stopping " + lowercased(state_.runningModeLabel) +
                            " after the current camera operation...");
        return;
    }
    if (state_.plateProtocolActive) {
        stopPlateProtocol();
        return;
    }
    context_.showStatus("No capture mode is running");
}

// isCaptureModeRunning compares this text with the mode names, so a running label has to come
// first and be returned unchanged.
std::string CaptureModesController::captureModeStatusTitle() const {
    if (state_.workflowRunning && !state_.runningModeLabel.empty()) {
        return state_.runningModeLabel;
    }
    if (state_.plateProtocolActive) {
        return "Plate Protocol ON";
    }
    return "Standby";
}

}  // namespace lumora
