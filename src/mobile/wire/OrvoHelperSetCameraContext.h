/*
 * Ties a Set to its camera: the connection, the current and saved settings, the lock, the link
 * health and the watch folders. The Set and camera names and the connection state are required,
 * while the readings are optional, so a context can be sent when no reading exists.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "mobile/wire/OrvoHelperCameraLinkHealth.h"
#include "mobile/wire/OrvoHelperCameraSettings.h"
#include "mobile/wire/WatchFolderReadouts.h"
#include "model/StoredFields.h"

namespace lumora {

// The camera of one workspace's selected Set. Identity: setSlot.
struct OrvoHelperSetCameraContext {
    std::int64_t setSlot = 0;
    std::string setName;
    std::optional<std::string> sessionName;
    std::string cameraIdentifier;
    std::string cameraName;
    // A HelperConnectionState text.
    std::string connectionState;
    // Current and saved settings are separate optionals; check each before comparing the two.
    std::optional<OrvoHelperCameraSettings> currentSettings;
    std::optional<OrvoHelperCameraSettings> savedSettings;
    // Has three states: no value, false and true. Used as a condition, the optional itself is true
    // even when it holds false, so read its content.
    std::optional<bool> lockEnabled;
    std::optional<OrvoHelperCameraLinkHealth> cameraLinkHealth;
    std::optional<bool> isDrifting;
    std::optional<WatchFolderReadouts> watchFolders;

    bool operator==(const OrvoHelperSetCameraContext&) const = default;
};

// Members that are not optional use requiredField; a message without one of their keys fails as a
// whole.
inline auto recordFields(std::type_identity<OrvoHelperSetCameraContext>) {
    using Context = OrvoHelperSetCameraContext;
    return std::tuple{
        requiredField("setSlot", &Context::setSlot),
        requiredField("setName", &Context::setName),
        field("sessionName", &Context::sessionName),
        requiredField("cameraIdentifier", &Context::cameraIdentifier),
        requiredField("cameraName", &Context::cameraName),
        requiredField("connectionState", &Context::connectionState),
        field("currentSettings", &Context::currentSettings),
        field("savedSettings", &Context::savedSettings),
        field("lockEnabled", &Context::lockEnabled),
        field("cameraLinkHealth", &Context::cameraLinkHealth),
        field("isDrifting", &Context::isDrifting),
        field("watchFolders", &Context::watchFolders),
    };
}

}  // namespace lumora
