/*
 * Bundles the camera, capture, Set, folder, media and session parts of a workspace into one value.
 * The same type travels both ways: a response may carry it to an app, and a request may carry it
 * back. In both it is an optional field, but once present it must be complete: a snapshot that
 * lacks a required key fails the whole message around it, not just the snapshot.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "mobile/wire/OrvoHelperAdjustState.h"
#include "mobile/wire/OrvoHelperCameraLinkHealth.h"
#include "mobile/wire/OrvoHelperCameraOption.h"
#include "mobile/wire/OrvoHelperCameraSettings.h"
#include "mobile/wire/OrvoHelperCameraSlot.h"
#include "mobile/wire/OrvoHelperExposureBracketSettings.h"
#include "mobile/wire/OrvoHelperFocusBracketSettings.h"
#include "mobile/wire/OrvoHelperFolderSummary.h"
#include "mobile/wire/OrvoHelperLightGroup.h"
#include "mobile/wire/OrvoHelperMediaAsset.h"
#include "mobile/wire/OrvoHelperPlateSettings.h"
#include "mobile/wire/OrvoHelperReferenceLibraryState.h"
#include "mobile/wire/OrvoHelperScripterSlot.h"
#include "mobile/wire/OrvoHelperSelectFilter.h"
#include "mobile/wire/OrvoHelperSessionOption.h"
#include "mobile/wire/OrvoHelperSetCameraContext.h"
#include "mobile/wire/OrvoHelperSetSlot.h"
#include "mobile/wire/WatchFolderReadouts.h"
#include "model/OrvoHelperCameraSettingsPreset.h"
#include "model/StoredFields.h"

namespace lumora {

// A strip's workspace as the apps see it, for one Set; an app with Control access sends it back
// edited.
struct OrvoHelperSnapshot {
    // An optional that holds false is still true as a condition, so `if (supportsSetRecall)` asks
    // only whether the value was given.
    std::optional<bool> supportsSetRecall;
    std::optional<std::string> setLabelStyle;
    std::optional<std::vector<OrvoHelperCameraSettingsPreset>> cameraSettingsPresets;
    // The Set the snapshot describes.
    std::int64_t selectedSetID = 0;
    // "adjust" or "exposureBracket".
    std::string selectedCaptureMode;
    // Separate from selectedCaptureMode, which always has a text: the selected mode and the
    // running one can differ, and this one can be missing.
    std::optional<std::string> runningCaptureMode;
    OrvoHelperAdjustState adjustState;
    bool cameraSettingsLocked = false;
    OrvoHelperCameraSettings cameraSettings;
    std::optional<OrvoHelperCameraSettings> savedCameraSettings;
    OrvoHelperExposureBracketSettings exposureBracketSettings;
    OrvoHelperFocusBracketSettings focusBracketSettings;
    OrvoHelperPlateSettings plateSettings;
    // The key is required but the list may be empty: an empty array decodes, a message without the
    // key does not.
    std::vector<OrvoHelperCameraSlot> cameraSlots;
    std::vector<OrvoHelperSetSlot> sets;
    std::vector<OrvoHelperLightGroup> lightGroups;
    std::optional<std::vector<std::string>> lightSettingsEnabledColumns;
    std::vector<OrvoHelperFolderSummary> folders;
    std::string themeColor;
    // The false default serves a snapshot built in code. A decoded one never falls back to it,
    // because the key is required.
    bool helperAllowsChanges = false;
    std::string statusMessage;
    // For this list and the three after it, no value and an empty list stay apart, so media left
    // out of a snapshot need not be taken for a Set without files.
    std::optional<std::vector<OrvoHelperMediaAsset>> referenceFiles;
    std::optional<std::vector<OrvoHelperMediaAsset>> moodboardImages;
    std::optional<std::vector<OrvoHelperMediaAsset>> callSheetFiles;
    std::optional<std::vector<OrvoHelperMediaAsset>> shotListFiles;
    std::optional<OrvoHelperAvailableCameraSettings> availableCameraSettings;
    std::optional<std::vector<OrvoHelperCameraOption>> availableCameras;
    std::optional<std::vector<OrvoHelperSessionOption>> availableSessions;
    std::optional<OrvoHelperCameraLinkHealth> cameraLinkHealth;
    std::optional<OrvoHelperSelectFilter> selectFilter;
    std::optional<std::string> sessionWorkflowMode;
    std::optional<std::string> sessionName;
    std::optional<std::string> sessionSizeText;
    std::optional<std::vector<OrvoHelperSetCameraContext>> setCameraContexts;
    std::optional<std::string> watchConnectionMode;
    std::optional<std::int64_t> folderCompareSyncRevision;
    // The id of an entry has the same type as a request's scripterSlotID.
    std::optional<std::vector<OrvoHelperScripterSlot>> scripterSlots;
    // Has the same type as a request's knownReferenceLibrary, so an app can return the value
    // unchanged.
    std::optional<OrvoHelperReferenceLibraryState> referenceLibrary;
    std::optional<WatchFolderReadouts> watchFolders;

    // Compares the members in declaration order and stops at the first difference. Nested lists
    // count in full, including their order: the same two Sets listed the other way round make two
    // snapshots unequal.
    bool operator==(const OrvoHelperSnapshot&) const = default;
};

// Must stay inline, since the request and response headers both include this one and the
// definition may reach several source files.
inline auto recordFields(std::type_identity<OrvoHelperSnapshot>) {
    using Snapshot = OrvoHelperSnapshot;
    // A tuple, not an array, because the member pointers have different types. Making an optional
    // member required here would reject messages that leave its key out, so a new member that
    // older senders do not know belongs in an optional with field.
    return std::tuple{
        field("supportsSetRecall", &Snapshot::supportsSetRecall),
        field("setLabelStyle", &Snapshot::setLabelStyle),
        field("cameraSettingsPresets", &Snapshot::cameraSettingsPresets),
        requiredField("selectedSetID", &Snapshot::selectedSetID),
        requiredField("selectedCaptureMode", &Snapshot::selectedCaptureMode),
        field("runningCaptureMode", &Snapshot::runningCaptureMode),
        requiredField("adjustState", &Snapshot::adjustState),
        requiredField("cameraSettingsLocked", &Snapshot::cameraSettingsLocked),
        requiredField("cameraSettings", &Snapshot::cameraSettings),
        field("savedCameraSettings", &Snapshot::savedCameraSettings),
        requiredField("exposureBracketSettings", &Snapshot::exposureBracketSettings),
        requiredField("focusBracketSettings", &Snapshot::focusBracketSettings),
        requiredField("plateSettings", &Snapshot::plateSettings),
        requiredField("cameraSlots", &Snapshot::cameraSlots),
        requiredField("sets", &Snapshot::sets),
        requiredField("lightGroups", &Snapshot::lightGroups),
        field("lightSettingsEnabledColumns", &Snapshot::lightSettingsEnabledColumns),
        requiredField("folders", &Snapshot::folders),
        requiredField("themeColor", &Snapshot::themeColor),
        requiredField("helperAllowsChanges", &Snapshot::helperAllowsChanges),
        requiredField("statusMessage", &Snapshot::statusMessage),
        field("referenceFiles", &Snapshot::referenceFiles),
        field("moodboardImages", &Snapshot::moodboardImages),
        field("callSheetFiles", &Snapshot::callSheetFiles),
        field("shotListFiles", &Snapshot::shotListFiles),
        field("availableCameraSettings", &Snapshot::availableCameraSettings),
        field("availableCameras", &Snapshot::availableCameras),
        field("availableSessions", &Snapshot::availableSessions),
        field("cameraLinkHealth", &Snapshot::cameraLinkHealth),
        field("selectFilter", &Snapshot::selectFilter),
        field("sessionWorkflowMode", &Snapshot::sessionWorkflowMode),
        field("sessionName", &Snapshot::sessionName),
        field("sessionSizeText", &Snapshot::sessionSizeText),
        field("setCameraContexts", &Snapshot::setCameraContexts),
        field("watchConnectionMode", &Snapshot::watchConnectionMode),
        field("folderCompareSyncRevision", &Snapshot::folderCompareSyncRevision),
        field("scripterSlots", &Snapshot::scripterSlots),
        field("referenceLibrary", &Snapshot::referenceLibrary),
        field("watchFolders", &Snapshot::watchFolders),
    };
}

}  // namespace lumora
