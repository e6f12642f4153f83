/*
 * Gathers the camera data of one Set into a single record built from the smaller wire records.
 * Settings, slots, options, contexts and link health are nested by value, so a copy of the state
 * owns all it holds and equality reaches down into them. The recordFields overload lists the
 * members under their wire names, and a nested record relies on the overload declared beside its
 * own type.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "mobile/wire/OrvoHelperCameraLinkHealth.h"
#include "mobile/wire/OrvoHelperCameraOption.h"
#include "mobile/wire/OrvoHelperCameraSettings.h"
#include "mobile/wire/OrvoHelperCameraSlot.h"
#include "mobile/wire/OrvoHelperSetCameraContext.h"
#include "mobile/wire/WatchFolderReadouts.h"
#include "model/StoredFields.h"

namespace lumora {

// The camera part of a workspace for one Set.
struct OrvoHelperCameraState {
    std::int64_t selectedSetID = 0;
    bool cameraSettingsLocked = false;
    OrvoHelperCameraSettings cameraSettings;
    // Absent is distinct from present with empty texts, whereas cameraSettings is always there.
    std::optional<OrvoHelperCameraSettings> savedCameraSettings;
    std::vector<OrvoHelperCameraSlot> cameraSlots;
    std::optional<OrvoHelperCameraLinkHealth> cameraLinkHealth;
    bool helperAllowsChanges = false;
    std::string statusMessage;
    std::optional<OrvoHelperAvailableCameraSettings> availableCameraSettings;
    // No list and an empty list are different values, so test for presence before reading the
    // size.
    std::optional<std::vector<OrvoHelperCameraOption>> availableCameras;
    std::optional<std::string> sessionWorkflowMode;
    std::optional<std::string> sessionName;
    std::optional<std::vector<OrvoHelperSetCameraContext>> setCameraContexts;
    std::optional<std::string> watchConnectionMode;
    std::optional<WatchFolderReadouts> watchFolders;

    // A member added to the struct joins this comparison by itself, but not the list in
    // recordFields.
    bool operator==(const OrvoHelperCameraState&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperCameraState>) {
    using State = OrvoHelperCameraState;
    // Members held in std::optional are listed with field and the others with requiredField; keep
    // that pairing when a member changes its type.
    return std::tuple{
        requiredField("selectedSetID", &State::selectedSetID),
        requiredField("cameraSettingsLocked", &State::cameraSettingsLocked),
        requiredField("cameraSettings", &State::cameraSettings),
        field("savedCameraSettings", &State::savedCameraSettings),
        requiredField("cameraSlots", &State::cameraSlots),
        field("cameraLinkHealth", &State::cameraLinkHealth),
        requiredField("helperAllowsChanges", &State::helperAllowsChanges),
        requiredField("statusMessage", &State::statusMessage),
        field("availableCameraSettings", &State::availableCameraSettings),
        field("availableCameras", &State::availableCameras),
        field("sessionWorkflowMode", &State::sessionWorkflowMode),
        field("sessionName", &State::sessionName),
        field("setCameraContexts", &State::setCameraContexts),
        field("watchConnectionMode", &State::watchConnectionMode),
        field("watchFolders", &State::watchFolders),
    };
}

}  // namespace lumora
