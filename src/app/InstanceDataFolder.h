#pragma once

#include <filesystem>

namespace lumora {

// The data folder that one running Lumora stands for, as the folder itself rather than the
// text that reached it: a symbolic link, "." and ".." steps and a trailing "/" all lead to the
// same answer. The part of the path that does not exist yet (a first start) is kept as
// written, normalised, below the resolved part that exists.
std::filesystem::path instanceDataFolder(const std::filesystem::path& storageRoot);

}  // namespace lumora
