#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/SettingsEnumerations.h"
#include "model/Uuid.h"

namespace lumora {

// Where the stores get fresh identities from: random ones in the app, a counted sequence in
// tests.
using UuidSource = std::function<Uuid()>;

// The list of a library that a scope shows: "general" for the shared list whatever the slot,
// else "slot" and the Set slot in decimal, a slot below 1 counting as 1.
std::string libraryScopeKey(ReferenceFileScope scope, int setSlot);

// A name safe for the file system: every run of characters outside A-Z, a-z, 0-9, ".", "_",
// space and "-" becomes one "_", and dots, underscores and white space are trimmed from both
// ends. With an extension, the name's own extension is replaced by it first. The fallback
// stands for a name with nothing left.
std::string sanitizedFileName(std::string_view name, std::optional<std::string_view> extension,
                              std::string_view fallback);

// The folder a session's files are kept under: the last path component of the session name
// or path without its extension, cleaned as above; "Unassigned Session" when nothing is left.
std::string sessionFolderName(std::string_view sessionName);

// The file's path relative to the root, components joined by "/", both with "." and ".."
// resolved; the file's last path component when it does not lie under the root.
std::string relativeStoragePath(const std::filesystem::path& root,
                                const std::filesystem::path& file);

}  // namespace lumora
