#include "model/SetNotesMeasurements.h"

namespace lumora {

void to_json(Json& json, const SetNotesMeasurements& measurements) {
    json = Json::object();
    writeField(json, "cameraHeight", measurements.cameraHeight);
    writeField(json, "distanceToSubject", measurements.distanceToSubject);
}

void from_json(const Json& json, SetNotesMeasurements& measurements) {
    SetNotesMeasurements decoded;
    requireField(json, "cameraHeight", decoded.cameraHeight);
    requireField(json, "distanceToSubject", decoded.distanceToSubject);
    measurements = std::move(decoded);
}

}  // namespace lumora
