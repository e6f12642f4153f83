/*
 * Builds a named preset from the live state of one workspace and stores it, either from a prompt
 * on the computer or from a helper request. Both save routes first put live capture options and
 * camera values into the settings and lock records, then meet in saveWorkspacePreset, which
 * flushes state to disk before a profile is assembled. That order matters because the profile
 * mixes in-memory state with values read back from storage. The same controller also empties the
 * camera and session assignments and returns the Set layout to its starting form. Helper requests
 * pass a chain of refusals before anything is changed, and each reply carries the current preset
 * names.
 */
#include "workspace/presets/WorkspacePresetsController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "captureone/documents/CaptureOneDocuments.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/TrimmedText.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "storage/OrvoStorage.h"
#include "text/Text.h"
#include "workspace/StorageFailureText.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/adjust/AdjustController.h"
#include "workspace/camera/CameraController.h"
#include "workspace/capturemodes/CaptureModesController.h"
#include "workspace/detail/DockViewModelInternals.h"
#include "workspace/folders/SessionFoldersController.h"
#include "workspace/lighttable/LightTableController.h"
#include "workspace/lock/LockController.h"
#include "workspace/sessions/SessionBindingController.h"
#include "workspace/sets/SetTextsController.h"
#include "workspace/sets/SetsController.h"
#include "workspace/settings/SettingsController.h"

// Whole-workspace presets: what one is built from, the Save prompt with its suggested name and
// overwrite question, saving, the reset of Quit Without Saving, and the mobile helper's save
// and load commands.

