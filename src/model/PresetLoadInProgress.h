#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/JsonFwd.h"
#include "model/SettingsEnumerations.h"

namespace lumora {

// A whole-workspace preset load that has begun in one workspace and not yet written its last
// file: what a start needs to finish it the same way (the preset, where it was read from, and
// the slots the load chose before it changed anything).
struct PresetLoadInProgress {
    // The preset name as the load was asked for it.
    std::string name;
    SessionWorkflowMode sessionWorkflowMode = SessionWorkflowMode::single;
    int workspace = 1;
    // The workspace's Set list before the load.
    std::vector<int> replacedSetSlots;
    // The slots the preset's Sets land on, in the preset's order.
    std::vector<int> targetSetSlots;
    // The settings' next free storage slot once the load had taken its new slots.
    int nextSetStorageSlot = 1;

    bool operator==(const PresetLoadInProgress&) const = default;
};

void to_json(Json& json, const PresetLoadInProgress& load);
// Every key is required.
void from_json(const Json& json, PresetLoadInProgress& load);

// The preset's name from a record's bytes that may not decode (cut short, or damaged after the
// name): none unless the record's top-level "name" is read whole before anything goes wrong.
std::optional<std::string> presetLoadNameOf(std::string_view bytes);

}  // namespace lumora
