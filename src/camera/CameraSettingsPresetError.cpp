/*
 * Gives the sentence shown to the user for a refused preset.
 */
#include "camera/CameraSettingsPresetError.h"

namespace lumora {

std::string description(CameraSettingsPresetError error) {
    switch (error) {
        case CameraSettingsPresetError::nameRequired:
            // The 80 here is plain text, so it has to change together with
            // CameraPresetStore::maximumNameLength.
            return "Enter a preset name (up to 80 characters).";
        case CameraSettingsPresetError::duplicateName:
            return "A camera preset with that name and exposure settings already exists. Choose "
                   "another name.";
        case CameraSettingsPresetError::noSavedSettings:
            return "Save camera settings first, then create a preset.";
        case CameraSettingsPresetError::notFound:
            return "That camera preset is no longer available.";
    }
    // Reached for a value outside the enumerators; without a default case, compilers can warn
    // about an unhandled one.
    return {};
}

}  // namespace lumora
