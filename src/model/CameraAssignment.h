#pragma once

#include <optional>
#include <string>

#include "model/JsonFwd.h"

namespace lumora {

// How cameras are put into slots. `auto` is a C++ keyword, hence the trailing underscore.
enum class CameraSlotMode { auto_, manual };
LUMORA_RAW_VALUE_ENUM(CameraSlotMode,
                      {{CameraSlotMode::auto_, "auto"}, {CameraSlotMode::manual, "manual"}})

// The camera assigned to a camera slot of a workspace; kept in a map keyed by slot.
struct CameraAssignment {
    int slot = 0;
    // The camera's identity key when it begins "serial:" or "uuid:", else its identifier.
    std::string cameraID;
    std::string modelName;
    std::string displayName;
    std::optional<std::string> captureOneIdentifier;

    // Texts compare as canonically equivalent Unicode.
    bool operator==(const CameraAssignment& other) const;
};

void to_json(Json& json, const CameraAssignment& assignment);
// Requires "slot" and "cameraID"; a missing display name reads as the cameraID, a missing
// model name as the display name.
void from_json(const Json& json, CameraAssignment& assignment);

}  // namespace lumora
