#include "support/InlineSerialQueue.h"

namespace lumora::platform {

namespace {
// The inline queue whose work runs on this thread now, for isCurrent().
thread_local const InlineSerialQueue* currentQueue = nullptr;
}  // namespace

void InlineSerialQueue::sync(const std::function<void()>& work) {
    std::lock_guard lock(mutex_);
    const auto* outer = currentQueue;
    currentQueue = this;
    work();
    currentQueue = outer;
}

bool InlineSerialQueue::isCurrent() const {
    return currentQueue == this;
}

const InlineSerialQueueFactory& inlineSerialQueueFactory() {
    static const InlineSerialQueueFactory factory;
    return factory;
}

}  // namespace lumora::platform
