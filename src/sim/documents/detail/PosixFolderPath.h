#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace lumora::sim::detail {

// What `POSIX path of (... as alias)` gives for a document folder: the path with a trailing
// "/", and only when the folder exists (the alias cannot be made otherwise, and the scripts'
// `try` leaves the text empty).
inline std::string posixFolderPath(const std::filesystem::path& folder) {
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        return {};
    }
    std::string path = folder.string();
    if (!path.ends_with('/')) {
        path += '/';
    }
    return path;
}

}  // namespace lumora::sim::detail
