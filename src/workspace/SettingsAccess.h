#pragma once

#include <functional>

#include "model/OrvoSettings.h"

namespace lumora {

// The strip's settings record as a feature reads and changes it. A change is published at
// once and written to the shared settings file.
struct SettingsAccess {
    std::function<const OrvoSettings&()> read;
    std::function<void(const std::function<void(OrvoSettings&)>&)> changeAndStore;
};

}  // namespace lumora
