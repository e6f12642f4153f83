#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/Uuid.h"

namespace lumora {

// How Lumora names its copy of one style save: the session's folder below the managed styles
// folder and the copy's file name, which carries the new entry's identifier so that a second
// save for the same Set never lands on the first one's copy.
struct ManagedCaptureOneStyleContext {
    int setSlot = 0;
    std::string sessionFolderName;
    // The copy's file name without its extension.
    std::string managedStyleName;
    // The session folder and the Set style name as one sanitised name; carried along, files
    // are named by `managedStyleName` only.
    std::string nativeStyleName;

    bool operator==(const ManagedCaptureOneStyleContext&) const = default;

    // `sessionName` is the Set's open session's name, none without one; the placeholder
    // "No Session" counts as none. `labelStyle` is the settings' Set label style.
    static ManagedCaptureOneStyleContext forSet(int setSlot,
                                                const std::optional<std::string>& sessionName,
                                                std::string_view labelStyle,
                                                std::string_view setName, const Uuid& newID);
};

}  // namespace lumora
