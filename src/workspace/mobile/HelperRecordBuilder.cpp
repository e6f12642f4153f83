/*
 * Assembles the records a phone receives about one set: the full snapshot, the smaller camera
 * state, and the responses that carry them. A requested slot is first resolved to a known set, and
 * the set then leads to its workspace and camera data. The selected set's adjust state and light
 * table come from the live view model, those of other sets from storage. Reference files are
 * described by a library state that the phone can send back, which lets a later snapshot leave the
 * files out when nothing changed.
 */
#include "workspace/mobile/HelperRecordBuilder.h"

#include <algorithm>
#include <limits>

#include "mobile/records/HelperSizeText.h"
#include "storage/OrvoStorage.h"
#include "workspace/DockViewModel.h"

namespace lumora {

HelperRecordBuilder::HelperRecordBuilder(DockViewModel& viewModel, HelperRecordServices services)
    : viewModel_(viewModel), services_(services), previews_(services.previews) {}

// Falls back to the selected set when no slot is given or the slot is not a known set. The
// comparison uses the 64-bit value and narrowing follows only after a match, so 4294967297 is not
// mistaken for set 1.
int HelperRecordBuilder::resolvedSetSlot(std::optional<std::int64_t> setSlot) const {
    const auto& sets = viewModel_.sets();
    if (setSlot) {
        const auto all = sets.allSetSlots();
        if (std::find(all.begin(), all.end(), *setSlot) != all.end()) {
            return static_cast<int>(*setSlot);
        }
    }
    return sets.selectedSetSlot();
}

// A set without a workspace of its own counts as belonging to this strip's workspace.
int HelperRecordBuilder::workspaceOfSet(int setSlot) const {
    return viewModel_.sets().workspaceSlot(setSlot).value_or(viewModel_.workspaceNumber());
}

// Falls back to this strip's view model when the set is in its own workspace, when no provider is
// installed, or when the provider knows no strip for that workspace. Callers therefore get a
// usable reference in each case, but it may not show the set they asked about.
const DockViewModel& HelperRecordBuilder::stripShowing(int setSlot) const {
    const int workspace = workspaceOfSet(setSlot);
    if (workspace == viewModel_.workspaceNumber() || !viewModel_.helperProfileWorkspaceProvider) {
        return viewModel_;
    }
    const auto* shows = viewModel_.helperProfileWorkspaceProvider(workspace);
    return shows != nullptr ? *shows : viewModel_;
}

bool HelperRecordBuilder::isDualSession() const {
    return viewModel_.settings().state().orvoSettings.sessionWorkflowMode ==
           SessionWorkflowMode::multi;
}

// An empty result means the workspace has no entry in the assignments; a found entry is returned
// as a copy.
std::optional<CameraAssignment> HelperRecordBuilder::assignment(int workspace) const {
    const auto& assignments = viewModel_.camera().state().assignments;
    const auto found = assignments.find(workspace);
    return found == assignments.end() ? std::nullopt : std::optional(found->second);
}

// The device affects only whether changes are allowed. The set slot decides which set's data is
// collected, and the known reference library decides whether the reference files go along when
// media was not asked for.
OrvoHelperSnapshot HelperRecordBuilder::makeHelperSnapshot(
    const std::optional<OrvoHelperClientDevice>& device, std::optional<bool> includeMediaAssets,
    std::optional<std::int64_t> setSlot,
    const std::optional<OrvoHelperReferenceLibraryState>& knownReferenceLibrary) {
    // The value lists are loaded for next time; this snapshot sends what is known now.
    for (auto field : {FieldKey::iso, FieldKey::shutter, FieldKey::aperture}) {
        viewModel_.cameraSettings().loadCameraSettingValues(field, false);
    }
    const int set = resolvedSetSlot(setSlot);
    // The live adjust state and light table belong to the selected set, so this flag picks between
    // them and the stored ones below.
    const bool selected = set == viewModel_.sets().selectedSetSlot();
    const auto& settings = viewModel_.settings().state().orvoSettings;
    const bool withMedia = includeMediaAssets.value_or(false);

    const auto referenceAssets = currentReferenceAssets(set);
    const auto referenceLibrary = referenceLibraryState(set, referenceAssets);
    // Without a media request the files go out only if the phone named a library that differs from
    // the current one. If it knows assets A and B and the list is now A, B and C, they are sent;
    // if it names the same library, or none at all, they are not.
    const bool sendReferences =
        withMedia || (knownReferenceLibrary && *knownReferenceLibrary != referenceLibrary);

    const auto adjustState = selected ? viewModel_.adjust().state().captureOneAdjustState
                                      : services_.storage.loadCaptureOneAdjustState(set);
    OrvoLightSettingsTable lightTable = viewModel_.lightTable().state().lightSettingsTable;
    if (!selected) {
        // Slots below 1 read the table of set 1. A set with nothing stored gets the default table,
        // not the live table of the selected set copied above.
        const auto stored = services_.storage.loadLightSettingsTable(std::max(set, 1));
        lightTable = stored ? OrvoLightSettingsTable(stored->groupCount, stored->groups,
                                                     stored->enabledColumns)
                            : OrvoLightSettingsTable::default_();
    }

    OrvoHelperSnapshot snapshot;
    snapshot.supportsSetRecall = true;
    snapshot.setLabelStyle = settings.slotLabelStyle;
    snapshot.cameraSettingsPresets = viewModel_.lock().state().cameraSettingsPresets;
    // This is the set the snapshot describes, which differs from the strip's own selection when
    // the phone asked for another known set.
    snapshot.selectedSetID = set;
    // Two modes are reported here, so any panel other than the adjust panel counts as exposure
    // bracketing.
    snapshot.selectedCaptureMode = settings.selectedUtilityPanel == UtilityPanel::captureOneAdjust
                                       ? "adjust"
                                       : "exposureBracket";
    snapshot.runningCaptureMode = helperCaptureModeName();
    snapshot.adjustState = makeHelperAdjustState(adjustState, set);
    snapshot.cameraSettingsLocked = isLockEnabled(set);
    snapshot.cameraSettings = helperCameraSettings(liveCameraAndSettings(set));
    snapshot.savedCameraSettings = savedCameraSettings(set);
    snapshot.exposureBracketSettings = makeHelperExposureBracketSettings();
    snapshot.focusBracketSettings = makeHelperFocusBracketSettings();
    snapshot.plateSettings = makeHelperPlateSettings();
    snapshot.cameraSlots = makeHelperCameraSlots(set);
    snapshot.sets = makeHelperSetSlots();
    // The count is limited to the groups that exist: 12 with 8 groups gives 8, and -1 gives 0. The
    // negative case must be raised to 0 before the cast, since -1 as a size_t would be a huge
    // number and let all groups through.
    const auto shownGroups = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(lightTable.groupCount, 0)), lightTable.groups.size());
    for (std::size_t index = 0; index < shownGroups; ++index) {
        const auto& group = lightTable.groups[index];
        snapshot.lightGroups.push_back(
            OrvoHelperLightGroup{.id = group.id,
                                 .group = group.group,
                                 .channel = group.channel,
                                 .label = group.label,
                                 .type = group.type,
                                 .modifier = group.modifier,
                                 .power = group.power,
                                 .meter = group.meter,
                                 .distance = group.distance,
                                 .colorTemperature = group.colorTemperature});
    }
    std::vector<std::string> columns;
    for (auto column : lightTable.enabledColumns) {
        columns.emplace_back(toRawValue(column));
    }
    snapshot.lightSettingsEnabledColumns = std::move(columns);
    snapshot.folders = makeHelperFolderSummaries();
    snapshot.themeColor = std::string(toRawValue(settings.themeColor));
    snapshot.helperAllowsChanges = viewModel_.helperService().helperAllowsChanges(device);
    snapshot.statusMessage = viewModel_.state().statusMessage;
    if (sendReferences) {
        snapshot.referenceFiles = makeHelperMediaAssets(
            referenceAssets, viewModel_.references().store(ReferenceLibraryKind::referenceFiles));
    }
    if (withMedia) {
        snapshot.moodboardImages = makeHelperMoodboardAssets();
        const auto& lists = viewModel_.references().state();
        snapshot.callSheetFiles = makeHelperMediaAssets(
            lists.callSheetFiles, viewModel_.references().store(ReferenceLibraryKind::callSheets));
        snapshot.shotListFiles = makeHelperMediaAssets(
            lists.shotListFiles, viewModel_.references().store(ReferenceLibraryKind::shotLists));
    }
    snapshot.availableCameraSettings = availableCameraSettings();
    snapshot.availableCameras = makeHelperCameraOptions(set);
    snapshot.availableSessions = makeHelperSessionOptions();
    snapshot.cameraLinkHealth = makeHelperLinkHealth(set);
    snapshot.selectFilter =
        helperSelectFilterRecord(viewModel_.folders().state().folderConfig.selectFilter);
    snapshot.sessionWorkflowMode = std::string(toRawValue(settings.sessionWorkflowMode));
    snapshot.sessionName = helperSessionName(workspaceOfSet(set));
    const auto& summary = viewModel_.folders().state().sessionSummary;
    // The session's own byte count wins when it is known; otherwise capture and output are added,
    // so 3 GB and 1 GB are shown as 4 GB.
    snapshot.sessionSizeText = helperGigabyteText(
        summary.sessionByteCount.value_or(summary.capture.byteCount + summary.output.byteCount));
    snapshot.setCameraContexts = makeHelperSetCameraContexts();
    snapshot.watchConnectionMode = std::string(toRawValue(settings.watchConnectionMode));
    snapshot.folderCompareSyncRevision =
        static_cast<std::int64_t>(viewModel_.folders().state().folderCompareSyncRevision);
    snapshot.scripterSlots = viewModel_.scripter().helperScripterSlots();
    // Sent even when the files are left out, so the phone can compare its list and return this
    // state with its next request.
    snapshot.referenceLibrary = referenceLibrary;
    snapshot.watchFolders = helperWatchFolders(set);
    return snapshot;
}

