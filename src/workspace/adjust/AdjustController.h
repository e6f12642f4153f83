#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "adjust/AdjustmentAssetStore.h"
#include "adjust/AdjustmentWorker.h"
#include "adjust/CaptureOneGuideService.h"
#include "adjust/CaptureOneOverlayService.h"
#include "adjust/CaptureOneStyleBridge.h"
#include "adjust/ManagedCaptureOneStyleContext.h"
#include "adjust/StyleWorkflowController.h"
#include "model/CaptureOneAdjustState.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/Uuid.h"

namespace lumora {

class CaptureOneService;
class OrvoStorage;
class WorkspaceContext;

// The last progress or result message of an Adjust operation of this strip.
struct AdjustmentFeedback {
    CaptureOneAdjustTool tool;
    // The Set the operation was for.
    int setSlot;
    std::string message;
    bool failed = false;

    bool operator==(const AdjustmentFeedback&) const = default;
};

struct AdjustState {
    // The selected Set's adjustments; other Sets' live only in their files.
    CaptureOneAdjustState captureOneAdjustState = CaptureOneAdjustState::empty();
    // The tool whose save or apply this strip is running; none when idle.
    std::optional<CaptureOneAdjustTool> activeAdjustment;
    std::optional<AdjustmentFeedback> adjustmentFeedback;
    // A style name the strip keeps; emptied whenever the selected Set's style selection changes.
    std::string selectedAvailableStyleName;
};

// What the Adjust operations read of the strip.
struct AdjustSteps {
    std::function<int()> selectedSetSlot;
    // This strip's own workspace.
    std::function<int()> workspaceNumber;
    // The workspace whose Set list holds the Set; none when no list does.
    std::function<std::optional<int>(int setSlot)> workspaceListingSet;
    // The session assigned to the workspace when it is open in Capture One.
    std::function<std::optional<CaptureOneSessionDescriptor>(int workspace)> sessionDescriptor;
    std::function<std::string()> sessionUnavailableMessage;
    // A bracket runs or the plate protocol is on in this strip.
    std::function<bool()> isCaptureModeRunning;
    // The Set label style of the settings ("SET", "LOOK", ...) and a Set's name (empty when it
    // has none), for the names of saved style copies.
    std::function<std::string()> slotLabelStyle;
    std::function<std::string(int setSlot)> setName;
};

// The Adjust tools of the strip: the selected Set's four banks of saved Capture One
// adjustments, saving and applying one tool, selecting, clearing and removing entries. One
// adjustment runs at a time in the whole program; Capture One work runs on the executor and its
// result is written into the Set and session the operation started for.
class AdjustController {
public:
    // Why a change could not be written into a Set.
    enum class SetUpdateFailure {
        // The Set left its workspace, or the workspace's session is another one now.
        setOrSessionChanged,
        // The Set's file could not be written.
        writeFailed,
    };

    AdjustController(const WorkspaceContext& context, OrvoStorage& storage,
                     CaptureOneService& captureOneService, AdjustSteps steps);
    ~AdjustController();
    AdjustController(const AdjustController&) = delete;
    AdjustController& operator=(const AdjustController&) = delete;

    const AdjustState& state() const { return state_; }

    // Reads the selected Set's stored adjustments. Every change is stored as it is made, so the
    // file is always the one to show.
    void reloadCaptureOneAdjustState();
    // Every Set's stored adjustments dropped; the first Set starts again from none.
    void clearStoredStates();

    // apply=true applies the selected entry; false saves Capture One's current state as a new
    // entry named `name`. setSlot nullopt = the selected Set. The completion runs on the run
    // loop with true on success (for a style save: when the save was started).
    void runAdjustment(bool apply, CaptureOneAdjustTool tool, const std::string& name,
                       std::optional<int> setSlot, std::function<void(bool)> completion = {});
    // Selects (id) or clears (none) the bank's selection, or removes the entry (remove=true).
    // True when the bank changed as asked and was stored.
    bool selectAdjustmentPreset(CaptureOneAdjustTool tool, const std::optional<Uuid>& id,
                                bool remove, std::optional<int> setSlot);
    void clearAdjustmentPresetSelection(CaptureOneAdjustTool tool, std::optional<int> setSlot);
    // Clears the four selections of the selected Set (entries stay).
    void clearAdjustmentSelections();

