#include "model/SavedPreset.h"

#include "model/detail/CanonicalText.h"

namespace lumora {

bool SavedPreset::operator==(const SavedPreset& other) const {
    return detail::sameText(cameraID, other.cameraID) && setSlot == other.setSlot &&
           detail::sameText(iso, other.iso) && detail::sameText(shutter, other.shutter) &&
           detail::sameText(aperture, other.aperture) && detail::sameText(lens, other.lens) &&
           savedAt == other.savedAt && pendingApply == other.pendingApply &&
           detail::sameOptionalText(sessionIdentity, other.sessionIdentity);
}

void to_json(Json& json, const SavedPreset& preset) {
    json = Json::object();
    writeField(json, "cameraID", preset.cameraID);
    writeField(json, "setSlot", preset.setSlot);
    writeField(json, "iso", preset.iso);
    writeField(json, "shutter", preset.shutter);
    writeField(json, "aperture", preset.aperture);
    writeField(json, "lens", preset.lens);
    writeField(json, "savedAt", preset.savedAt);
    writeField(json, "pendingApply", preset.pendingApply);
    writeField(json, "sessionIdentity", preset.sessionIdentity);
}

void from_json(const Json& json, SavedPreset& preset) {
    SavedPreset decoded;
    requireField(json, "cameraID", decoded.cameraID);
    requireField(json, "setSlot", decoded.setSlot);
    readField(json, "iso", decoded.iso);
    readField(json, "shutter", decoded.shutter);
    readField(json, "aperture", decoded.aperture);
    readField(json, "lens", decoded.lens);
    readField(json, "savedAt", decoded.savedAt);
    readField(json, "pendingApply", decoded.pendingApply);
    readField(json, "sessionIdentity", decoded.sessionIdentity);
    preset = std::move(decoded);
}

}  // namespace lumora
