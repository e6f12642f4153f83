#include <algorithm>
#include <map>
#include <set>
#include <string>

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
#include "workspace/presets/WorkspacePresetsController.h"
#include "workspace/sessions/SessionBindingController.h"
#include "workspace/sets/SetTextsController.h"
#include "workspace/sets/SetsController.h"
#include "workspace/settings/SettingsController.h"

// Loading a whole-workspace preset: the preset's Sets replace this workspace's Sets slot by
// slot, with everything that hangs off them; the other workspace keeps its Sets.

namespace lumora {

namespace {

template <typename Value>
std::optional<Value> entryOf(const SlotMap<Value>& map, int key) {
    if (auto found = map.find(key); found != map.end()) {
        return found->second;
    }
    return std::nullopt;
}

// The entry of the preferred key, else the one with the lowest key.
template <typename Value>
std::optional<Value> preferredOrFirst(const SlotMap<Value>& map, int preferred) {
    if (auto entry = entryOf(map, preferred)) {
        return entry;
    }
    if (map.empty()) {
        return std::nullopt;
    }
    return map.begin()->second;
}

template <typename Value>
void replaceSetEntries(SlotMap<Value>& live, const SlotMap<Value>& preset,
                       const std::set<int>& affected, const std::vector<int>& sources,
                       const std::vector<int>& targets) {
    std::erase_if(live, [&](const auto& entry) { return affected.contains(entry.first); });
    for (std::size_t index = 0; index < sources.size(); ++index) {
        if (auto value = entryOf(preset, sources[index])) {
            live[targets[index]] = *value;
        }
    }
}

}  // namespace

void WorkspacePresetsController::promptLoadSavedPreset() {
    const auto mode = settings_.state().orvoSettings.sessionWorkflowMode;
    const auto names = storage_.loadSavedProfiles(mode);
    if (names.empty()) {
        context_.showStatus(std::string("No saved Lumora presets found"));
        return;
    }
    const auto answer = prompter_.runModal(platform::Alert{
        .message = "Load Preset",
        .informativeText = storage_.savedProfilesFolderURL(mode).string(),
        .buttons = {"Load", "Cancel"},
        .accessory =
            platform::AlertAccessory{
                .kind = platform::AlertAccessory::Kind::popUp,
                .items = names,
                .selectedIndex = 0,
                .width = 280,
                .height = 26,
            },
    });
    if (answer.buttonIndex != 0 || !answer.selectedIndex || *answer.selectedIndex < 0 ||
        *answer.selectedIndex >= static_cast<int>(names.size())) {
        return;
    }
    const auto& title = names[static_cast<std::size_t>(*answer.selectedIndex)];
    if (!text::trimmedWhiteSpace(title).empty()) {
        loadWorkspacePreset(title);
    }
}

std::vector<int> WorkspacePresetsController::presetSourceSetSlots(const OrvoSavedProfile& profile) {
    std::vector<int> slots;
    for (int slot : profile.sourceSetSlots) {
        appendSetSlotIfRoom(slot, slots);
    }
    if (!slots.empty()) {
        return slots;
    }
    if (auto listed = entryOf(profile.orvoSettings.sessionSetSlots, profile.sourceWorkspaceSlot)) {
        for (int slot : *listed) {
            appendSetSlotIfRoom(slot, slots);
        }
    }
    if (!slots.empty()) {
        return slots;
    }
    // An older record without Set lists: every slot it holds data for, in ascending order.
    std::set<int> withData;
    auto addKeys = [&withData](const auto& map) {
        for (const auto& entry : map) {
            withData.insert(entry.first);
        }
    };
    addKeys(profile.setNames);
    addKeys(profile.setNotes);
    addKeys(profile.setNotesMeasurements);
    addKeys(profile.lightSettingsTablesBySet);
    addKeys(profile.captureOneAdjustStatesBySet);
    for (const auto& [key, preset] : profile.presets) {
        withData.insert(preset.setSlot);
    }
    for (int slot : withData) {
        appendSetSlotIfRoom(slot, slots);
    }
    if (!slots.empty()) {
        return slots;
    }
    appendSetSlotIfRoom(std::max(profile.orvoSettings.selectedSetSlot, 1), slots);
    return slots;
}

bool WorkspacePresetsController::loadWorkspacePreset(const std::string& name) {
    const auto mode = settings_.state().orvoSettings.sessionWorkflowMode;
    const auto loaded = storage_.loadSavedProfile(name, mode);
    if (!loaded) {
        context_.showStatus(std::string("Couldn't load saved preset"));
        return false;
    }
    const auto& profile = *loaded;
    const auto sources = presetSourceSetSlots(profile);
    if (sources.empty()) {
        context_.showStatus(std::string("Saved preset has no Sets to load"));
        return false;
    }

    // What the load replaces is kept before anything is written, the new slots' clearing
    // included: a file the disk refuses from here on puts everything back. Then the record:
    // from there on a crash leaves a load that the next start finishes.
    const int workspace = workspaceNumber();
    const auto what = "the loaded preset " + profile.name;
    const StorageWriteWatch writes(storage_);
    if (!storage_.keepRootBeforePresetLoad(workspace)) {
        storage_.dropRootKeptBeforePresetLoad(workspace);
        if (!showFailedSave(context_, writes.failure(), what)) {
            context_.showStatus(std::string("Couldn't load saved preset"));
        }
        return false;
    }
    const auto shown = shownWorkspace();

    // Target slots: this workspace's Sets in order, then new storage slots. A slot taken here
    // is not listed anywhere until the load is done, so each one taken is kept out of the
    // next search, or a counter standing at the last slot would hand that slot out twice.
    const auto current = sets_.setSlots();
    std::vector<int> targets(current.begin(),
                             current.begin() + std::min(current.size(), sources.size()));
    std::set<int> taken(targets.begin(), targets.end());
    while (targets.size() < sources.size()) {
        targets.push_back(sets_.takeNextSetStorageSlot(taken));
        taken.insert(targets.back());
    }
    const PresetLoadInProgress load{
        .name = name,
        .sessionWorkflowMode = mode,
        .workspace = workspace,
        .replacedSetSlots = current,
        .targetSetSlots = targets,
        .nextSetStorageSlot = settings_.state().orvoSettings.nextSetStorageSlot,
    };
    const bool recorded = !writes.failure() && storage_.beginPresetLoad(load);
    if (!recorded) {
        undoLoad(workspace, shown);
        if (!showFailedSave(context_, writes.failure(), what)) {
            context_.showStatus(std::string("Couldn't load saved preset"));
        }
        return false;
    }
    const auto libraries = replaceWorkspaceWithPreset(profile, sources, load);
    auto failure = writes.failure();
    if (!failure && !libraries) {
        failure = StorageWriteFailure{.description = libraries.error(),
                                      .problem = storageWriteProblem(libraries.error())};
    }
    if (failure) {
        // Refused part-way: the workspace goes back to what it was, on disk and on screen.
        undoLoad(load.workspace, shown);
        showFailedSave(context_, failure, what);
        return false;
    }
    storage_.endPresetLoad(load.workspace);
    storage_.dropRootKeptBeforePresetLoad(load.workspace);

    hooks_.reloadSelectedSetStores();
    hooks_.refreshAfterLoad();
    context_.showStatus("Loaded preset: " + profile.name);
    return true;
}

WorkspacePresetsController::ShownWorkspace WorkspacePresetsController::shownWorkspace() const {
    const auto& texts = setTexts_.state();
    return ShownWorkspace{
        .setNames = texts.setNames,
        .setNotes = texts.setNotes,
        .setNotesMeasurements = texts.setNotesMeasurements,
        .cameraAssignments = camera_.state().assignments,
        .sessionAssignments = sessions_.state().sessionAssignments,
        .folderConfig = folders_.state().folderConfig,
        .settings = settings_.state().orvoSettings,
    };
}

WorkspacePresetsController::ShownWorkspace WorkspacePresetsController::storedWorkspace() const {
    auto settings =
        storage_.readStoredValue<OrvoSettings>(storage_.settingsURL()).value_or(OrvoSettings{});
    // As after any start: a Lock the files hold does not start correcting the camera unasked.
    if (role_ == DockViewModelRole::primary) {
        settings.lockedSetSlots.clear();
        settings.autoPilotEnabled = false;
    }
    return ShownWorkspace{
        .setNames = storage_.loadSetNames(),
        .setNotes = storage_.loadSetNotes(),
        .setNotesMeasurements = storage_.loadSetNotesMeasurements(),
        .cameraAssignments = storage_.loadCameraAssignments(),
        .sessionAssignments = storage_.loadSessionAssignments(),
        .folderConfig = storage_.readStoredValue<FolderConfig>(storage_.folderConfigURL())
                            .value_or(FolderConfig{}),
        .settings = std::move(settings),
    };
}

void WorkspacePresetsController::undoLoad(int workspace,
                                          const std::optional<ShownWorkspace>& before) {
    // The files first: what the strip then stores of its state is what they hold already.
    const auto restored = storage_.restoreRootBeforePresetLoad(workspace);
    if (restored) {
        storage_.endPresetLoad(workspace);
    }
    // Without the files back, the record stays and the next start finishes the load.
    showWorkspace(before ? *before : storedWorkspace(), before.has_value());
}

std::optional<StorageWriteFailure> WorkspacePresetsController::runAsOneEdit(
    KeptRootEdit edit, const std::function<void()>& run) {
    const StorageWriteWatch writes(storage_);
    if (!storage_.keepRootBeforeEdit(edit)) {
        return writes.failure().value_or(StorageWriteFailure{});
    }
    const auto shown = shownWorkspace();
    run();
    if (auto failure = writes.failure()) {
        // Renames only: the disk that refused the edit takes them.
        if (storage_.putRootBackBeforeEdit(edit)) {
            showWorkspace(shown, true);
        }
        return failure;
    }
    storage_.dropRootKeptBeforeEdit(edit);
    return std::nullopt;
}

void WorkspacePresetsController::showWorkspace(const ShownWorkspace& shown, bool refresh) {
    setTexts_.replace(shown.setNames, shown.setNotes, shown.setNotesMeasurements);
    camera_.replaceAssignments(shown.cameraAssignments);
    sessions_.replaceSessionAssignments(shown.sessionAssignments);
    folders_.replaceFolderConfig(shown.folderConfig);
    settings_.modifySettings([&](OrvoSettings& settings) { settings = shown.settings; });
    lock_.reloadSavedSettings();
    captureModes_.showOptions(settings_.state().orvoSettings);
    captureModes_.reloadModePresets();
    hooks_.reloadSelectedSetStores();
    if (refresh) {
        hooks_.refreshAfterLoad();
    }
}

void WorkspacePresetsController::finishInterruptedLoad() {
    const int workspace = workspaceNumber();
    // A load that cannot be finished is put back where it began from what was kept of the
    // workspace before it; a load of an older release, which kept nothing, stays as written,
    // and the user is told that the workspace may be incomplete.
    const auto cannotFinish = [this, workspace](const std::optional<std::string>& presetName) {
        if (storage_.hasRootKeptBeforePresetLoad(workspace)) {
            undoLoad(workspace, std::nullopt);
            storage_.endPresetLoad(workspace);
            context_.showFailure(presetName && !presetName->empty()
                                     ? "Couldn't finish loading preset " + *presetName +
                                           "; the workspace is as it was before"
                                     : std::string("Couldn't finish the interrupted preset "
                                                   "load; the workspace is as it was before"));
            return;
        }
        context_.showStatus(presetName && !presetName->empty()
                                ? "Couldn't finish loading preset: " + *presetName
                                : std::string("Couldn't finish the interrupted preset load"));
    };
    const auto found = storage_.presetLoadInProgress(workspace);
    if (!found) {
        cannotFinish(found.error().presetName);
        return;
    }
    const auto& load = *found;
    if (!load) {
        // Kept by a load that a crash stopped before its record was written: nothing changed.
        storage_.dropRootKeptBeforePresetLoad(workspace);
        return;
    }
    const auto profile = storage_.loadSavedProfile(load->name, load->sessionWorkflowMode);
    const auto sources = profile ? presetSourceSetSlots(*profile) : std::vector<int>{};
    if (sources.empty() || sources.size() != load->targetSetSlots.size()) {
        // The preset is gone or no longer the one the load began with.
        cannotFinish(load->name);
        storage_.endPresetLoad(load->workspace);
        return;
    }
    // The settings on disk may be older than the slots the load took.
    settings_.modifySettings(
        [&](OrvoSettings& settings) { settings.nextSetStorageSlot = load->nextSetStorageSlot; });
    const StorageWriteWatch writes(storage_);
    const auto libraries = replaceWorkspaceWithPreset(*profile, sources, *load);
    if ((writes.failure() || !libraries) && storage_.hasRootKeptBeforePresetLoad(load->workspace)) {
        // The disk still refuses it: the workspace goes back to where the load began, as the
        // kept files hold it.
        cannotFinish(load->name);
        return;
    }
    storage_.endPresetLoad(load->workspace);
    storage_.dropRootKeptBeforePresetLoad(load->workspace);
    // As after any start: a Lock the preset carried must not start correcting the camera
    // unasked.
    if (role_ == DockViewModelRole::primary) {
        settings_.modifySettings([](OrvoSettings& settings) { settings.lockedSetSlots.clear(); });
    }
    hooks_.reloadSelectedSetStores();
    context_.showStatus("Finished interrupted preset load: " + profile->name);
}

// Every step only sets what the load decided beforehand (the preset, the target and replaced
// slots), so running it again after a crash anywhere inside it gives the same workspace.
std::expected<void, std::string> WorkspacePresetsController::replaceWorkspaceWithPreset(
    const OrvoSavedProfile& profile, const std::vector<int>& sources,
    const PresetLoadInProgress& load) {
    const int workspace = load.workspace;
    const int sourceWorkspace = profile.sourceWorkspaceSlot;
    const auto& recordSettings = profile.orvoSettings;
    const auto& targets = load.targetSetSlots;
    const std::set<int> targetSlots(targets.begin(), targets.end());
    std::map<int, int> targetOf;
    for (std::size_t index = 0; index < sources.size(); ++index) {
        targetOf[sources[index]] = targets[index];
    }
    std::set<int> affected(load.replacedSetSlots.begin(), load.replacedSetSlots.end());
    affected.insert(targets.begin(), targets.end());

    const auto& texts = setTexts_.state();
    auto names = texts.setNames;
    replaceSetEntries(names, profile.setNames, affected, sources, targets);
    auto notes = texts.setNotes;
    replaceSetEntries(notes, profile.setNotes, affected, sources, targets);
    auto measurements = texts.setNotesMeasurements;
    replaceSetEntries(measurements, profile.setNotesMeasurements, affected, sources, targets);
    setTexts_.replace(std::move(names), std::move(notes), std::move(measurements));

    lock_.eraseSavedSettings(affected);
    for (const auto& [key, preset] : profile.presets) {
        if (auto target = targetOf.find(preset.setSlot); target != targetOf.end()) {
            auto copy = preset;
            copy.setSlot = target->second;
            lock_.copySavedSettings(copy);
        }
    }

    const auto previousCameras = camera_.state().assignments;
    auto cameras = previousCameras;
    if (auto camera = preferredOrFirst(profile.assignments, sourceWorkspace)) {
        camera->slot = workspace;
        cameras[workspace] = *camera;
    } else {
        cameras.erase(workspace);
    }
    camera_.replaceAssignments(cameras);

    auto sessions = sessions_.state().sessionAssignments;
    auto folders = folders_.state().folderConfig;
    if (auto session = preferredOrFirst(profile.sessionAssignments, sourceWorkspace)) {
        session->slot = workspace;
        sessions[workspace] = *session;
        folders.capturePath = session->capturePath;
        folders.outputPath = session->outputPath;
    } else {
        sessions.erase(workspace);
        folders.capturePath = profile.folderConfig.capturePath;
        folders.outputPath = profile.folderConfig.outputPath;
    }
    sessions_.replaceSessionAssignments(sessions);
    folders.selectFilter = profile.folderConfig.selectFilter;
    folders_.replaceFolderConfig(folders);

    settings_.modifySettings(
        [&](OrvoSettings& settings) { settings.sessionSetSlots[workspace] = targets; });
    // The identity follows the new session and Set list, so the copied camera settings count
    // as belonging to the session now assigned.
    lock_.rebindSavedSettings(targetSlots);
    const auto recordNumbers = entryOf(recordSettings.setDisplayNumbersBySession, sourceWorkspace)
                                   .value_or(SlotMap<int>{});
    SlotMap<int> numbers;
    for (std::size_t index = 0; index < sources.size(); ++index) {
        numbers[targets[index]] =
            entryOf(recordNumbers, sources[index]).value_or(static_cast<int>(index) + 1);
    }
    const int recordSelection = entryOf(recordSettings.selectedSetSlotBySession, sourceWorkspace)
                                    .value_or(recordSettings.selectedSetSlot);
    const auto selectedTarget = targetOf.find(recordSelection);
    const int selection =
        selectedTarget != targetOf.end() ? selectedTarget->second : targets.front();
    settings_.modifySettings([&](OrvoSettings& settings) {
        settings.setDisplayNumbersBySession[workspace] = numbers;
        settings.selectedSetSlotBySession[workspace] = selection;
        settings.selectedSetSlot = selection;
        settings.visibleSetSlotCount = detail::visibleSetCount(settings);
        settings.selectedUtilityPanel = recordSettings.selectedUtilityPanel;
        settings.selectedSessionPanel = recordSettings.selectedSessionPanel;
        settings.slotLabelStyle = recordSettings.slotLabelStyle;
        settings.lastExposureBracketOptions = recordSettings.lastExposureBracketOptions;
        settings.lastFocusBracketOptions = recordSettings.lastFocusBracketOptions;
        settings.lastPlateCaptureOptions = recordSettings.lastPlateCaptureOptions;
        settings.referenceFileScope = ReferenceFileScope::bySet;
        std::erase_if(settings.lockedSetSlots, [&](int slot) { return affected.contains(slot); });
        for (int slot : recordSettings.lockedSetSlots) {
            if (auto target = targetOf.find(slot); target != targetOf.end()) {
                settings.lockedSetSlots.insert(target->second);
            }
        }
    });

    // Older records keep one table and one adjust state, those of their selected Set.
    const int fallbackSet = detail::contains(sources, recordSettings.selectedSetSlot)
                                ? recordSettings.selectedSetSlot
                                : sources.front();
    auto tables = profile.lightSettingsTablesBySet;
    if (tables.empty()) {
        tables[fallbackSet] = profile.lightSettingsTable;
    }
    auto adjustStates = profile.captureOneAdjustStatesBySet;
    if (adjustStates.empty()) {
        adjustStates[fallbackSet] = profile.captureOneAdjustState;
    }

    for (std::size_t index = 0; index < sources.size(); ++index) {
        const int target = targets[index];
        const auto table = normalizedLightTable(
            entryOf(tables, sources[index]).value_or(OrvoLightSettingsTable::default_()));
        storage_.saveLightSettingsTable(table.groupCount, table.groups, table.enabledColumns,
                                        std::max(target, 1));
        storage_.writeCaptureOneAdjustState(
            entryOf(adjustStates, sources[index]).value_or(CaptureOneAdjustState::empty()),
            storage_.captureOneAdjustSetURL(std::max(target, 1)));
    }

    std::expected<void, std::string> libraries;
    if (hooks_.replaceSetLibraryCollections) {
        std::vector<std::pair<int, int>> sourceAndTarget;
        for (std::size_t index = 0; index < sources.size(); ++index) {
            sourceAndTarget.emplace_back(sources[index], targets[index]);
        }
        libraries = hooks_.replaceSetLibraryCollections(
            affected, storage_.savedProfileAssetsURL(load.name, load.sessionWorkflowMode),
            sourceAndTarget);
    }

    captureModes_.showOptions(settings_.state().orvoSettings);
    captureModes_.reloadModePresets();

    writeSetRecordFiles();
    (void)settings_.persistSettings(true, false, workspace);
    return libraries;
}

}  // namespace lumora
