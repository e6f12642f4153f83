#pragma once

#include <string>

namespace lumora {

// The refusals of the named camera preset features, each with the text the user sees.
enum class CameraSettingsPresetError { nameRequired, duplicateName, noSavedSettings, notFound };

std::string description(CameraSettingsPresetError error);

}  // namespace lumora
