#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "model/Uuid.h"

namespace lumora {

// One of the six Scripter slots. Identity: id (0 to 5); the user sees the slot number id + 1.
struct ScripterSlot {
    int id = 0;
    // The installed copy of the slot's script inside the slot's folder; none: the slot is empty.
    std::optional<std::filesystem::path> scriptURL;

    bool operator==(const ScripterSlot&) const = default;

    // "Slot N" when empty, else the script's file name without its extension.
    std::string displayName() const;
    bool hasScript() const { return scriptURL.has_value(); }
};

// A saved copy of the six slots, named after its folder under "Presets". Identity: name.
struct ScripterPreset {
    std::string name;

    bool operator==(const ScripterPreset&) const = default;
};

// The content of the Scripter's alert. Every error gets a new id, so the same texts shown twice
// are two alerts.
struct ScripterPresentedError {
    Uuid id;
    std::string title;
    std::string message;

    bool operator==(const ScripterPresentedError&) const = default;
};

// An error of the Scripter's own file work: the domain "Lumora.Scripter" with its codes for the
// store's own refusals, "Lumora.Files" for what the file system refused.
struct ScripterError {
    static constexpr const char* scripterDomain = "Lumora.Scripter";
    static constexpr const char* filesDomain = "Lumora.Files";
    // The preset name is empty, "." or ".." once cleaned.
    static constexpr int invalidPresetName = 1;
    // The preset's folder is gone.
    static constexpr int presetNotFound = 2;

    std::string domain = filesDomain;
    int code = 0;
    std::string localizedDescription;

    bool operator==(const ScripterError&) const = default;

    static ScripterError files(std::string description) {
        return ScripterError{filesDomain, 0, std::move(description)};
    }
};

// The answer to a run request of a paired device.
struct ScripterHelperRunResult {
    bool success = false;
    std::string message;

    bool operator==(const ScripterHelperRunResult&) const = default;
};

}  // namespace lumora
