#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/AtomicFile.h"

namespace lumora {

// A file whose reader could not decode it reads as empty; writing over it would lose whatever
// the user had in it for good. Its bytes are first kept beside it as "<name>.unreadable" (or
// "<name>.unreadable-<n>", the first name that holds nothing, so that an earlier kept copy is
// never replaced) and the kept copy is logged. On failure nothing may be written over it.
std::expected<std::filesystem::path, std::string> keepUnreadableCopy(
    const std::filesystem::path& target, std::string_view bytes,
    const platform::WriteStepObserver& observer = {});

// The same for a file that nothing may write over or act on any more, renamed rather than copied
// (its bytes may not even be readable); nothing else is touched. On failure it stays in place.
std::expected<std::filesystem::path, std::string> moveUnreadableFileAside(
    const std::filesystem::path& target);

// Before a write over a target whose bytes could not be read at all (a file too large or barred
// to the user, a FIFO, a socket, a device): whatever is there is renamed aside, as the write
// would lose it. A folder stays where it is, the user's own as it may be: the write fails on it
// and says so. A target with nothing at its name is left as it is.
std::expected<void, std::string> setAsideWhatCouldNotBeRead(const std::filesystem::path& target);

// The file a kept copy was kept for ("settings.json.unreadable-2" gives "settings.json"); any
// other name stays as it is.
std::string_view keptForName(std::string_view name);

}  // namespace lumora
