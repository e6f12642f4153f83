/*
 * Every change runs the same path: read loads the complete list from storage, the list is edited
 * in memory, and write stores it whole and returns it with a status line. A failure on the way
 * returns before the storage is written, so the stored list stays as it was. presetToLoad uses the
 * same read but changes nothing.
 */
#include "camera/settings/NamedCameraPresets.h"

#include <fmt/format.h>

#include <algorithm>

#include "camera/CameraPresetStore.h"
#include "camera/values/CameraControlRequest.h"
#include "storage/OrvoStorage.h"

namespace lumora {

std::expected<NamedCameraPresets::Presets, std::string> NamedCameraPresets::read() const {
    return store_.storage().loadNamedCameraSettingsPresets();
}

std::expected<NamedCameraPresets::Change, std::string> NamedCameraPresets::save(
    std::string_view name, const std::optional<SavedPreset>& saved) {
    if (!saved) {
        return std::unexpected(description(CameraSettingsPresetError::noSavedSettings));
    }
    auto presets = read();
    if (!presets) {
        return std::unexpected(presets.error());
    }
    const CameraSettings values{.iso = saved->iso,
                                .shutter = saved->shutter,
                                .aperture = saved->aperture,
                                .lens = saved->lens};
    // The list is moved into the call, so from here on only created holds it.
    auto created = CameraPresetStore::createNamedPreset(name, values, std::move(*presets));
    if (!created) {
        return std::unexpected(description(created.error()));
    }
    return write(std::move(*created), "Camera preset saved");
}

std::expected<NamedCameraPresets::Change, std::string> NamedCameraPresets::remove(
    const std::set<Uuid>& ids) {
    if (ids.empty()) {
        return std::unexpected(std::string());
    }
    auto presets = read();
    if (!presets) {
        return std::unexpected(presets.error());
    }
    const auto removed =
        std::erase_if(*presets, [&](const auto& preset) { return ids.contains(preset.id); });
    // The ids are distinct, so the counts agree when each id removed one preset: two ids of which
    // one is found give 1 against 2. The erase touched the local copy only, so returning here
    // leaves the stored list whole.
    if (removed != ids.size()) {
        return std::unexpected(description(CameraSettingsPresetError::notFound));
    }
    return write(std::move(*presets),
                 fmt::format("Deleted {} camera preset{}", ids.size(), ids.size() == 1 ? "" : "s"));
}

std::expected<OrvoHelperCameraSettingsPreset, std::string> NamedCameraPresets::presetToLoad(
    const Uuid& id) const {
    const auto presets = read();
    if (!presets) {
        return std::unexpected(presets.error());
    }
    const auto found = std::ranges::find(*presets, id, &OrvoHelperCameraSettingsPreset::id);
    if (found == presets->end()) {
        return std::unexpected(description(CameraSettingsPresetError::notFound));
    }
    // The lens has no place in a request, so a preset that holds nothing but a lens is refused
    // here, as is one whose aperture "0" is its only value.
    const CameraControlRequest request{
        .iso = found->iso, .shutter = found->shutter, .aperture = found->aperture};
    if (request.requestedFields().empty()) {
        return std::unexpected(description(CameraSettingsPresetError::noSavedSettings));
    }
    return *found;
}

std::expected<NamedCameraPresets::Change, std::string> NamedCameraPresets::write(
    Presets presets, std::string statusMessage) {
    // The save must come before the move below, which empties the local list.
    if (auto written = store_.storage().saveNamedCameraSettingsPresets(presets); !written) {
        return std::unexpected(written.error());
    }
    return Change{.presets = std::move(presets), .statusMessage = std::move(statusMessage)};
}

}  // namespace lumora
