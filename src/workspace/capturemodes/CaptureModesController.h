#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/CaptureModeNaming.h"
#include "capture/CaptureOneWorkflowCamera.h"
#include "capture/CaptureWorkflowDiagnostics.h"
#include "capture/CaptureWorkflowService.h"
#include "capture/ModePresetStore.h"
#include "model/CaptureModeOptions.h"
#include "model/OrvoSettings.h"
#include "model/SettingsEnumerations.h"

namespace lumora {

class CaptureOneService;
class SettingsController;
class WorkspaceContext;

namespace platform {
class Executor;
class Prompter;
}  // namespace platform

// What a capture mode's last command ended with, as its own popover shows it.
struct CaptureModeOutcome {
    std::string message;
    bool failed = false;

    bool operator==(const CaptureModeOutcome&) const = default;
};

struct CaptureModesState {
    ExposureBracketOptions exposureBracketOptions;
    FocusBracketOptions focusBracketOptions;
    PlateCaptureOptions plateCaptureOptions;
    // The mode presets as last read from their file, sorted by name, and the selected preset of
    // each mode by id; an empty id: the options are the user's own.
    std::vector<ExposureBracketPreset> exposurePresets;
    std::vector<FocusBracketPreset> focusPresets;
    std::vector<PlateProtocolPreset> platePresets;
    std::string selectedExposurePresetID;
    std::string selectedFocusPresetID;
    std::string selectedPlatePresetID;
    // A bracket run is in progress, with its label ("Focus Bracket", "Exposure Bracket").
    bool workflowRunning = false;
    std::string runningModeLabel;
    // The last message of a capture-mode command and whether it reports a failure.
    std::string lastCaptureModeMessage;
    bool lastCaptureModeFailed = false;
    // The same for each mode alone: a popover tells its own mode's outcome, never another's.
    std::map<CaptureMode, CaptureModeOutcome> lastOutcomes;

    const CaptureModeOutcome& lastOutcome(CaptureMode mode) const {
        static const CaptureModeOutcome none;
        const auto found = lastOutcomes.find(mode);
        return found != lastOutcomes.end() ? found->second : none;
    }
    bool plateProtocolActive = false;
};

// Where the capture modes' camera work runs, and what they write.
struct CaptureModesServices {
    CaptureOneService& captureOneService;
    // The timing report of the latest run and the mode presets go below it.
    std::filesystem::path storageRoot;
    // The file store's, so that the mode presets follow its rule.
    StoredFileWriting writing = {};
    // Asks for a mode preset's name.
    platform::Prompter& prompter;
    // Where a bracket runs: it blocks its thread for minutes, so never the executor the polling
    // shares. None: a thread of the controller's own.
    platform::Executor* runner = nullptr;
};

// What the capture modes read of the strip, its session and its camera before and during a run.
struct CaptureModesSteps {
    // A named camera preset is being loaded: no capture mode starts meanwhile.
    std::function<bool()> isLoadingCameraSettingsPreset;
    std::function<bool()> isSetRecallRunning;
    // Clears the live camera state when the selected Set's workspace has no usable session;
    // true then.
    std::function<bool()> resetLiveStateWithoutSession;
    std::function<std::string()> sessionUnavailableMessage;
    // The strip knows a camera: one assigned or one seen live.
    std::function<bool()> hasCamera;
    // The Capture One document of the selected Set's workspace, when its session is open.
    std::function<std::optional<std::string>()> currentDocumentID;
    std::function<std::optional<std::string>()> captureOneIdentifierForCurrentCamera;
    std::function<void()> refreshLiveSettings;
    // A live read in flight drops its answer.
    std::function<void()> invalidateLiveRefresh;
};

// The capture modes of the strip: the options of the exposure and focus brackets and of the
// plates as the strip shows them (with their copy in the settings record that the next start
// and a preset take up), and the bracket runs started, watched and ended from here.
class CaptureModesController {
public:
    // Seconds.
    static constexpr double workflowWatchdogInterval = 30;
    static constexpr double captureModeCommandHold = 1.4;

