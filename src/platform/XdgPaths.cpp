/*
 * Finds the user's data, configuration and cache folders through an injected variable lookup. A
 * variable counts only when it holds an absolute path, which is then brought to one normal
 * spelling; otherwise a default below HOME takes its place. The process's own lookup fills in an
 * unset HOME from the password database, so the folder rules treat it like a variable that was
 * set.
 */
#include "platform/XdgPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace lumora::platform {

namespace {

std::optional<std::string> passwordDatabaseHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no size, and 16384 bytes serve instead. The texts in
    // entry point into this buffer, so the home folder is copied into a string before it goes.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is reported as success with found left null, so both are checked.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir) {
        return std::nullopt;
    }
    return std::string(found->pw_dir);
}

// The conventions ask that relative paths in these variables be ignored as invalid.
std::optional<std::filesystem::path> absoluteFolder(const EnvironmentLookup& lookup,
                                                    std::string_view name) {
    const auto value = lookup(name);
    if (!value || value->empty()) {
        return std::nullopt;
    }
    std::filesystem::path folder(*value);
    if (!folder.is_absolute()) {
        return std::nullopt;
    }
    return normalFolder(folder);
}

}  // namespace

std::filesystem::path normalFolder(const std::filesystem::path& folder) {
    auto normal = std::filesystem::absolute(folder).lexically_normal();
    // A closing slash leaves an empty last part: "/home/u/" has no filename, and its parent path
    // is "/home/u". The root has no filename either and is kept as it is.
    if (!normal.has_filename() && normal != normal.root_path()) {
        normal = normal.parent_path();
    }
    return normal;
}

EnvironmentLookup processEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        const std::string variable(name);
        if (const char* value = std::getenv(variable.c_str())) {
            return std::string(value);
        }
        // Reached only when HOME is unset; an empty HOME was returned above and later counts as
        // absent.
        if (variable == "HOME") {
            return passwordDatabaseHome();
        }
        return std::nullopt;
    };
}

std::expected<XdgPaths, std::string> XdgPaths::fromEnvironment(const EnvironmentLookup& lookup) {
    const auto dataHome = absoluteFolder(lookup, "XDG_DATA_HOME");
    const auto configHome = absoluteFolder(lookup, "XDG_CONFIG_HOME");
    // With both folders given, HOME is never looked up, so a missing one is no failure here.
    if (dataHome && configHome) {
        return XdgPaths{*dataHome, *configHome};
    }
    const auto home = absoluteFolder(lookup, "HOME");
    if (!home) {
        return std::unexpected(
            "The home folder is unknown: HOME is not set to an absolute path, so the data and "
            "configuration folders cannot be found.");
    }
    return XdgPaths{dataHome.value_or(*home / ".local" / "share"),
                    configHome.value_or(*home / ".config")};
}

std::optional<std::filesystem::path> XdgPaths::cacheHome(const EnvironmentLookup& lookup) {
    if (auto cache = absoluteFolder(lookup, "XDG_CACHE_HOME")) {
        return cache;
    }
    if (auto home = absoluteFolder(lookup, "HOME")) {
        return *home / ".cache";
    }
    return std::nullopt;
}

}  // namespace lumora::platform
