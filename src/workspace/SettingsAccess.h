#pragma once

#include <functional>

#include "model/OrvoSettings.h"

namespace lumora {

// The strip's settings record as a feature reads and changes it. A change is published at
// once and written to the shared settings file. The record stays in place for the strip's
// life and a change assigns only the fields it changes, so a reference to the record, or into
// a field that a later change leaves alone, stays valid.
struct SettingsAccess {
    std::function<const OrvoSettings&()> read;
    std::function<void(const std::function<void(OrvoSettings&)>&)> changeAndStore;
};

}  // namespace lumora