    CaptureModesController(const WorkspaceContext& context, SettingsController& settings,
                           CaptureModesServices services, CaptureModesSteps steps);
    ~CaptureModesController();
    CaptureModesController(const CaptureModesController&) = delete;
    CaptureModesController& operator=(const CaptureModesController&) = delete;

    const CaptureModesState& state() const { return state_; }

    // The stored options as the strip starts with them, before anything is shown.
    void restore(const OrvoSettings& settings);
    // A settings record's options shown as they are (a loaded preset's).
    void showOptions(const OrvoSettings& settings);
    // The shown options written into the settings record and its file; the write's outcome.
    // Also at each mode's start, so that the next start offers the options last used.
    std::expected<void, std::string> storeCaptureModeOptionsInSettings();

    // A view's write of the exposure options.
    void setExposureBracketOptions(ExposureBracketOptions options);
    // A view's write of the plates' options.
    void setPlateCaptureOptions(PlateCaptureOptions options) { assignOptions(std::move(options)); }
    // Every assignment of the focus options goes through here, so that the counter rule holds:
    // while the focus counter is on, the focus template is normalised and holds "[COUNTER]".
    void setFocusBracketOptions(FocusBracketOptions options);
    // Re-establishes the counter rule; a template that already keeps it is left alone, so the
    // assignment it may make never leads to another.
    void syncFocusCounterToken();

    // Checks, then starts a run on the current options; a refusal shows why.
    void startBracket(bool exposure);
    // Stop for whichever capture mode is on.
    void cancelCaptureMode();
    std::string captureModeStatusTitle() const;
    // A message of no one mode: the status line and the last message, no popover's outcome.
    void setCaptureModeMessage(std::string text, bool failed);
    // The message of the mode's command, which its popover shows as its last outcome.
    void setCaptureModeMessage(CaptureMode mode, std::string text, bool failed);
    // The checks shared by every capture mode's start; the run's document, or none after a
    // refusal, which is the mode's outcome.
    std::optional<std::string> captureModePreflight(CaptureMode mode);
    // Holds the camera for the live refresh a little longer after a capture-mode command.
    void endCaptureModeCommand();

    bool isCaptureModeCommandInProgress() const;
    // The run's stop flag as the running thread reads it.
    bool isRunCancellationRequested() const { return workflowService_.isCancellationRequested(); }

    // ---- The plate protocol (CaptureModesPlateProtocol.cpp): while it is on, every new capture
    // the photographer takes is renamed with the plate affix and colour-tagged, once.

    // Seconds: the shortest time between two polls.
    static constexpr double plateProtocolPollInterval = 0.85;
    // Checks, then engages Capture One in the background (document forward, camera selected,
    // the capture already there noted) and turns the protocol on, or shows why not.
    void startPlateProtocol();
    // One poll, from the strip's refresh: returns at once unless the protocol is on, no bracket
    // runs, no poll is on its way and the last one is long enough ago. A change of the strip's
    // session turns the protocol off.
    void pollPlateProtocol();
    // Answers still on their way are dropped.
    void stopPlateProtocol();
    // The plate button and the phone's toggle: off when on; while a Set is being applied it
    // refuses; else it starts.
    void togglePlateProtocol();
    bool isProcessingPlateProtocol() const { return isProcessingPlateProtocol_; }

    // ---- Options, naming toggles and mode presets (CaptureModeOptionsAndPresets.cpp) ----

