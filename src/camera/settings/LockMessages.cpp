#include "camera/settings/LockMessages.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "camera/values/CameraSettingValues.h"
#include "camera/values/ExposureValues.h"
#include "camera/values/detail/ValueText.h"

namespace lumora {

std::string lockWarningMessage(const std::vector<CameraControlField>& fields,
                               const CameraSettings& shot, const CameraSettings& target) {
    std::vector<std::string> parts;
    for (auto field : fields) {
        parts.push_back(fmt::format("{} {} vs target {}", fieldTitle(field),
                                    settingValue(shot, field), settingValue(target, field)));
    }
    return fmt::format("Lock warning: last shot {}", fmt::join(parts, ", "));
}

std::string queuedApplyMessage(const CameraSettings& requested, const CameraSettings& applied) {
    std::vector<std::string> parts;
    for (auto field :
         {CameraControlField::iso, CameraControlField::shutter, CameraControlField::aperture}) {
        const auto requestedKey = cameraValueComparisonKey(settingValue(requested, field), field);
        // A field the queue left blank was not written: whatever the camera reads there was
        // not applied and is not reported.
        if (requestedKey == noCameraValue) {
            continue;
        }
        if (requestedKey != cameraValueComparisonKey(settingValue(applied, field), field)) {
            // The message names ISO by its title and the others in running text.
            auto label = field == CameraControlField::iso
                             ? std::string(fieldTitle(field))
                             : camera_detail::lowered(fieldTitle(field));
            parts.push_back(fmt::format("{} {}", label, settingValue(applied, field)));
        }
    }
    if (parts.empty()) {
        return "Applied queued camera settings";
    }
    return fmt::format("Applied queued settings at {}", fmt::join(parts, ", "));
}

}  // namespace lumora
