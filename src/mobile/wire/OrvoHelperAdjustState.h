#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "model/CaptureOneAdjustState.h"
#include "model/Date.h"
#include "model/StoredFields.h"
#include "model/Uuid.h"

namespace lumora {

// The selected preset of one Adjust bank.
struct OrvoHelperAdjustReference {
    // Empty when the bank has no selection.
    std::string name;
    std::optional<Date> savedAt;
    bool isApplied = false;
    bool isEnabled = false;

    bool operator==(const OrvoHelperAdjustReference&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperAdjustReference>) {
    using Reference = OrvoHelperAdjustReference;
    return std::tuple{
        requiredField("name", &Reference::name),
        field("savedAt", &Reference::savedAt),
        requiredField("isApplied", &Reference::isApplied),
        requiredField("isEnabled", &Reference::isEnabled),
    };
}

// One saved Adjust preset; its saved value stays on the computer. Identity: id.
struct OrvoHelperAdjustmentPreset {
    Uuid id;
    std::string name;

    bool operator==(const OrvoHelperAdjustmentPreset&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperAdjustmentPreset>) {
    using Preset = OrvoHelperAdjustmentPreset;
    return std::tuple{
        requiredField("id", &Preset::id),
        requiredField("name", &Preset::name),
    };
}

// One Adjust tool's saved presets.
struct OrvoHelperAdjustmentPresetBank {
    std::vector<OrvoHelperAdjustmentPreset> entries;
    // As stored, even when it names no entry.
    std::optional<Uuid> selectedID;

    bool operator==(const OrvoHelperAdjustmentPresetBank&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperAdjustmentPresetBank>) {
    using Bank = OrvoHelperAdjustmentPresetBank;
    return std::tuple{
        requiredField("entries", &Bank::entries),
        field("selectedID", &Bank::selectedID),
    };
}

// The tool's bank of the state as the apps and the Adjust views list it: each entry's id and
// name in order, and the selection exactly as stored.
OrvoHelperAdjustmentPresetBank helperPresetBank(const CaptureOneAdjustState& state,
                                                CaptureOneAdjustTool tool);

// The result of the last Adjust action of a Set.
struct OrvoHelperAdjustmentFeedback {
    // "styles", "guides", "overlays" or "exports".
    std::string tool;
    std::string message;
    bool failed = false;
    bool isWorking = false;

    bool operator==(const OrvoHelperAdjustmentFeedback&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperAdjustmentFeedback>) {
    using Feedback = OrvoHelperAdjustmentFeedback;
    return std::tuple{
        requiredField("tool", &Feedback::tool),
        requiredField("message", &Feedback::message),
        requiredField("failed", &Feedback::failed),
        requiredField("isWorking", &Feedback::isWorking),
    };
}

// One Set's Adjust state as the apps show it.
struct OrvoHelperAdjustState {
    std::string selectedTool;
    OrvoHelperAdjustReference savedStyle;
    OrvoHelperAdjustReference savedGuides;
    OrvoHelperAdjustReference savedOverlay;
    std::optional<OrvoHelperAdjustReference> savedExportRecipes;
    // Keyed by tool: "styles", "guides", "overlays", "exports".
    std::optional<std::map<std::string, OrvoHelperAdjustmentPresetBank>> presetBanks;
    std::optional<OrvoHelperAdjustmentFeedback> feedback;

    bool operator==(const OrvoHelperAdjustState&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperAdjustState>) {
    using State = OrvoHelperAdjustState;
    return std::tuple{
        requiredField("selectedTool", &State::selectedTool),
        requiredField("savedStyle", &State::savedStyle),
        requiredField("savedGuides", &State::savedGuides),
        requiredField("savedOverlay", &State::savedOverlay),
        field("savedExportRecipes", &State::savedExportRecipes),
        field("presetBanks", &State::presetBanks),
        field("feedback", &State::feedback),
    };
}

}  // namespace lumora
