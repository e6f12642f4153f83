#pragma once

#include <memory>

namespace lumora {

// Work a controller started and may cancel; copies share the flag.
class TaskHandle {
public:
    TaskHandle() : cancelled_(std::make_shared<bool>(false)) {}
    void cancel() { *cancelled_ = true; }
    bool isCancelled() const { return *cancelled_; }

private:
    std::shared_ptr<bool> cancelled_;
};

}  // namespace lumora
