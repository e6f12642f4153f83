#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumora::platform {

// Replaces the file in one step: the bytes go to a temporary file beside it, are flushed to
// disk and renamed over the target, so a reader sees the old file or the new one, never a
// part. On failure the old file is left whole and the error's description is returned.
std::expected<void, std::string> writeFileAtomically(const std::filesystem::path& target,
                                                     std::string_view bytes);

// The whole file, or no value when it is missing or cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

}  // namespace lumora::platform
