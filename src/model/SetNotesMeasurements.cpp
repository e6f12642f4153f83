/*
 * Reads and writes a Set's camera measurements as JSON through one shared field table.
 */
#include "model/SetNotesMeasurements.h"

#include "model/StoredJson.h"

namespace lumora {

const auto setNotesMeasurementsFields = std::tuple{
    requiredField("cameraHeight", &SetNotesMeasurements::cameraHeight),
    requiredField("distanceToSubject", &SetNotesMeasurements::distanceToSubject),
};

void to_json(Json& json, const SetNotesMeasurements& measurements) {
    writeFields(json, measurements, setNotesMeasurementsFields);
}

void from_json(const Json& json, SetNotesMeasurements& measurements) {
    // A missing key makes the decode fail before the assignment, so the measurements keep their
    // earlier values.
    measurements = decodedFields(json, setNotesMeasurementsFields);
}

}  // namespace lumora
