#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "mobile/wire/HelperConnectionState.h"
#include "mobile/wire/OrvoHelperCameraState.h"
#include "mobile/wire/OrvoHelperRequest.h"
#include "mobile/wire/OrvoHelperResponse.h"
#include "mobile/wire/OrvoHelperSnapshot.h"
#include "model/CameraAssignment.h"
#include "model/CameraConnectionHealth.h"
#include "model/CameraDescriptor.h"
#include "model/CameraSettings.h"
#include "model/CaptureOneAdjustState.h"
#include "model/FolderCount.h"
#include "model/FolderNode.h"
#include "model/MoodboardAsset.h"
#include "model/ReferenceFileAsset.h"
#include "model/SelectFilter.h"
#include "workspace/mobile/HelperMediaPreviews.h"
#include "workspace/sets/SetTextsController.h"

namespace lumora {

class CaptureOneService;
class DockViewModel;
class OrvoStorage;
class ReferenceFileLibraryStore;

// What the records read besides the strip's controllers.
struct HelperRecordServices {
    OrvoStorage& storage;
    // Its fast document cache tells the camera of another workspace; no script runs.
    CaptureOneService& captureOneService;
    HelperMediaPreviews::Services previews;
};

// The strip described for a mobile device: the workspace snapshot, the camera state, the
// reply forms the command dispatch answers with, and every record inside them. All of it is
// read from the strip's controllers on the main thread as they are at the moment of the call;
// building a record changes nothing but the media preview cache (and may start the loads of
// the camera's value lists), runs no script and waits for nothing.
class HelperRecordBuilder {
public:
    // A document cache older than this does not describe another workspace's camera.
    static constexpr double fastDocumentCacheMaxAge = 1.25;

    HelperRecordBuilder(DockViewModel& viewModel, HelperRecordServices services);

    // ---- Entry points of the command dispatch
    // The snapshot of the asked Set (the selected Set when it asks for none or for a Set that
    // is not the workspace's). Media only when asked for; the reference media also when the
    // device's known library differs from the current one.
    OrvoHelperSnapshot makeHelperSnapshot(
        const std::optional<OrvoHelperClientDevice>& device, std::optional<bool> includeMediaAssets,
        std::optional<std::int64_t> setSlot,
        const std::optional<OrvoHelperReferenceLibraryState>& knownReferenceLibrary);
    OrvoHelperCameraState makeHelperCameraState(const std::optional<OrvoHelperClientDevice>& device,
                                                std::optional<std::int64_t> setSlot);
    // The full reply: a snapshot and a camera state for the request's device, for `setSlot`
    // when given, else for the request's Set.
    OrvoHelperResponse makeHelperResponse(const OrvoHelperRequest& request, bool success,
                                          std::string message,
                                          std::optional<std::int64_t> setSlot = std::nullopt);
    // The saved-presets reply: the preset names of the current session mode; with state also
    // the snapshot and camera state of the selected Set.
    OrvoHelperResponse makeSavedProfilesResponse(const OrvoHelperRequest& request, bool success,
                                                 std::string message, bool withState,
                                                 bool needsConfirmation);
    // The reference library as the current scope lists it for the Set, read from its index.
    OrvoHelperReferenceLibraryState makeHelperReferenceLibraryState(std::int64_t setSlot);
    // Whether a removal of `referenceID` may go ahead: the device's known library is the
    // current one of the same scope and Set `setSlot`, and both list the asset.
    static bool referenceLibraryMatches(const std::optional<OrvoHelperReferenceLibraryState>& known,
                                        const OrvoHelperReferenceLibraryState& current,
                                        std::int64_t setSlot, const Uuid& referenceID);

