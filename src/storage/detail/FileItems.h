#pragma once

#include <filesystem>
#include <system_error>

namespace lumora::detail {

// Anything at the path, a dangling symbolic link included.
inline bool somethingExists(const std::filesystem::path& item) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(item, ignored));
}

}  // namespace lumora::detail
