#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace lumora::detail {

// The description a file-system failure is logged with: which item, and why.
inline std::string describeFileError(const std::filesystem::path& item, std::error_code error) {
    return "\"" + item.string() + "\": " + error.message();
}

// Creates the folder and every missing folder above it; an existing folder is fine.
inline std::expected<void, std::string> createFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return std::unexpected(describeFileError(folder, error));
    }
    return {};
}

}  // namespace lumora::detail
