#pragma once

#include <string>

#include "model/JsonFwd.h"

namespace lumora {

// The camera measurements noted for one Set; stored per Set slot.
struct SetNotesMeasurements {
    std::string cameraHeight;
    std::string distanceToSubject;

    bool operator==(const SetNotesMeasurements&) const = default;
};

void to_json(Json& json, const SetNotesMeasurements& measurements);
// Both keys are required.
void from_json(const Json& json, SetNotesMeasurements& measurements);

}  // namespace lumora
