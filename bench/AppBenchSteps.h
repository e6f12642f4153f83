#pragma once

// The steps a benchmark of the whole application takes on the application's own event loop:
// waiting for a state, waiting a while, arming the Lock, and the processor time spent.

#include <sys/resource.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "workspace/DockViewModel.h"

namespace lumora::bench {

inline double cpuSeconds(int who = RUSAGE_SELF) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& value) {
        return static_cast<double>(value.tv_sec) + static_cast<double>(value.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Waits until `ready` holds (checked every `interval`, at most `timeout` seconds), then runs
// `then`. A wait that runs out ends the run at once with status 1, naming what it waited for:
// a benchmark that cannot reach its state has no figure to give.
inline void waitFor(const char* benchmark, std::chrono::milliseconds interval,
                    std::function<bool()> ready, double timeout, const char* what,
                    std::function<void()> then) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    auto* timer = new QTimer(qApp);
    timer->setInterval(interval);
    QObject::connect(timer, &QTimer::timeout, [=] {
        if (ready()) {
            timer->stop();
            timer->deleteLater();
            then();
        } else if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "%s: timed out waiting for %s\n", benchmark, what);
            std::fflush(stderr);
            std::_Exit(1);
        }
    });
    timer->start();
}

inline void after(double delay, std::function<void()> then) {
    QTimer::singleShot(static_cast<int>(delay * 1000), qApp, std::move(then));
}

// The Lock refuses to arm while the camera's live values are not in yet (a camera just assigned,
// or just moved between strips); the button is pressed again each second until it takes.
inline void armLock(const char* benchmark, DockViewModel& model, double timeout, const char* what,
                    std::function<void()> then) {
    model.cameraSettings().toggleCameraLock();
    auto lastPress =
        std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    waitFor(
        benchmark, std::chrono::milliseconds(100),
        [&model, lastPress] {
            if (model.lock().isLockEnabledForCurrentSet()) {
                return true;
            }
            if (std::chrono::steady_clock::now() - *lastPress >= std::chrono::seconds(1)) {
                model.cameraSettings().toggleCameraLock();
                *lastPress = std::chrono::steady_clock::now();
            }
            return false;
        },
        timeout, what, std::move(then));
}

}  // namespace lumora::bench
