#pragma once

#include <expected>
#include <functional>
#include <string>

#include "model/OrvoSettings.h"

namespace lumora {

// The strip's settings record as a feature reads and changes it. A change is published at
// once and written to the shared settings file, or undone when that write fails. The record stays
// in place for the strip's life and a change assigns only the fields it changes, so a reference to
// the record, or into a field that a later change leaves alone, stays valid.
struct SettingsAccess {
    std::function<const OrvoSettings&()> read;
    // Undone when the write fails; the outcome says so.
    std::function<std::expected<void, std::string>(const std::function<void(OrvoSettings&)>&)>
        changeAndStore;
    // For what only arranges the strip (which panel is open): kept even when the write fails,
    // since the user still needs the panel; the next write of the record stores it.
    std::function<void(const std::function<void(OrvoSettings&)>&)> changeAndTryStore;
};

}  // namespace lumora
