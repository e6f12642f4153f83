#pragma once

#include <QObject>
#include <thread>

#include "platform/RunLoop.h"

namespace lumora::platform {

// The main thread's run loop on Qt's event loop: posted work is a queued call, a timer a QTimer.
// Build it on the main thread once the application object exists.
class QtRunLoop final : public RunLoop {
public:
    QtRunLoop();
    ~QtRunLoop() override;

    void post(std::function<void()> work) override;
    TimerHandle schedule(double interval, double tolerance, bool repeats,
                         std::function<void()> fire) override;
    bool isMainThread() const override;

private:
    // Parent of the timers and receiver of the queued calls; deleting it drops what is pending.
    QObject context_;
    std::thread::id mainThread_;
};

}  // namespace lumora::platform