    // The services the Set recall and Apply All share with the Adjust tools.
    const AdjustmentAssetStore& assetStore() const { return assetStore_; }
    CaptureOneGuideService guideService() const { return {captureOneService_, assetStore_}; }
    CaptureOneOverlayService overlayService() const { return {captureOneService_, assetStore_}; }
    CaptureOneStyleBridge styleBridge() const { return {captureOneService_}; }

private:
    // --- style save (adjustS) ---
    // Starts the style save for the Set in the session, the entry to add named by `newID`.
    // True when it started: the adjustment then stays this strip's until the save reports.
    // False after it has ended the adjustment with its own message.
    bool startStyleSave(int setSlot, const CaptureOneSessionDescriptor& session, const Uuid& newID);
    // How Lumora's copy of the style saved for the Set is named; the entry will be `newID`.
    ManagedCaptureOneStyleContext managedStyleContext(int setSlot, const Uuid& newID) const;
    // The style save's report, written into the Set and session it started for. The workflow
    // is this controller's own and cancels its save when it goes, so a report never arrives
    // after the controller.
    void finishStyleSave(std::optional<SavedStyleReference> saved, std::string message, bool failed,
                         int setSlot, const std::string& sessionID, const Uuid& newID);
    StyleWorkflowController makeStyleWorkflow();
    // --- end of style save ---

    // Another adjustment, or a Set recall, runs somewhere in the program.
    bool isProcessBusy() const;
    // The session of the workspace that lists the Set (this strip's own when none does), when
    // it is open in Capture One.
    std::optional<CaptureOneSessionDescriptor> sessionForSet(int setSlot) const;
    // The Set's state as its file holds it, the selected Set's too: every change starts there.
    // Only a selected Set whose file holds nothing readable starts from the shown state.
    CaptureOneAdjustState stateOfSet(int setSlot);
    // Publishes the state when the Set is the selected one.
    void showStoredState(int setSlot, CaptureOneAdjustState state);
    // Writes the Set's state to its file; the failure's description when it could not.
    std::expected<void, std::string> writeSetState(int setSlot, const CaptureOneAdjustState& state);

    // Shows the message in the status line and as the feedback of the tool and Set.
    void publishFeedback(CaptureOneAdjustTool tool, int setSlot, const std::string& message,
                         bool failed);
    // Takes the process-wide adjustment owner and shows the start.
    void beginAdjustment(CaptureOneAdjustTool tool, int setSlot, const std::string& text);
    // Releases the owner (only when it is still this strip) and shows the result.
    void endAdjustment(CaptureOneAdjustTool tool, int setSlot, const std::string& message,
                       bool failed);
    // Applies the change to the Set's stored state and stores it, when the Set still belongs to
    // a workspace whose session is the one the operation started with; publishes it when the
    // Set is selected (checked after the write).
    std::expected<void, SetUpdateFailure> updateSetAdjustState(
        int setSlot, const std::string& sessionID,
        const std::function<void(CaptureOneAdjustState&)>& change);
    // The worker's outcome written into the Set it started for.
    void finishWork(CaptureOneAdjustTool tool, int setSlot, const std::string& sessionID,
                    const std::string& name, const Uuid& newID, const AdjustmentOutcome& outcome,
                    const std::function<void(bool)>& completion);
    void complete(const std::function<void(bool)>& completion, bool succeeded) const;

    const WorkspaceContext& context_;
    OrvoStorage& storage_;
    CaptureOneService& captureOneService_;
    AdjustSteps steps_;
    AdjustmentAssetStore assetStore_;
    AdjustState state_;

    // --- style save (adjustS): its members, built after everything above ---
    // Declared last: it goes first, cancelling a save in progress.
    StyleWorkflowController styleWorkflow_ = makeStyleWorkflow();
    // --- end of style save ---
};

// Shown when a Set's adjust file could not be written, so no change is reported as done.
inline constexpr std::string_view adjustStateWriteFailedMessage =
    "Lumora could not store this set's adjustments.";

}  // namespace lumora