namespace lumora {

namespace {

constexpr std::string_view sessionFileExtension = ".cosessiondb";
constexpr int maxHelperPresetNameLength = 80;

// Ignores case, so "Wedding.CoSessionDB" matches too. Callers rely on a true result to cut the
// extension's 12 bytes off the end: 19 bytes become 7, leaving "Wedding".
bool endsWithSessionExtension(std::string_view name) {
    return text::lowercased(name).ends_with(sessionFileExtension);
}

// Copies only entries whose key is listed in slots. A listed slot without an entry gains none: a
// map with keys 1 and 3, restricted to slots 1 and 2, yields just key 1.
template <typename Value>
SlotMap<Value> restrictedTo(const SlotMap<Value>& map, const std::vector<int>& slots) {
    SlotMap<Value> kept;
    for (const auto& [slot, value] : map) {
        if (detail::contains(slots, slot)) {
            kept.emplace(slot, value);
        }
    }
    return kept;
}

// Length is counted in graphemes, so a letter with a combining accent uses one of the 80 places,
// not two. Both slash forms, "." and ".." are refused because they have a meaning in paths.
// Nothing is trimmed here, so the caller passes a name already trimmed.
bool isAcceptableHelperPresetName(const std::string& name) {
    return !name.empty() && text::graphemeCount(name) <= maxHelperPresetNameLength &&
           !text::containsControlCharacter(name) && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name != "." && name != "..";
}

}  // namespace

WorkspacePresetsController::WorkspacePresetsController(
    const WorkspaceContext& context, OrvoStorage& storage, CaptureOneDocuments& documents,
    platform::Prompter& prompter, const DockViewModelRole& role, WorkspacePresetSources features,
    WorkspacePresetsHooks hooks)
    : context_(context),
      storage_(storage),
      documents_(documents),
      prompter_(prompter),
      role_(role),
      settings_(features.settings),
      sets_(features.sets),
      setTexts_(features.setTexts),
      sessions_(features.sessions),
      camera_(features.camera),
      lock_(features.lock),
      lightTable_(features.lightTable),
      folders_(features.folders),
      captureModes_(features.captureModes),
      adjust_(features.adjust),
      hooks_(std::move(hooks)) {}

// Returns true only for button index 0, "Overwrite"; the order of the buttons and the comparison
// at the end must change together. Any other answer counts as a refusal.
bool confirmOverwrite(platform::Prompter& prompter, const std::string& name,
                      const std::string& kind, const std::string& detail) {
    platform::Alert alert{
        .style = platform::Alert::Style::warning,
        .message = "Overwrite existing " + kind + "?",
        .informativeText = "\"" + name + "\" already exists. Overwrite its saved settings?",
        .buttons = {"Overwrite", "Cancel"},
    };
    // A blank detail leaves the alert without an accessory instead of showing an empty label.
    if (!text::trimmedWhiteSpace(detail).empty()) {
        alert.accessory = platform::AlertAccessory{
            .kind = platform::AlertAccessory::Kind::label,
            .text = detail,
            .width = 360,
            .height = 18,
        };
    }
    return prompter.runModal(alert).buttonIndex == 0;
}

// Returns true only when the preset was stored; cancelling, a blank name, a declined overwrite and
// a failed write all give false. Capture options and live values are stored before the first
// question, so they are in place when saveWorkspacePreset runs.
bool WorkspacePresetsController::promptSaveCurrentPreset() {
    captureModes_.storeCaptureModeOptionsInSettings();
    // The live values are kept even when the user then cancels: they are the Set's settings
    // either way.
    if (settings_.state().orvoSettings.sessionWorkflowMode == SessionWorkflowMode::multi) {
        // Multi mode stores live values for all sessions. Otherwise only the current camera is
        // handled, and only when its storable settings include exposure values, so a camera that
        // has reported none doesn't replace what is saved.
        lock_.saveLiveSettingsForAllSessions();
    } else if (camera_.currentCameraID() &&
               LockController::storableCameraSettings(camera_.state().liveSettings)
                   .hasExposureValues()) {
        lock_.saveLiveCameraSettings();
    }

    const auto answer = prompter_.runModal(platform::Alert{
        .message = "Save Lumora Preset",
        .informativeText = "Enter a preset name.",
        .buttons = {"Save", "Cancel"},
        .accessory =
            platform::AlertAccessory{
                .kind = platform::AlertAccessory::Kind::textField,
                .text = suggestedPresetName(),
                .placeholder = "Preset name",
                .width = 280,
                .height = 24,
            },
    });
    if (answer.buttonIndex != 0) {
        return false;
    }
    const auto name = text::trimmedWhiteSpace(answer.text);
    if (name.empty()) {
        context_.showStatus(std::string("Preset name required"));
        return false;
    }
    const auto mode = settings_.state().orvoSettings.sessionWorkflowMode;
    // Existence is checked under the current session mode, the same mode whose folder the
    // overwrite question shows.
    if (storage_.savedProfileExists(name, mode) &&
        !confirmOverwrite(prompter_, name, "saved preset",
                          storage_.savedProfilesFolderURL(mode).string())) {
        context_.showStatus(std::string("Preset save cancelled"));
        return false;
    }
    return saveWorkspacePreset(name);
}

// Tries the current session's name, then the open document's name, then a fixed text, so the
// prompt never starts out empty.
std::string WorkspacePresetsController::suggestedPresetName() const {
    if (const auto session = sessions_.currentSessionDescriptor()) {
        if (auto name = trimmedNonEmpty(sessionDisplayName(session->sessionName))) {
            if (endsWithSessionExtension(*name)) {
                name->resize(name->size() - sessionFileExtension.size());
            }
            // Trimmed a second time because cutting the extension can leave nothing: a session
            // named just ".cosessiondb" becomes empty here and the search moves on to the document
            // name.
            if (auto cleaned = trimmedNonEmpty(*name)) {
                return *cleaned;
            }
        }
    }
    if (auto document = trimmedNonEmpty(documents_.currentDocumentName().value_or(""))) {
        if (endsWithSessionExtension(*document)) {
            document->resize(document->size() - sessionFileExtension.size());
            // Assigning the trimmed result back can empty the optional, which is why it is tested
            // again before use.
            document = trimmedNonEmpty(*document);
        }
        if (document) {
            return *document;
        }
    }
    return "Lumora Preset";
}

// Writes the in-memory records out to their files. The light table and the adjust state are not
// covered; saveWorkspacePreset deals with those itself.
void WorkspacePresetsController::writeSetRecordFiles() {
    setTexts_.writeFiles();
    storage_.saveCameraAssignments(camera_.state().assignments);
    sessions_.writeSessionAssignments();
    lock_.writeSavedSettings();
    folders_.writeFolderConfig();
}

bool WorkspacePresetsController::saveWorkspacePreset(const std::string& name) {
    // Created ahead of the first write, because its failure() decides below whether the preset may
    // be stored at all.
    const StorageWriteWatch writes(storage_);
    settings_.persistSettings(true, false, workspaceNumber());
    // The preset's copy of the storage root is taken from the files, so they must hold what
    // the strip shows now: a preset of files the disk refused to update would hold older Sets.
    writeSetRecordFiles();
    lightTable_.saveLightTable();
    // The adjust file holds every change already, the other strip's and the phone's too.
    adjust_.reloadCaptureOneAdjustState();

    // The && stops at a failed write, so no profile is built or stored from files that are out of
    // date. If showFailedSave has nothing to show, the general message below is used instead.
    const bool saved = !writes.failure() && storage_.saveProfile(makeSavedProfile(name));
    if (saved) {
        context_.showStatus("Saved preset: " + name);
    } else if (!showFailedSave(context_, writes.failure(), "the preset " + name)) {
        context_.showFailure("Couldn't save the preset. Check available storage and try again.");
    }
    return saved;
}

// Gives every requested slot an entry, which makeSavedProfile depends on when it looks up the
// selected Set with at().
SlotMap<OrvoLightSettingsTable> WorkspacePresetsController::storedLightTablesForProfile(
    const std::vector<int>& slots) {
    SlotMap<OrvoLightSettingsTable> tables;
    for (int slot : slots) {
        tables[slot] = lightTable_.tableForProfile(slot);
    }
    return tables;
}

// Expects the selected Set to be among the strip's slots; otherwise the at() near the end throws.
// Call it after the flush in saveWorkspacePreset, since the adjust states of unselected Sets are
// loaded from storage.
OrvoSavedProfile WorkspacePresetsController::makeSavedProfile(const std::string& name) {
    const auto slots = sets_.setSlots();
    const int workspace = workspaceNumber();
    const int selected = sets_.selectedSetSlot();

    OrvoSavedProfile profile;
    profile.name = name;
    profile.savedAt = context_.clock().now();
    profile.sourceSetSlots = slots;
    profile.sourceWorkspaceSlot = workspace;

    profile.lightSettingsTablesBySet = storedLightTablesForProfile(slots);
    for (int slot : slots) {
        profile.captureOneAdjustStatesBySet[slot] = slot == selected
                                                        ? adjust_.state().captureOneAdjustState
                                                        : storage_.loadCaptureOneAdjustState(slot);
    }

    // The preset describes this workspace alone, as a strip of its own.
    auto settings = settings_.state().orvoSettings;
    // These edits touch a copy, so the running workspace keeps its layout. For workspace 2 with
    // Sets 2 and 5 and Set 5 selected, the copy maps 2 to {2, 5}, selects 5 for workspace 2, and
    // shows two Sets and one camera.
    settings.selectedSetSlot = selected;
    settings.sessionSetSlots = {{workspace, slots}};
    // Searched in the live settings, as the copy's map is replaced by the next statement. A
    // workspace without display numbers still gets its key, with an empty map.
    const auto numbers = settings_.state().orvoSettings.setDisplayNumbersBySession.find(workspace);
    settings.setDisplayNumbersBySession = {
        {workspace, numbers != settings_.state().orvoSettings.setDisplayNumbersBySession.end()
                        ? numbers->second
                        : SlotMap<int>{}}};
    settings.selectedSetSlotBySession = {{workspace, selected}};
    settings.selectedCameraSlot = workspace;
    settings.visibleSetSlotCount = static_cast<int>(slots.size());
    settings.visibleCameraSlotCount = 1;
    settings.multiWindowEnabled = false;
    // Locks on Sets outside this strip are dropped, so the preset doesn't refer to slots it has no
    // data for.
    std::erase_if(settings.lockedSetSlots,
                  [&](int slot) { return !detail::contains(slots, slot); });
    profile.orvoSettings = settings;

    const auto& texts = setTexts_.state();
    profile.setNames = restrictedTo(texts.setNames, slots);
    profile.setNotes = restrictedTo(texts.setNotes, slots);
    profile.setNotesMeasurements = restrictedTo(texts.setNotesMeasurements, slots);
    if (auto camera = camera_.state().assignments.find(workspace);
        camera != camera_.state().assignments.end()) {
        profile.assignments = {{workspace, camera->second}};
    }
    if (auto session = sessions_.state().sessionAssignments.find(workspace);
        session != sessions_.state().sessionAssignments.end()) {
        profile.sessionAssignments = {{workspace, session->second}};
    }
    // A lock preset must pass both tests: its Set is in this strip and it belongs to the current
    // session.
    for (const auto& [key, preset] : lock_.presets()) {
        if (detail::contains(slots, preset.setSlot) && lock_.isPresetInCurrentSession(preset)) {
            profile.presets.emplace(key, preset);
        }
    }
    profile.folderConfig = folders_.state().folderConfig;
    // The selected Set's table and adjust state are stored twice, here as single values and above
    // under its slot.
    profile.lightSettingsTable = profile.lightSettingsTablesBySet.at(selected);
    profile.captureOneAdjustState = adjust_.state().captureOneAdjustState;
    return profile;
}

// Each assignment list is emptied in memory before it is written, because the write takes its
// content from that state.
void WorkspacePresetsController::resetWorkspaceForQuitWithoutSaving() {
    camera_.replaceAssignments({});
    storage_.saveCameraAssignments(camera_.state().assignments);

    sessions_.replaceSessionAssignments({});
    sessions_.writeSessionAssignments();

    // Each workspace keeps the Set it started with; the other Sets' files stay on disk and a
    // storage slot is cleared when it is handed out again.
    settings_.modifySettings([](OrvoSettings& settings) {
        settings.sessionSetSlots = {{1, {1}}, {2, {2}}};
        settings.setDisplayNumbersBySession = {{1, {{1, 1}}}, {2, {{2, 1}}}};
        settings.selectedSetSlotBySession = {{1, 1}, {2, 2}};
        // Slots 1 and 2 are taken by the two workspaces, so 3 is the next free one. Both Sets
        // display as number 1, since numbering is kept per workspace.
        settings.nextSetStorageSlot = 3;
        settings.selectedSetSlot = 1;
        settings.visibleSetSlotCount = 1;
        settings.selectedCameraSlot = 1;
        settings.visibleCameraSlotCount = 1;
    });
    settings_.persistSettings(true, true);

    camera_.forgetSeenCameras();
    camera_.clearLiveValues();
    lock_.refreshSavedPreset();
}

// Every check that can refuse runs before the Set selection or any stored value changes. The
// applySnapshot callback is used only for saving and may be empty.
HelperProfileResponse WorkspacePresetsController::handleHelperProfileCommand(
    const HelperProfileRequest& request, const std::function<void()>& applySnapshot) {
    using Command = HelperProfileRequest::Command;
    const auto mode = settings_.state().orvoSettings.sessionWorkflowMode;
    const std::string modeText = mode == SessionWorkflowMode::multi ? "multi" : "single";
    // The names are loaded when the reply is built, so a reply sent after a save reads the list as
    // it is by then.
    auto respond = [&](bool success, std::string message, bool needsReplacement = false) {
        return HelperProfileResponse{
            .requestID = request.requestID,
            .success = success,
            .message = std::move(message),
            .includesSnapshot = success,
            .savedProfileNames =
                storage_.loadSavedProfiles(settings_.state().orvoSettings.sessionWorkflowMode),
            .profileWorkflowMode = modeText,
            .profileNeedsReplacementConfirmation = needsReplacement,
        };
    };

    if (request.profileWorkflowMode != modeText) {
        return respond(false,
                       "The computer's session mode changed. Refresh presets and try again.");
    }
    if (context_.busyOwners().isBusy(WorkspaceBusyOwners::Activity::workflow)) {
        return respond(false, "Finish the capture mode before saving or loading a preset.");
    }
    // Only loading is blocked by a lock; saving goes ahead while one is on.
    if (request.command == Command::loadProfile && lock_.isAnyLockEnabled()) {
        return respond(false, "Turn off camera Lock before loading a preset.");
    }
    // A missing name turns into an empty one, which the next check refuses.
    const auto name = text::trimmedWhiteSpace(request.profileName.value_or(""));
    if (!isAcceptableHelperPresetName(name)) {
        return respond(false, "Enter a preset name of 1-80 characters without slashes.");
    }
    if (request.command == Command::saveProfile) {
        // The extra true marks this refusal as one the helper can answer by sending the request
        // again with replaceExistingProfile set.
        if (storage_.savedProfileExists(name, mode) && request.replaceExistingProfile != true) {
            return respond(false, "A preset with this name already exists. Replace it?", true);
        }
    } else {
        const auto names = storage_.loadSavedProfiles(mode);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            return respond(false, "That preset is no longer available. Refresh the list.");
        }
    }

    // Switching comes before the snapshot and the save, because makeSavedProfile records the
    // selected Set. A slot that isn't in the strip is ignored and the command continues with the
    // current selection.
    if (request.setSlot && detail::contains(sets_.setSlots(), *request.setSlot) &&
        *request.setSlot != sets_.selectedSetSlot()) {
        sets_.selectSet(*request.setSlot);
    }

    bool succeeded = false;
    if (request.command == Command::saveProfile) {
        if (applySnapshot) {
            applySnapshot();
        }
        captureModes_.storeCaptureModeOptionsInSettings();
        if (const auto cameraID = camera_.currentCameraID();
            cameraID && LockController::storableCameraSettings(camera_.state().liveSettings)
                            .hasExposureValues()) {
            lock_.storeSavedPreset(camera_.state().liveSettings, *cameraID, std::nullopt, false);
        }
        // The app asked its user before sending a replacement: no question on the computer.
        succeeded = saveWorkspacePreset(name);
    } else {
        succeeded = loadWorkspacePreset(name);
    }
    // The reply's text is the context's status message, such as "Saved preset: Beach" after
    // saveWorkspacePreset succeeds.
    return respond(succeeded, context_.statusMessage());
}

}  // namespace lumora