// Resolves the slot and reads the camera fields through the same helpers as the snapshot, so both
// describe the same set when given the same slot. It carries no media, light table or folder data.
OrvoHelperCameraState HelperRecordBuilder::makeHelperCameraState(
    const std::optional<OrvoHelperClientDevice>& device, std::optional<std::int64_t> setSlot) {
    const int set = resolvedSetSlot(setSlot);
    const auto& settings = viewModel_.settings().state().orvoSettings;
    // Designated initializers must follow the order in which the struct declares its members, so a
    // new field has to be placed accordingly.
    return OrvoHelperCameraState{
        .selectedSetID = set,
        .cameraSettingsLocked = isLockEnabled(set),
        .cameraSettings = helperCameraSettings(liveCameraAndSettings(set)),
        .savedCameraSettings = savedCameraSettings(set),
        .cameraSlots = makeHelperCameraSlots(set),
        .cameraLinkHealth = makeHelperLinkHealth(set),
        .helperAllowsChanges = viewModel_.helperService().helperAllowsChanges(device),
        .statusMessage = viewModel_.state().statusMessage,
        .availableCameraSettings = availableCameraSettings(),
        .availableCameras = makeHelperCameraOptions(set),
        .sessionWorkflowMode = std::string(toRawValue(settings.sessionWorkflowMode)),
        .sessionName = helperSessionName(workspaceOfSet(set)),
        .setCameraContexts = makeHelperSetCameraContexts(),
        .watchConnectionMode = std::string(toRawValue(settings.watchConnectionMode)),
        .watchFolders = helperWatchFolders(set),
    };
}

