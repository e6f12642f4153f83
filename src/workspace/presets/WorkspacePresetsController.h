#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/CameraAssignment.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/FolderConfig.h"
#include "model/OrvoLightSettingsTable.h"
#include "model/OrvoSavedProfile.h"
#include "model/OrvoSettings.h"
#include "model/PresetLoadInProgress.h"
#include "model/SetNotesMeasurements.h"
#include "model/SlotMap.h"
#include "storage/OrvoStorage.h"
#include "workspace/DockViewModelRequests.h"
#include "workspace/DockViewModelRole.h"

namespace lumora {

class AdjustController;
class CameraController;
class CaptureModesController;
class CaptureOneDocuments;
class LightTableController;
class LockController;
class OrvoStorage;
class SessionBindingController;
class SessionFoldersController;
class SetTextsController;
class SetsController;
class SettingsController;
class WorkspaceContext;

namespace platform {
class Prompter;
}

// The features a whole-workspace preset is taken from and written back into.
struct WorkspacePresetSources {
    SettingsController& settings;
    SetsController& sets;
    SetTextsController& setTexts;
    SessionBindingController& sessions;
    CameraController& camera;
    LockController& lock;
    LightTableController& lightTable;
    SessionFoldersController& folders;
    CaptureModesController& captureModes;
    AdjustController& adjust;
};

// What a preset needs of the strip beyond those features; the strip wires them.
struct WorkspacePresetsHooks {
    // The selected Set's stores reread after a load wrote them.
    std::function<void()> reloadSelectedSetStores;
    // The Sets' reference libraries and contact-sheet boards: emptied for every slot the load
    // replaces, then, when the preset has a snapshot folder, refilled from it for each of the
    // preset's Sets (its slot in the preset, the slot the load gives it). Gives the first
    // failure of a refill.
    std::function<std::expected<void, std::string>(
        const std::set<int>& replacedSetSlots,
        const std::optional<std::filesystem::path>& snapshotFolder,
        const std::vector<std::pair<int, int>>& sourceAndTargetSetSlots)>
        replaceSetLibraryCollections;
    // After a load replaced the workspace: polling restarts and Capture One is read again.
    std::function<void()> refreshAfterLoad;
};

// Whole-workspace presets: what one is built from, the Save prompt with its suggested name and
// overwrite question, saving, loading into this workspace, the reset of Quit Without Saving, and
// the mobile helper's save and load commands.
class WorkspacePresetsController {
public:
    WorkspacePresetsController(const WorkspaceContext& context, OrvoStorage& storage,
                               CaptureOneDocuments& documents, platform::Prompter& prompter,
                               const DockViewModelRole& role, WorkspacePresetSources features,
                               WorkspacePresetsHooks hooks);

    bool promptSaveCurrentPreset();
    std::string suggestedPresetName() const;
    bool saveWorkspacePreset(const std::string& name);
    OrvoSavedProfile makeSavedProfile(const std::string& name);
    void resetWorkspaceForQuitWithoutSaving();
    void promptLoadSavedPreset();
    bool loadWorkspacePreset(const std::string& name);
    // At start, before the launch: a load that a crash cut short in this workspace is run
    // again from its preset and the status line says so. A load that cannot be run again (its
    // record unreadable, its preset gone or changed) leaves the Sets as they are, and the status
    // line says it could not be finished.
    void finishInterruptedLoad();
    static std::vector<int> presetSourceSetSlots(const OrvoSavedProfile& profile);
    // The mobile helper passes the step that applies the request's snapshot, if it has one:
    // it runs only once a save request was accepted, so a refused request changes nothing.
    HelperProfileResponse handleHelperProfileCommand(
        const HelperProfileRequest& request, const std::function<void()>& applySnapshot = {});
    // Runs an edit of several of the workspace's files as one (Clear): the root is kept before
    // it, and when the disk refuses any of its writes the files are put back and the strip shows
    // the workspace as it was. The failure, when there was one; the edit does not run at all
    // when the root cannot be kept.
    std::optional<StorageWriteFailure> runAsOneEdit(KeptRootEdit edit,
                                                    const std::function<void()>& run);

private:
    int workspaceNumber() const { return lumora::workspaceNumber(role_); }
    // Writes the preset into the workspace; gives the first failure of the library refills
    // (the record files' failures are counted by the store).
    std::expected<void, std::string> replaceWorkspaceWithPreset(const OrvoSavedProfile& profile,
                                                                const std::vector<int>& sources,
                                                                const PresetLoadInProgress& load);
    // What the strip shows of what a load replaces, to show again when the load is put back.
    struct ShownWorkspace {
        SlotMap<std::string> setNames;
        SlotMap<std::string> setNotes;
        SlotMap<SetNotesMeasurements> setNotesMeasurements;
        SlotMap<CameraAssignment> cameraAssignments;
        SlotMap<CaptureOneSessionAssignment> sessionAssignments;
        FolderConfig folderConfig;
        OrvoSettings settings;
    };
    ShownWorkspace shownWorkspace() const;
    // The same as the files hold it, as a start shows it.
    ShownWorkspace storedWorkspace() const;
    // A load the disk refused part-way: its files put back and its record removed, and the
    // strip shows the workspace as it was (as the files hold it, when none is given).
    void undoLoad(int workspace, const std::optional<ShownWorkspace>& before);
    // The strip shows `shown` in every controller a load or an edit changes; `refresh` reads
    // the folders and the camera again (a start refreshes nothing before its launch).
    void showWorkspace(const ShownWorkspace& shown, bool refresh);
    SlotMap<OrvoLightSettingsTable> storedLightTablesForProfile(const std::vector<int>& slots);
    // Writes the Set names, notes, measurements, camera and session assignments, saved camera
    // settings and folder configuration as the strip holds them now.
    void writeSetRecordFiles();

    const WorkspaceContext& context_;
    OrvoStorage& storage_;
    CaptureOneDocuments& documents_;
    platform::Prompter& prompter_;
    const DockViewModelRole& role_;
    SettingsController& settings_;
    SetsController& sets_;
    SetTextsController& setTexts_;
    SessionBindingController& sessions_;
    CameraController& camera_;
    LockController& lock_;
    LightTableController& lightTable_;
    SessionFoldersController& folders_;
    CaptureModesController& captureModes_;
    AdjustController& adjust_;
    WorkspacePresetsHooks hooks_;
};

// The overwrite question of saved presets; true when the user chose to overwrite.
bool confirmOverwrite(platform::Prompter& prompter, const std::string& name,
                      const std::string& kind, const std::string& detail);

}  // namespace lumora
