#pragma once

#include <memory>
#include <string>

#include "platform/SerialQueue.h"

namespace lumora::platform {

// Where an owner's serial queues come from.
class SerialQueueFactory {
public:
    virtual ~SerialQueueFactory() = default;
    virtual std::unique_ptr<SerialQueue> makeSerialQueue(std::string label) const = 0;
};

// The product's queues: each runs its work on a worker thread of its own.
class ThreadedSerialQueueFactory final : public SerialQueueFactory {
public:
    std::unique_ptr<SerialQueue> makeSerialQueue(std::string label) const override;
};

}  // namespace lumora::platform