// An explicit slot takes precedence over the one in the request, for a command whose answer should
// show a different set. If neither is present, both records fall back to the selected set.
OrvoHelperResponse HelperRecordBuilder::makeHelperResponse(const OrvoHelperRequest& request,
                                                           bool success, std::string message,
                                                           std::optional<std::int64_t> setSlot) {
    const auto replySet = setSlot ? setSlot : request.setSlot;
    OrvoHelperResponse response{
        .requestID = request.requestID, .success = success, .message = std::move(message)};
    response.snapshot = makeHelperSnapshot(request.clientDevice, request.includeMediaAssets,
                                           replySet, request.knownReferenceLibrary);
    response.cameraState = makeHelperCameraState(request.clientDevice, replySet);
    return response;
}

OrvoHelperResponse HelperRecordBuilder::makeSavedProfilesResponse(const OrvoHelperRequest& request,
                                                                  bool success, std::string message,
                                                                  bool withState,
                                                                  bool needsConfirmation) {
    const auto mode = viewModel_.settings().state().orvoSettings.sessionWorkflowMode;
    OrvoHelperResponse response{
        .requestID = request.requestID, .success = success, .message = std::move(message)};
    if (withState) {
        // The state describes the strip's selected set and ignores the slot in the request.
        const std::int64_t selected = viewModel_.sets().selectedSetSlot();
        response.snapshot = makeHelperSnapshot(request.clientDevice, request.includeMediaAssets,
                                               selected, request.knownReferenceLibrary);
        response.cameraState = makeHelperCameraState(request.clientDevice, selected);
    }
    // The names are those saved for the current workflow mode, and they are sent with or without
    // the state, on failure too.
    response.savedProfileNames = services_.storage.loadSavedProfiles(mode);
    response.profileWorkflowMode = mode == SessionWorkflowMode::multi ? "multi" : "single";
    response.profileNeedsReplacementConfirmation = needsConfirmation;
    return response;
}