    // ---- Camera records
    OrvoHelperCameraSettings helperCameraSettings(const CameraSettings& settings) const;
    std::vector<OrvoHelperCameraSlot> makeHelperCameraSlots(std::optional<std::int64_t> setSlot);
    std::vector<OrvoHelperCameraOption> makeHelperCameraOptions(
        std::optional<std::int64_t> setSlot);
    std::optional<OrvoHelperCameraLinkHealth> makeHelperLinkHealth(
        std::optional<std::int64_t> setSlot);
    std::vector<OrvoHelperSetCameraContext> makeHelperSetCameraContexts();
    std::optional<OrvoHelperSetCameraContext> makeHelperSetCameraContext(int workspace);
    std::optional<std::string> helperSessionName(int workspace) const;
    std::optional<WatchFolderReadouts> helperWatchFolders(int setSlot) const;
    struct CameraConnection {
        std::optional<CameraDescriptor> camera;
        CameraSettings settings;
        HelperConnectionState state = HelperConnectionState::unassigned;
    };
    CameraConnection helperCameraConnection(int setSlot) const;
    HelperConnectionState helperConnectionState(int setSlot) const;
    HelperConnectionState currentHelperConnectionState() const;
    std::optional<CameraConnectionHealth> helperConnectionHealth(int setSlot) const;
    // The Set's live values: the document cache's in Vura Zezarud, the strip's own live values
    // when its camera is the assigned one in a single session; empty texts otherwise.
    CameraSettings liveCameraAndSettings(int setSlot) const;

    // ---- Capture-mode, Adjust, Set, session records
    std::optional<std::string> helperCaptureModeName() const;
    OrvoHelperExposureBracketSettings makeHelperExposureBracketSettings() const;
    OrvoHelperFocusBracketSettings makeHelperFocusBracketSettings() const;
    OrvoHelperPlateSettings makeHelperPlateSettings() const;
    // The Sets with their names, notes and measurements as stored: the other strip writes them
    // too, and an app sends back what it was shown.
    std::vector<OrvoHelperSetSlot> makeHelperSetSlots() const;
    OrvoHelperSetSlot makeHelperSetSlot(int setSlot, const SetTextsState& texts) const;
    std::vector<OrvoHelperSessionOption> makeHelperSessionOptions() const;
    OrvoHelperAdjustState makeHelperAdjustState(const CaptureOneAdjustState& state,
                                                std::optional<int> setSlot) const;

    // ---- Folder and media records
    std::vector<OrvoHelperFolderSummary> makeHelperFolderSummaries() const;
    OrvoHelperFolderSummary makeHelperFolderSummary(const std::string& name,
                                                    const FolderCount& count,
                                                    std::optional<int> selectCount,
                                                    const std::vector<FolderNode>& nodes) const;
    OrvoHelperFolderSummary makeHelperFolderSummary(const FolderNode& node) const;
    std::optional<int> helperSessionSelectCount(const SelectFilter& filter,
                                                SelectFilterScope scope) const;
    std::vector<OrvoHelperMediaAsset> makeHelperMediaAssets(
        const std::vector<ReferenceFileAsset>& assets, const ReferenceFileLibraryStore& store);
    std::vector<OrvoHelperMediaAsset> makeHelperMoodboardAssets();

private:
    // The asked Set when the workspace has it, else the selected Set.
    int resolvedSetSlot(std::optional<std::int64_t> setSlot) const;
    // The workspace whose list holds the Set, else the strip's own.
    int workspaceOfSet(int setSlot) const;
    // The strip that shows the Set's workspace: this one for its own Sets, and whenever the
    // other strip is not open.
    const DockViewModel& stripShowing(int setSlot) const;
    bool isDualSession() const;
    std::optional<CameraAssignment> assignment(int workspace) const;
    // The Lock of the Set: its own in Vura Zezarud, the strip's one switch otherwise.
    bool isLockEnabled(int setSlot) const;
    std::optional<OrvoHelperCameraSettings> savedCameraSettings(int setSlot) const;
    // The value lists of the strip's own camera, whatever Set is described.
    OrvoHelperAvailableCameraSettings availableCameraSettings() const;
    static OrvoHelperSelectFilter helperSelectFilterRecord(const SelectFilter& filter);
    // The reference library's list of the current scope for the Set, read from its index.
    std::vector<ReferenceFileAsset> currentReferenceAssets(std::int64_t setSlot);
    OrvoHelperReferenceLibraryState referenceLibraryState(
        std::int64_t setSlot, const std::vector<ReferenceFileAsset>& assets) const;
    // A library file or contact-sheet image with its preview.
    template <typename Asset>
    OrvoHelperMediaAsset helperMediaAsset(const Asset& asset, const std::filesystem::path& file);

    DockViewModel& viewModel_;
    HelperRecordServices services_;
    HelperMediaPreviews previews_;
};

}  // namespace lumora
