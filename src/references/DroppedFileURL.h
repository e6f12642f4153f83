#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace lumora {

// The local file a dropped item names: only a "file:" URL with no host (or "localhost") and an
// absolute, percent-decoded path. Anything else, a web link whose path happens to name a local
// file included, names none.
std::optional<std::filesystem::path> droppedFileURL(std::string_view text);

}  // namespace lumora
