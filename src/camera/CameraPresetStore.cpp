/*
 * Checks and adds named presets and decides whether a saved preset belongs to the current session.
 * Creating one works on a list passed by value and returns either the extended, sorted list or the
 * first error met, so a failed attempt leaves the caller's list as it was. Saving the result is up
 * to the caller.
 */
#include "camera/CameraPresetStore.h"

#include <algorithm>

#include "camera/values/CameraControlRequest.h"
#include "camera/values/ExposureValues.h"
#include "model/Uuid.h"
#include "text/Text.h"

namespace lumora {

namespace {

std::string presetTitle(const OrvoHelperCameraSettingsPreset& preset) {
    return presetDisplayTitle(preset.name, preset.iso, preset.shutter, preset.aperture);
}

}  // namespace

void CameraPresetStore::setSessionIdentityProvider(SessionIdentityProvider provider) {
    sessionIdentityProvider_ = std::move(provider);
}

bool CameraPresetStore::isPresetInCurrentSession(const SavedPreset& preset) const {
    // Without a provider each preset counts as current. With one, an identity missing on either
    // side means no match, so two unknown sessions are not taken as equal.
    if (!sessionIdentityProvider_) {
        return true;
    }
    const auto current = sessionIdentityProvider_(preset.setSlot);
    return current && preset.sessionIdentity && *current == *preset.sessionIdentity;
}

std::expected<std::vector<OrvoHelperCameraSettingsPreset>, CameraSettingsPresetError>
CameraPresetStore::createNamedPreset(std::string_view name, const CameraSettings& settings,
                                     std::vector<OrvoHelperCameraSettingsPreset> presets) {
    const std::string trimmedName = text::trimmedWhiteSpace(name);
    // Length is counted in graphemes after trimming, so an accented letter counts once however it
    // is encoded. Empty, overlong and control-character names share one error.
    if (trimmedName.empty() || text::graphemeCount(trimmedName) > maximumNameLength ||
        text::containsControlCharacter(trimmedName)) {
        return std::unexpected(CameraSettingsPresetError::nameRequired);
    }
    if (CameraControlRequest::from(settings).requestedFields().empty()) {
        return std::unexpected(CameraSettingsPresetError::noSavedSettings);
    }
    const std::string title =
        presetDisplayTitle(trimmedName, settings.iso, settings.shutter, settings.aperture);
    const std::string foldedTitle = text::lowercased(title);
    // Compares display titles, not bare names, and ignores case, so the clash is judged on the
    // title built from name and exposure values.
    if (std::ranges::any_of(presets, [&](const auto& preset) {
            return text::compareLocalized(text::lowercased(presetTitle(preset)), foldedTitle) == 0;
        })) {
        return std::unexpected(CameraSettingsPresetError::duplicateName);
    }
    presets.push_back(OrvoHelperCameraSettingsPreset{
        .id = Uuid::random(),
        .name = title,
        .iso = settings.iso,
        .shutter = settings.shutter,
        .aperture = settings.aperture,
        .lens = settings.lens,
    });
    sortedByDisplayTitle(presets);
    return presets;
}

// Sorts in place; presets with equal titles keep their order.
void CameraPresetStore::sortedByDisplayTitle(std::vector<OrvoHelperCameraSettingsPreset>& presets) {
    std::ranges::stable_sort(presets, [](const auto& a, const auto& b) {
        return text::compareLocalizedStandard(presetTitle(a), presetTitle(b)) < 0;
    });
}

}  // namespace lumora
