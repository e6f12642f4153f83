#include "app/InstanceDataFolder.h"

#include <system_error>

namespace lumora {

std::filesystem::path instanceDataFolder(const std::filesystem::path& storageRoot) {
    std::error_code error;
    auto folder = std::filesystem::weakly_canonical(storageRoot, error);
    if (error) {
        // A folder on the way that cannot be read: the path as written is the best name left.
        folder = storageRoot.lexically_normal();
    }
    if (!folder.has_filename() && folder.has_relative_path()) {
        folder = folder.parent_path();
    }
    return folder;
}

}  // namespace lumora
