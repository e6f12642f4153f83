#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/SerialQueue.h"
#include "platform/SerialQueueFactory.h"

namespace lumora::platform {

// Runs work on the calling thread at once, which keeps ordering deterministic; work from
// several threads still runs one item at a time.
class InlineSerialQueue final : public SerialQueue {
public:
    explicit InlineSerialQueue(std::string label) : label_(std::move(label)) {}

    const std::string& label() const override { return label_; }
    void async(std::function<void()> work) override { sync(work); }
    void sync(const std::function<void()>& work) override;
    bool isCurrent() const override;

private:
    std::string label_;
    // Held while work runs.
    std::mutex mutex_;
};

class InlineSerialQueueFactory final : public SerialQueueFactory {
public:
    std::unique_ptr<SerialQueue> makeSerialQueue(std::string label) const override {
        return std::make_unique<InlineSerialQueue>(std::move(label));
    }
};

// The one the fixtures hand to the owners they build; it holds no state.
const InlineSerialQueueFactory& inlineSerialQueueFactory();

}  // namespace lumora::platform
