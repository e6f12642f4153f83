/*
 * Builds the callback that decides, write by write, whether the disk is full.
 */
#include "support/FullDisk.h"

#include <cerrno>

namespace lumora::platform {

FullDisk::Fault FullDisk::fault() const {
    // Captures the shared state, not the disk, so the callback may outlive it.
    return [state = state_](const std::filesystem::path&) -> std::optional<int> {
        ++state->asked;
        // With room for 2, the count goes 1, 0, then -1: two writes pass and the third is refused.
        if (state->roomFor && --*state->roomFor < 0) {
            state->full = true;
            state->roomFor.reset();
        }
        if (!state->full) {
            return std::nullopt;
        }
        ++state->refused;
        return ENOSPC;
    };
}

}  // namespace lumora::platform
