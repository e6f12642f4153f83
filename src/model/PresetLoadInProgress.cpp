#include "model/PresetLoadInProgress.h"

#include "model/StoredJson.h"

namespace lumora {

const auto presetLoadInProgressFields = std::tuple{
    requiredField("name", &PresetLoadInProgress::name),
    requiredField("sessionWorkflowMode", &PresetLoadInProgress::sessionWorkflowMode),
    requiredField("workspace", &PresetLoadInProgress::workspace),
    requiredField("replacedSetSlots", &PresetLoadInProgress::replacedSetSlots),
    requiredField("targetSetSlots", &PresetLoadInProgress::targetSetSlots),
    requiredField("nextSetStorageSlot", &PresetLoadInProgress::nextSetStorageSlot),
};

void to_json(Json& json, const PresetLoadInProgress& load) {
    writeFields(json, load, presetLoadInProgressFields);
}

void from_json(const Json& json, PresetLoadInProgress& load) {
    load = decodedFields(json, presetLoadInProgressFields);
}

}  // namespace lumora
