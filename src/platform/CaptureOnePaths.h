#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "platform/XdgPaths.h"

namespace lumora::platform {

// The outside application's own folders: where it keeps styles and guides and where it looks
// for scripts. They lie below one root, which is the user's home folder for the real
// application and the simulated application's own folder when the simulator runs, so that a
// simulated run never touches the user's real folders.
struct CaptureOnePaths {
    std::filesystem::path root;

    bool operator==(const CaptureOnePaths&) const = default;

    // Below the user's home folder; fails when HOME is unset or relative.
    static std::expected<CaptureOnePaths, std::string> forUser(const EnvironmentLookup& lookup);

    std::filesystem::path applicationSupportFolder() const {
        return root / "Library" / "Application Support" / "Capture One";
    }
    std::filesystem::path stylesFolder() const { return applicationSupportFolder() / "Styles"; }
    std::filesystem::path guidesFolder() const { return applicationSupportFolder() / "Guides"; }

    std::filesystem::path scriptsFolder() const {
        return root / "Library" / "Scripts" / "Capture One Scripts";
    }
    // Scripts the application runs by itself, such as a capture done script of old.
    std::filesystem::path backgroundScriptsFolder() const {
        return scriptsFolder() / "Background Scripts";
    }
    // Where scripts moved out of the application's way are kept.
    std::filesystem::path disabledScriptsFolder() const {
        return scriptsFolder() / "Disabled Scripts";
    }
};

}  // namespace lumora::platform
