#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/Date.h"
#include "model/JsonFwd.h"

namespace lumora {

// The camera key of settings saved while no camera was known.
inline constexpr std::string_view offlineCameraKey = "__lumora_offline_camera__";

// The camera settings saved for one Set of one camera: the Lock's target and what applying a
// Set's saved settings sends. Stored in a map keyed "<camera key>__slot<set>".
struct SavedPreset {
    // An identity key ("serial:", "uuid:", "name:"), another camera identifier, or
    // offlineCameraKey.
    std::string cameraID;
    int setSlot = 0;
    std::string iso;
    std::string shutter;
    std::string aperture;
    std::string lens;
    Date savedAt = distantPast();
    // The values wait for the camera's next connection.
    bool pendingApply = false;
    // The Capture One session (or unassigned workspace slot) the values belong to.
    std::optional<std::string> sessionIdentity;

    // Texts compare as canonically equivalent Unicode.
    bool operator==(const SavedPreset& other) const;
};

void to_json(Json& json, const SavedPreset& preset);
// Requires "cameraID" and "setSlot"; missing texts read as empty, a missing date as the
// distant past.
void from_json(const Json& json, SavedPreset& preset);

}  // namespace lumora
