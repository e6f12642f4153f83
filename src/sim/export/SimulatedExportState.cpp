/*
 * Finds recipes by exact name and carries out the timed file steps of exports. The steps that are
 * due leave the shared list under the lock, but the disk work happens after it is released, so
 * slow writes do not block schedule. A step is removed before it runs and is not retried if it
 * fails.
 */
#include "sim/export/SimulatedExportState.h"

#include <algorithm>
#include <fstream>

namespace lumora::sim {

namespace fs = std::filesystem;

SimulatedProcessRecipe* SimulatedExportState::recipe(std::string_view name) {
    for (auto& candidate : recipes) {
        if (candidate.name == name) {
            return &candidate;
        }
    }
    return nullptr;
}

void SimulatedExportQueue::schedule(Step step) {
    std::lock_guard lock(mutex_);
    steps_.push_back(std::move(step));
}

std::size_t SimulatedExportQueue::deliverDue(double uptime) {
    std::vector<Step> due;
    {
        std::lock_guard lock(mutex_);
        auto firstDue = std::stable_partition(
            steps_.begin(), steps_.end(), [&](const Step& step) { return step.dueAt > uptime; });
        due.assign(std::make_move_iterator(firstDue), std::make_move_iterator(steps_.end()));
        steps_.erase(firstDue, steps_.end());
    }
    // Stable, so steps due at the same time keep their scheduling order: with a render time of 0
    // the part file is still written before its rename.
    std::stable_sort(due.begin(), due.end(),
                     [](const Step& left, const Step& right) { return left.dueAt < right.dueAt; });
    for (const auto& step : due) {
        std::error_code error;
        fs::create_directories(step.path.parent_path(), error);
        if (step.renameTo) {
            fs::rename(step.path, *step.renameTo, error);
        } else {
            std::ofstream(step.path, std::ios::binary | std::ios::trunc) << step.content;
        }
    }
    return due.size();
}

}  // namespace lumora::sim
