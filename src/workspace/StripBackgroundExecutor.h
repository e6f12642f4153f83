#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/Executor.h"

namespace lumora {

// A strip's way onto the shared background executor, which outlives the strip. Work starts
// only while the strip is open, and closing waits for work already running: a bridge call in
// flight at quit or at a strip's close never reaches the strip's bridge or controllers after
// they are gone, and work still queued for a closed strip is dropped instead of run.
class StripBackgroundExecutor final : public platform::Executor {
public:
    explicit StripBackgroundExecutor(platform::Executor& shared);
    ~StripBackgroundExecutor() override;

    void submit(std::function<void()> work) override;
    // Main thread, before the strip's parts go; never from work of this strip.
    void close();

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable idle;
        int running = 0;
        bool closed = false;
    };

    platform::Executor& shared_;
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

}  // namespace lumora
