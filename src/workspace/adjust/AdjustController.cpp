/*
 * Runs the Adjust operations of one strip against the files that hold each Set's saved
 * adjustments. A save or apply first passes the refusals, takes the process-wide claim, runs on a
 * background worker and comes back through finishWork, which stores a saved entry, gives up the
 * claim and reports. Style saves leave this path early and go through the style workflow instead.
 * Edits reread the Set's file, change a copy, write it and only then show it, so the shown state
 * does not run ahead of the disk. Set and session are checked again after the work, because both
 * can change meanwhile.
 */
#include "workspace/adjust/AdjustController.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <variant>

#include "captureone/CaptureOneService.h"
#include "captureone/runner/BridgeContext.h"
#include "platform/Log.h"
#include "storage/OrvoStorage.h"
#include "storage/OrvoStorageValues.h"
#include "text/Text.h"
#include "workspace/WorkspaceContext.h"

namespace lumora {

namespace {

constexpr std::string_view waitMessage = "Wait for the current adjustment to finish.";
constexpr std::string_view captureModeMessage = "Stop the capture mode before adjusting.";
constexpr std::string_view setChangedMessage = "The original set or session changed.";
constexpr std::string_view unavailablePresetMessage = "That saved preset is no longer available.";

// "Saved 1 guide", "Saved 3 recipes".
std::string savedCountMessage(std::size_t count, std::string_view noun) {
    return "Saved " + std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

// The name the user typed, or the tool's own when nothing is left of it.
std::string entryName(const std::string& typed, const std::string& fallback) {
    // A name of blanks only counts as nothing typed: "  " for a guide save gives "Guides".
    auto trimmed = text::trimmedWhiteSpace(typed);
    return trimmed.empty() ? fallback : trimmed;
}

}  // namespace

AdjustController::AdjustController(const WorkspaceContext& context, OrvoStorage& storage,
                                   CaptureOneService& captureOneService, AdjustSteps steps)
    : context_(context),
      storage_(storage),
      captureOneService_(captureOneService),
      steps_(std::move(steps)),
      assetStore_(storage.rootURL(), captureOneService.context().captureOnePaths()) {}

AdjustController::~AdjustController() = default;

void AdjustController::reloadCaptureOneAdjustState() {
    context_.publish(state_, &AdjustState::captureOneAdjustState,
                     storage_.loadCaptureOneAdjustState(steps_.selectedSetSlot()));
}

void AdjustController::clearStoredStates() {
    // Emptied before the write below, which stores this shown state as the first Set's file. That
    // write's result is dropped because writeSetState logs a failure itself.
    context_.publish(state_, &AdjustState::captureOneAdjustState, CaptureOneAdjustState::empty());
    storage_.clearCaptureOneAdjustStates();
    (void)writeSetState(1, state_.captureOneAdjustState);
}

// ---- Starting an adjustment

void AdjustController::runAdjustment(bool apply, CaptureOneAdjustTool tool, const std::string& name,
                                     std::optional<int> setSlot,
                                     std::function<void(bool)> completion) {
    const int targetSet = setSlot.value_or(steps_.selectedSetSlot());

    // This refusal does not go through endAdjustment: the running adjustment may be this strip's
    // own, and ending it here would clear activeAdjustment and give up a claim still in use.
    if (isProcessBusy()) {
        context_.showStatus(std::string(waitMessage));
        // A strip that is itself busy keeps showing its running operation.
        if (!state_.activeAdjustment) {
            context_.publish(state_, &AdjustState::adjustmentFeedback,
                             AdjustmentFeedback{tool, targetSet, std::string(waitMessage), true});
        }
        complete(completion, false);
        return;
    }
    if (steps_.isCaptureModeRunning()) {
        // No adjustment is running once the busy check has passed, so endAdjustment can report a
        // refusal that never began without cutting another one short.
        endAdjustment(tool, targetSet, std::string(captureModeMessage), true);
        complete(completion, false);
        return;
    }
    // Resolved before the claim is taken. The ID found here travels with the operation, and the
    // result is stored only if the Set still has that session at the end.
    const auto session = sessionForSet(targetSet);
    if (!session) {
        endAdjustment(tool, targetSet, steps_.sessionUnavailableMessage(), true);
        complete(completion, false);
        return;
    }

    // From here on the claim is held, so each path below has to reach endAdjustment; otherwise
    // later adjustments are refused while this strip lives.
    beginAdjustment(tool, targetSet, apply ? "Applying\u2026" : "Saving\u2026");
    // Chosen before the work starts, so that what the worker does under entryIdentifier and the
    // entry added afterwards carry the same ID.
    const auto newID = Uuid::random();

    if (tool == CaptureOneAdjustTool::styles && !apply) {
        // True only means that the save has started. The claim stays held until the style workflow
        // reports.
        complete(completion, startStyleSave(targetSet, *session, newID));
        return;
    }

    // Everything the worker needs is gathered here, including a copy of the Set's state. An apply
    // therefore uses the selection as it was at the start, whatever is selected later.
    AdjustmentWork work{
        .sessionID = session->sessionID,
        .apply = apply,
        .tool = tool,
        .guideService = guideService(),
        // The asset store's rule for the folder name, not the reference libraries'.
        .assetFolderName = sessionFolderName(std::optional<std::string>(session->sessionName)),
        .entryIdentifier = newID.string(),
        .overlayService = overlayService(),
        .styleBridge = styleBridge(),
        .state = stateOfSet(targetSet),
    };
    // The first function runs on the work alone and does not capture the controller; the second
    // one touches its members and files.
    context_.runInBackground(
        [work = std::move(work)] { return performAdjustmentWork(work); },
        [this, tool, targetSet, sessionID = session->sessionID, name, newID,
         completion = std::move(completion)](const AdjustmentOutcome& outcome) {
            finishWork(tool, targetSet, sessionID, name, newID, outcome, completion);
        });
}

void AdjustController::finishWork(CaptureOneAdjustTool tool, int setSlot,
                                  const std::string& sessionID, const std::string& name,
                                  const Uuid& newID, const AdjustmentOutcome& outcome,
                                  const std::function<void(bool)>& completion) {
    std::string message;
    bool failed = false;
    // Adds the saved record to the Set; the message of a stored entry, or why it was dropped.
    const auto store = [&](const std::function<void(CaptureOneAdjustState&)>& add,
                           std::string storedMessage) {
        // Adding can fail although Capture One did its part: if the Set or session changed during
        // the work, the entry is not written and the operation counts as failed.
        const auto updated = updateSetAdjustState(setSlot, sessionID, add);
        if (updated) {
            message = std::move(storedMessage);
        } else {
            failed = true;
            message = updated.error() == SetUpdateFailure::writeFailed
                          ? std::string(adjustStateWriteFailedMessage)
                          : std::string(setChangedMessage);
        }
    };
    // Saved references are stored as entries in their own bank, under the ID chosen at the start.
    std::visit(
        [&](const auto& value) {
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, SavedGuidesReference>) {
                store(
                    [&](CaptureOneAdjustState& state) {
                        state.guides.add(value, entryName(name, "Guides"), newID);
                    },
                    savedCountMessage(value.guides.size(), "guide"));
            } else if constexpr (std::is_same_v<Value, SavedOverlayReference>) {
                store(
                    [&](CaptureOneAdjustState& state) {
                        state.overlays.add(value, entryName(name, "Overlay"), newID);
                    },
                    "Saved overlay");
            } else if constexpr (std::is_same_v<Value, SavedExportRecipesReference>) {
                store(
                    [&](CaptureOneAdjustState& state) {
                        state.exports.add(value, entryName(name, value.summary()), newID);
                    },
                    savedCountMessage(value.recipeNames.size(), "recipe"));
            } else if constexpr (std::is_same_v<Value, AdjustmentOutcome::Failed>) {
                message = value.message;
                failed = true;
            } else {
                // Each alternative not named above lands here and is reported as applied, with
                // nothing stored. A new kind of saved outcome needs its own branch.
                message = "Applied " + text::lowercased(captureOneAdjustToolTitle(tool));
            }
        },
        outcome.value);
    // Ended before the completion is posted, so a completion that starts the next adjustment is
    // not refused because of this one.
    endAdjustment(tool, setSlot, message, failed);
    complete(completion, !failed);
}

void AdjustController::complete(const std::function<void(bool)>& completion, bool succeeded) const {
    // Callers may leave the completion out, and calling an empty std::function would throw.
    // Posting lets runAdjustment return before its caller hears the result, even for an immediate
    // refusal.
    if (completion) {
        context_.post([completion, succeeded] { completion(succeeded); });
    }
}

// ---- Shared steps

bool AdjustController::isProcessBusy() const {
    // An owner holds its claim exactly while its own adjustment runs, so a live owner is a
    // running adjustment.
    const auto& process = context_.processState();
    // This strip's own claim counts too, so a second click while its adjustment runs is refused
    // like one from another strip.
    return process.activeAdjustmentApplyOwner() != nullptr ||
           process.activeSetRecallOwner() != nullptr;
}

std::optional<CaptureOneSessionDescriptor> AdjustController::sessionForSet(int setSlot) const {
    // The fallback makes a Set that no list holds resolve to this strip's session. Callers that
    // must not accept such a Set check workspaceListingSet themselves.
    const int workspace = steps_.workspaceListingSet(setSlot).value_or(steps_.workspaceNumber());
    return steps_.sessionDescriptor(workspace);
}

CaptureOneAdjustState AdjustController::stateOfSet(int setSlot) {
    // Also for the selected Set: the other strip or a phone may have changed the file since it
    // was shown here, and an edit made on the shown copy would write their change away.
    auto stored = storage_.loadCaptureOneAdjustState(setSlot);
    // A file that is gone or cannot be read holds nothing to start from; the shown copy is then
    // the last one there is (the store keeps an unreadable file aside when it writes over it).
    if (setSlot == steps_.selectedSetSlot() && stored == CaptureOneAdjustState::empty() &&
        !storage_.readStoredValue<CaptureOneAdjustState>(
            storage_.captureOneAdjustSetURL(std::max(setSlot, 1)))) {
        return state_.captureOneAdjustState;
    }
    // A readable file that holds an empty state also ends here, so another writer's removal of the
    // last entry is not undone by the shown copy.
    return stored;
}

void AdjustController::showStoredState(int setSlot, CaptureOneAdjustState state) {
    // The selection is read at this moment, not when the operation started: a result for Set 2
    // that arrives while Set 3 is shown is only in Set 2's file.
    if (setSlot == steps_.selectedSetSlot()) {
        context_.publish(state_, &AdjustState::captureOneAdjustState, std::move(state));
    }
}

std::expected<void, std::string> AdjustController::writeSetState(
    int setSlot, const CaptureOneAdjustState& state) {
    // Slots below 1 share the first Set's file: 0 becomes 1, while 4 stays 4. stateOfSet uses the
    // same rule when it checks the file.
    auto written = storage_.writeCaptureOneAdjustState(
        state, storage_.captureOneAdjustSetURL(std::max(setSlot, 1)));
    if (!written) {
        log::line("Lumora could not store the adjustments of set " + std::to_string(setSlot) +
                  ": " + written.error());
    }
    return written;
}

void AdjustController::publishFeedback(CaptureOneAdjustTool tool, int setSlot,
                                       const std::string& message, bool failed) {
    context_.showStatus(message);
    context_.publish(state_, &AdjustState::adjustmentFeedback,
                     AdjustmentFeedback{tool, setSlot, message, failed});
}

void AdjustController::beginAdjustment(CaptureOneAdjustTool tool, int setSlot,
                                       const std::string& text) {
    // The claim comes before the visible state; endAdjustment undoes the two in the opposite
    // order.
    context_.busyOwners().begin(WorkspaceBusyOwners::Activity::adjustmentApply);
    context_.publish(state_, &AdjustState::activeAdjustment, tool);
    publishFeedback(tool, setSlot, text, false);
}

void AdjustController::endAdjustment(CaptureOneAdjustTool tool, int setSlot,
                                     const std::string& message, bool failed) {
    context_.publish(state_, &AdjustState::activeAdjustment, std::nullopt);
    // Given back before the result is shown, so isProcessBusy no longer counts this adjustment
    // once the message is out.
    context_.busyOwners().end(WorkspaceBusyOwners::Activity::adjustmentApply);
    publishFeedback(tool, setSlot, message, failed);
}

std::expected<void, AdjustController::SetUpdateFailure> AdjustController::updateSetAdjustState(
    int setSlot, const std::string& sessionID,
    const std::function<void(CaptureOneAdjustState&)>& change) {
    // Needed besides the session check: sessionForSet would fall back to this strip's workspace
    // and could accept a Set that has left every list.
    if (!steps_.workspaceListingSet(setSlot)) {
        return std::unexpected(SetUpdateFailure::setOrSessionChanged);
    }
    const auto session = sessionForSet(setSlot);
    if (!session || session->sessionID != sessionID) {
        return std::unexpected(SetUpdateFailure::setOrSessionChanged);
    }
    // Read again now instead of using the copy the work started with, so entries that others
    // stored meanwhile are kept.
    const auto stored = stateOfSet(setSlot);
    auto state = stored;
    change(state);
    if (!writeSetState(setSlot, state)) {
        // The change is discarded, and a selected Set shows what was read from storage just
        // before.
        showStoredState(setSlot, stored);
        return std::unexpected(SetUpdateFailure::writeFailed);
    }
    showStoredState(setSlot, std::move(state));
    return {};
}

// ---- Selecting, clearing and removing

bool AdjustController::selectAdjustmentPreset(CaptureOneAdjustTool tool,
                                              const std::optional<Uuid>& id, bool remove,
                                              std::optional<int> setSlot) {
    const int targetSet = setSlot.value_or(steps_.selectedSetSlot());
    // A Set recall does not hold this up: it only reads the banks it started with.
    if (context_.processState().activeAdjustmentApplyOwner() != nullptr) {
        publishFeedback(tool, targetSet, std::string(waitMessage), true);
        return false;
    }
    // With no list holding the Set, nothing is read, written or reported.
    if (!steps_.workspaceListingSet(targetSet)) {
        return false;
    }
    const auto stored = stateOfSet(targetSet);
    auto state = stored;
    // The generic lambda lets one call serve the bank of whichever tool is given. A false result
    // is treated below as an entry that is no longer there.
    const bool changed = state.withBank(
        tool, [&](auto& bank) { return remove ? bank.remove(id) : bank.select(id); });
    if (!changed) {
        // The entry may have gone through another writer: the strip shows the file as it is.
        showStoredState(targetSet, stored);
        publishFeedback(tool, targetSet, std::string(unavailablePresetMessage), true);
        return false;
    }
    // Clearing a selection that is already clear leaves the file as it is.
    if (state != stored && !writeSetState(targetSet, state)) {
        showStoredState(targetSet, stored);
        publishFeedback(tool, targetSet, std::string(adjustStateWriteFailedMessage), true);
        return false;
    }
    showStoredState(targetSet, std::move(state));
    // The name belongs to the selected Set's styles, so edits to other Sets or tools leave it
    // alone.
    if (targetSet == steps_.selectedSetSlot() && tool == CaptureOneAdjustTool::styles) {
        context_.publish(state_, &AdjustState::selectedAvailableStyleName, std::string());
    }
    // Removal is tested first, since it comes with an ID as well. Without it, no ID means a
    // cleared selection and an ID means a new one.
    const std::string message = remove ? "Removed saved preset."
                                : !id  ? "Cleared selection."
                                       : "Preset selected. Click Apply to restore it.";
    publishFeedback(tool, targetSet, message, false);
    return true;
}

void AdjustController::clearAdjustmentPresetSelection(CaptureOneAdjustTool tool,
                                                      std::optional<int> setSlot) {
    selectAdjustmentPreset(tool, std::nullopt, false, setSlot);
}

void AdjustController::clearAdjustmentSelections() {
    // Returns without a message, leaving the progress text of this strip's running adjustment in
    // the status line.
    if (state_.activeAdjustment) {
        return;
    }
    const int setSlot = steps_.selectedSetSlot();
    const auto stored = stateOfSet(setSlot);
    if (!stored.styles.selectedEntry() && !stored.guides.selectedEntry() &&
        !stored.overlays.selectedEntry() && !stored.exports.selectedEntry()) {
        // Nothing is written, but the state just read is still shown, as another writer may have
        // cleared the selections.
        showStoredState(setSlot, stored);
        context_.showStatus("No saved adjustments to clear");
        return;
    }
    // The four resets go into one copy and one write, so a failed write leaves all four selections
    // shown as stored, not some of them cleared.
    auto cleared = stored;
    cleared.styles.selectedID.reset();
    cleared.guides.selectedID.reset();
    cleared.overlays.selectedID.reset();
    cleared.exports.selectedID.reset();
    if (!writeSetState(setSlot, cleared)) {
        showStoredState(setSlot, stored);
        context_.showStatus(std::string(adjustStateWriteFailedMessage));
        return;
    }
    showStoredState(setSlot, std::move(cleared));
    context_.publish(state_, &AdjustState::selectedAvailableStyleName, std::string());
    context_.showStatus("Cleared selected adjustments");
}

}  // namespace lumora
