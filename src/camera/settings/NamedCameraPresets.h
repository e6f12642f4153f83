#pragma once

#include <expected>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/OrvoHelperCameraSettingsPreset.h"
#include "model/SavedPreset.h"
#include "model/Uuid.h"

namespace lumora {

class CameraPresetStore;

// The named camera presets file ("presets/namedCameraSettings.json"), read afresh for every
// change because another strip or the mobile helper may have written it since. A file that
// cannot be read or decoded is an error and is never written over. Errors are the status text.
class NamedCameraPresets {
public:
    using Presets = std::vector<OrvoHelperCameraSettingsPreset>;

    // The list as written, and the status line that reports it.
    struct Change {
        Presets presets;
        std::string statusMessage;

        bool operator==(const Change&) const = default;
    };

    explicit NamedCameraPresets(CameraPresetStore& store) : store_(store) {}

    // A missing file holds no presets.
    std::expected<Presets, std::string> read() const;
    // A new preset from a Set's saved settings (none when the Set has none).
    std::expected<Change, std::string> save(std::string_view name,
                                            const std::optional<SavedPreset>& saved);
    // Every id must still be in the file, else nothing is removed. No ids: nothing to do and
    // nothing to say, so the error text is empty.
    std::expected<Change, std::string> remove(const std::set<Uuid>& ids);
    // The preset to load: still in the file and with a value the camera can take.
    std::expected<OrvoHelperCameraSettingsPreset, std::string> presetToLoad(const Uuid& id) const;

private:
    std::expected<Change, std::string> write(Presets presets, std::string statusMessage);

    CameraPresetStore& store_;
};

}  // namespace lumora
