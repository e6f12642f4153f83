#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumora::platform {

// One environment variable by name, or no value when it is unset. Injected so that tests can
// describe an environment without changing the process's own.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment; HOME falls back to the user's entry in the password database when
// the variable is unset, as the shell would have set it.
EnvironmentLookup processEnvironment();

// The folder's absolute path without "." and ".." steps or a closing "/", taken as written: "..",
// after a link goes back up the path as written, and a folder named on the way need not exist.
// Every use of a folder goes by this one spelling, so that making it, locking it and writing
// into it reach the same place.
std::filesystem::path normalFolder(const std::filesystem::path& folder);

// The user's base folders after the XDG conventions, and the folders of ours below them.
struct XdgPaths {
    std::filesystem::path dataHome;    // $XDG_DATA_HOME, else ~/.local/share
    std::filesystem::path configHome;  // $XDG_CONFIG_HOME, else ~/.config

    bool operator==(const XdgPaths&) const = default;

    // Unset, empty or relative XDG variables count as absent and take their defaults below
    // HOME; the folders are in their normal spelling. Fails only when a default is needed and HOME
    // is unset or relative.
    static std::expected<XdgPaths, std::string> fromEnvironment(const EnvironmentLookup& lookup);

    // The folder that holds the storage root and, beside it, the legacy storage folders.
    std::filesystem::path applicationSupportFolder() const { return dataHome; }
    std::filesystem::path storageRoot() const { return dataHome / "Lumora"; }
    // The Scripter's slots, presets and support script; the bridge reads Auto Export's marker
    // and helper there.
    std::filesystem::path scripterFolder() const {
        return applicationSupportFolder() / "Lumora" / "Scripter";
    }
    std::filesystem::path configFolder() const { return configHome / "Lumora"; }
    std::filesystem::path defaultsFile() const { return configFolder() / "defaults.json"; }
    // Where the desktop looks for the programs to start at login.
    std::filesystem::path autostartFolder() const { return configHome / "autostart"; }

    // $XDG_CACHE_HOME, else ~/.cache; none when neither can be found.
    static std::optional<std::filesystem::path> cacheHome(const EnvironmentLookup& lookup);
};

}  // namespace lumora::platform
