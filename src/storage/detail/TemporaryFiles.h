#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace lumora::detail {

// Removes the temporary files that atomic writes cut short left directly in the folder, for
// the files the predicate names; nothing else is touched, and failures are ignored.
void removeTemporaryFilesOf(const std::filesystem::path& folder,
                            const std::function<bool(std::string_view fileName)>& isOwnFile);

}  // namespace lumora::detail
