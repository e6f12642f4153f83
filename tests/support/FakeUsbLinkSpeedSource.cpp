/*
 * Counts each read and offers the trees in order until the consumer returns true, working on a
 * copy so that the consumer runs without the lock and may call setTrees itself.
 */
#include "support/FakeUsbLinkSpeedSource.h"

namespace lumora::platform {

void FakeUsbLinkSpeedSource::readRecordTrees(const TreeConsumer& consumer) {
    std::vector<nlohmann::json> trees;
    {
        const std::lock_guard lock(mutex_);
        ++readCount_;
        trees = trees_;
    }
    for (const auto& tree : trees) {
        if (consumer(tree)) {
            return;
        }
    }
}

void FakeUsbLinkSpeedSource::setTrees(std::vector<nlohmann::json> trees) {
    const std::lock_guard lock(mutex_);
    trees_ = std::move(trees);
}

int FakeUsbLinkSpeedSource::readCount() const {
    const std::lock_guard lock(mutex_);
    return readCount_;
}

}  // namespace lumora::platform
