#include "support/FullDisk.h"

#include <cerrno>

namespace lumora::platform {

FullDisk::Fault FullDisk::fault() const {
    return [state = state_](const std::filesystem::path&) -> std::optional<int> {
        if (!state->full) {
            return std::nullopt;
        }
        ++state->refused;
        return ENOSPC;
    };
}

}  // namespace lumora::platform
