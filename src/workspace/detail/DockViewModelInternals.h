#pragma once

#include <algorithm>
#include <string>
#include <utility>

#include "platform/Executor.h"
#include "platform/RunLoop.h"
#include "workspace/DockViewModel.h"

// The small functions the workspace's controllers share.

namespace lumora {

namespace detail {

// Workspace numbers given to Set and session operations act on workspace 1 or 2.
inline int clampedWorkspace(int workspace) {
    return workspace < 2 ? 1 : 2;
}

inline bool isStorageSlot(int slot) {
    return slot >= 1 && slot <= DockViewModel::maxSetStorageSlots;
}

inline const std::vector<int>& listOrEmpty(const SlotMap<std::vector<int>>& lists, int workspace) {
    static const std::vector<int> empty;
    auto found = lists.find(workspace);
    return found == lists.end() ? empty : found->second;
}

inline bool contains(const std::vector<int>& list, int slot) {
    return std::find(list.begin(), list.end(), slot) != list.end();
}

// The number of Sets of workspace 1, never below 1.
inline int visibleSetCount(const OrvoSettings& settings) {
    return std::max<int>(1, static_cast<int>(listOrEmpty(settings.sessionSetSlots, 1).size()));
}

}  // namespace detail
}  // namespace lumora
