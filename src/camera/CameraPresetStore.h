#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "camera/CameraSettingsPresetError.h"
#include "model/CameraSettings.h"
#include "model/OrvoHelperCameraSettingsPreset.h"
#include "model/SavedPreset.h"

namespace lumora {

class OrvoStorage;

// Decides whether saved camera settings belong to the session open now, and creates named
// camera presets. The named-preset file is read and written by the caller through storage().
class CameraPresetStore {
public:
    static constexpr std::size_t maximumNameLength = 80;

    // Set slot -> identity of the session assigned to its workspace; none when unknown.
    using SessionIdentityProvider = std::function<std::optional<std::string>(int setSlot)>;

    explicit CameraPresetStore(OrvoStorage& storage) : storage_(storage) {}

    // The owner installs it right after construction and clears it before it goes away.
    void setSessionIdentityProvider(SessionIdentityProvider provider);
    // Without a provider every saved preset counts as current.
    bool isPresetInCurrentSession(const SavedPreset& preset) const;
    // The list with a new preset named by its display title, sorted; the list is unchanged
    // when the name, the values or a duplicate title refuse it.
    static std::expected<std::vector<OrvoHelperCameraSettingsPreset>, CameraSettingsPresetError>
    createNamedPreset(std::string_view name, const CameraSettings& settings,
                      std::vector<OrvoHelperCameraSettingsPreset> presets);
    // Stable, by display title in file-manager order.
    static void sortedByDisplayTitle(std::vector<OrvoHelperCameraSettingsPreset>& presets);
    OrvoStorage& storage() { return storage_; }

private:
    OrvoStorage& storage_;
    SessionIdentityProvider sessionIdentityProvider_;
};

}  // namespace lumora