    // The name of the selected preset of the mode; empty when none is selected or it is gone.
    std::string selectedExposurePresetTitle() const;
    std::string selectedFocusPresetTitle() const;
    std::string selectedPlatePresetTitle() const;
    // Selects the id (even one no preset has) and takes up that preset's options.
    void selectExposurePreset(const std::string& id);
    void selectFocusPreset(const std::string& id);
    void selectPlatePreset(const std::string& id);
    // Asks for a name and keeps the mode's options under it; a name already in use replaces
    // that preset once the user agrees.
    void promptSaveExposurePreset();
    void promptSaveFocusPreset();
    void promptSavePlatePreset();
    // The options stay as they are.
    void deleteSelectedExposurePreset();
    void deleteSelectedFocusPreset();
    void deleteSelectedPlatePreset();
    // The chosen name, trimmed; none when the user cancelled, left the name empty or declined
    // to overwrite a preset of the same name.
    std::optional<std::string> promptModePresetName(const std::string& title,
                                                    const std::string& defaultName,
                                                    const std::vector<std::string>& existingNames,
                                                    const std::string& kind);
    // The three lists read again; a selection whose preset is gone is dropped.
    void reloadModePresets();

    // The template fields' writes. Typing or deleting "[EV INDICATOR]" switches the indicator
    // with it; the focus counter switch always follows "[COUNTER]" in the text.
    void setExposureNamingTemplate(std::string_view text);
    void setFocusNamingTemplate(std::string_view text);
    bool exposureTemplateHasIndicatorToken() const;
    bool exposureTemplateHasBracketToken() const;
    bool exposureTemplateHasEVBracketToken() const;
    bool focusTemplateHasFocusBracketToken() const;
    bool focusTemplateHasBracketToken() const;
    // The token buttons. Adding a token never adds it twice; removing one takes one separator
    // run with it. The toggles turn naming on first.
    void insertExposureIndicatorToken();
    void removeExposureIndicatorToken();
    void toggleExposureBracketToken();
    void toggleExposureEVBracketToken();
    void setFocusCounterEnabled(bool on);
    void insertFocusCounterToken();
    void removeFocusCounterToken();
    void toggleFocusFocusBracketToken();
    void toggleFocusBracketToken();
    void insertPlateCounterToken();

    // ---- What the capture-mode popovers do (CaptureModeViewOperations.cpp) ----

    // A bracket of this mode is running (the plates never run); the plates are active while
    // their protocol is on, a bracket while it runs.
    bool isCaptureModeRunning(CaptureMode mode) const;
    bool isCaptureModeActive(CaptureMode mode) const;
    // Back to the user's own options: the selection goes, the options stay.
    void clearSelectedPresetID(CaptureMode mode);
    // "[EV INDICATOR]": off and out when on, else naming on, the indicator on and the token in.
    void toggleExposureIndicatorToken();
    // "[COUNTER]" of the focus bracket: the counter off and the token out when on, else naming
    // and the counter on and the token in.
    void toggleFocusCounterToken();
    // The focus step; a larger move on step 2 only exists at step 2.
    void setFocusStep(int step);
    // A prefix never goes before Capture One's counter; choosing the suffix leaves that as is.
    void setPlateAffixPosition(PlateAffixPosition position);
    // The plates' affix text holds "[PLATE]" or "[COUNTER]", in any letter case.
    bool plateTemplateHasPlateToken() const;
    bool plateTemplateHasCounterToken() const;
    // "[PLATE]" and the plates' "[COUNTER]": out (with their bare words) when in, else naming on
    // and the token in.
    void togglePlateToken();
    void togglePlateCounterToken();
    // "[IMAGE NAME]" and "[CAPTURE ONE COUNTER]" of a mode's template (the plates' affix text):
    // naming on, then the token out when in, else in.
    void toggleNamingToken(CaptureMode mode, CaptureModeNamingToken token);

private:
    template <typename Preset>
    std::string selectedPresetTitle() const;
    template <typename Preset>
    void selectPreset(const std::string& id);
    template <typename Preset>
    void promptSavePreset();
    template <typename Preset>
    void deleteSelectedPreset();
    template <typename Preset>
    void dropStaleSelection();
    void assignOptions(ExposureBracketOptions options) {
        setExposureBracketOptions(std::move(options));
    }
    void assignOptions(FocusBracketOptions options) { setFocusBracketOptions(std::move(options)); }
    void assignOptions(PlateCaptureOptions options);
    // Writes the options (the focus options under the counter rule) without announcing them;
    // true when they changed. An operation that edits several fields announces them once.
    bool storeOptions(ExposureBracketOptions options);
    bool storeOptions(FocusBracketOptions options);
    bool storeOptions(PlateCaptureOptions options);
    // Naming on, then the token taken out when the template has it, else added.
    template <typename Options>
    void toggleNamingToken(Options CaptureModesState::*options, CaptureModeNamingToken token);