OrvoHelperReferenceLibraryState HelperRecordBuilder::makeHelperReferenceLibraryState(
    std::int64_t setSlot) {
    return referenceLibraryState(setSlot, currentReferenceAssets(setSlot));
}

std::vector<ReferenceFileAsset> HelperRecordBuilder::currentReferenceAssets(std::int64_t setSlot) {
    const auto scope = viewModel_.settings().state().orvoSettings.referenceFileScope;
    // Values outside the int range are held at its ends: 3000000000 becomes 2147483647, where a
    // plain cast would give a negative slot.
    const auto set = static_cast<int>(std::clamp<std::int64_t>(
        setSlot, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return viewModel_.references().store(ReferenceLibraryKind::referenceFiles).assets(scope, set);
}

// Takes the assets from the caller, so the snapshot describes the very list it may also send. The
// IDs keep the order of that list, and the slot is recorded as it was passed in.
OrvoHelperReferenceLibraryState HelperRecordBuilder::referenceLibraryState(
    std::int64_t setSlot, const std::vector<ReferenceFileAsset>& assets) const {
    const auto scope = viewModel_.settings().state().orvoSettings.referenceFileScope;
    OrvoHelperReferenceLibraryState state{
        .scope = std::string(toRawValue(scope)), .setSlot = setSlot, .assetIDs = {}};
    for (const auto& asset : assets) {
        state.assetIDs.push_back(asset.id);
    }
    return state;
}

// True only if the phone and the strip mean the same scope and set and both list the reference.
// The two lists need not be equal: if the phone knows A and B and the strip now has A and C, a
// request for A matches, while B and C do not. A phone that names no library never matches.
bool HelperRecordBuilder::referenceLibraryMatches(
    const std::optional<OrvoHelperReferenceLibraryState>& known,
    const OrvoHelperReferenceLibraryState& current, std::int64_t setSlot, const Uuid& referenceID) {
    auto lists = [&referenceID](const std::vector<Uuid>& ids) {
        return std::find(ids.begin(), ids.end(), referenceID) != ids.end();
    };
    return known && known->scope == current.scope && known->setSlot == current.setSlot &&
           setSlot == current.setSlot && lists(known->assetIDs) && lists(current.assetIDs);
}

}  // namespace lumora
