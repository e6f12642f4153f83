/*
 * Compares saved camera settings and converts them to and from JSON. One table pairs each JSON key
 * with its member and drives both writing and reading, so the two directions cannot drift apart.
 */
#include "model/SavedPreset.h"

#include "model/StoredJson.h"
#include "model/detail/CanonicalText.h"

namespace lumora {

// The slot, the date and the pending flag must match exactly; only the texts go through the
// canonical comparison.
bool SavedPreset::operator==(const SavedPreset& other) const {
    return detail::sameText(cameraID, other.cameraID) && setSlot == other.setSlot &&
           detail::sameText(iso, other.iso) && detail::sameText(shutter, other.shutter) &&
           detail::sameText(aperture, other.aperture) && detail::sameText(lens, other.lens) &&
           savedAt == other.savedAt && pendingApply == other.pendingApply &&
           detail::sameOptionalText(sessionIdentity, other.sessionIdentity);
}

// Renaming a key here makes presets already stored under the old key lose that value, or fail to
// decode if the field is required.
const auto savedPresetFields = std::tuple{
    requiredField("cameraID", &SavedPreset::cameraID),
    requiredField("setSlot", &SavedPreset::setSlot),
    field("iso", &SavedPreset::iso),
    field("shutter", &SavedPreset::shutter),
    field("aperture", &SavedPreset::aperture),
    field("lens", &SavedPreset::lens),
    field("savedAt", &SavedPreset::savedAt),
    field("pendingApply", &SavedPreset::pendingApply),
    field("sessionIdentity", &SavedPreset::sessionIdentity),
};

void to_json(Json& json, const SavedPreset& preset) {
    writeFields(json, preset, savedPresetFields);
}

void from_json(const Json& json, SavedPreset& preset) {
    // The preset is assigned only once the whole record has decoded, so a decode that throws
    // leaves it unchanged.
    preset = decodedFields(json, savedPresetFields);
}

}  // namespace lumora