    ModePresetStore modePresetStore_;
    platform::Prompter& prompter_;

    // ---- End of options, naming toggles and mode presets ----

private:
    using Token = std::uint64_t;

    Token beginCaptureModeRun(CaptureMode mode, const std::string& label);
    void handleCaptureModeProgress(Token token, const CaptureWorkflowProgress& record,
                                   const std::optional<std::string>& documentID, bool exposure);
    void finishCaptureModeRun(Token token, const CaptureWorkflowOutcome& outcome);
    void scheduleCaptureModeWatchdog(Token token, const std::string& label);
    // The options a mode starts with become the settings record's last options.
    void rememberOptionsAtStart();
    // Takes the camera away from the live refresh.
    void holdCamera();

    const WorkspaceContext& context_;
    SettingsController& settings_;
    CaptureModesSteps steps_;
    CaptureModesState state_;

    CaptureWorkflowDiagnostics diagnostics_;
    CaptureOneWorkflowCamera workflowCamera_;
    CaptureWorkflowService workflowService_;
    std::optional<Token> activeWorkflowToken_;
    // The mode of the run that token belongs to.
    CaptureMode activeWorkflowMode_ = CaptureMode::focusBracket;
    Token nextToken_ = 0;
    double workflowLastActivityAt_ = 0;
    bool workflowCancellationRequested_ = false;

    // ---- The plate protocol

    // What the engagement and a poll's annotation hand back to the main loop.
    struct PlateProtocolStartOutcome {
        bool isActive = false;
        std::optional<std::string> lastCapturedPath;
        std::string statusMessage;
        std::optional<std::string> imageID;
    };
    struct PlateProtocolPollOutcome {
        std::optional<std::string> lastCapturedPath;
        std::optional<std::string> statusMessage;
        std::optional<std::string> imageID;
    };
    // Background work: blocks on Capture One and reads nothing of the controller.
    static PlateProtocolStartOutcome engagePlateProtocol(
        CaptureOneService& captureOne, const std::string& documentID,
        const std::optional<std::string>& cameraIdentifier);
    static PlateProtocolPollOutcome annotatePlateCapture(
        CaptureOneService& captureOne, const std::optional<std::string>& documentID,
        const std::optional<std::string>& lastCapturedPath,
        const std::optional<std::string>& lastCapturedImageID, const PlateCaptureOptions& options);
    void applyPlateProtocolEngagement(Token token, const std::string& documentID,
                                      const PlateProtocolStartOutcome& outcome);
    void applyPlateProtocolPoll(std::optional<Token> token,
                                const PlateProtocolPollOutcome& outcome);
    void setPlateProtocolActive(bool active);

    CaptureOneService& captureOneService_;
    // The current engagement; answers carrying another are dropped.
    std::optional<Token> plateProtocolEngagementToken_;
    std::optional<std::string> plateProtocolDocumentID_;
    // The capture seen last.
    std::optional<std::string> plateProtocolLastCapturedPath_;
    std::optional<std::string> plateProtocolLastCapturedImageID_;
    // Uptime of the last poll; none is the distant past.
    std::optional<double> plateProtocolLastPollAt_;
    bool isProcessingPlateProtocol_ = false;

    // Declared last: the thread of the controller's own stops before what a run uses.
    std::unique_ptr<platform::Executor> ownRunner_;
    platform::Executor& runner_;
};

}  // namespace lumora
