#include "platform/qt/QtRunLoop.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <cmath>

namespace lumora::platform {

QtRunLoop::QtRunLoop() : mainThread_(std::this_thread::get_id()) {}

QtRunLoop::~QtRunLoop() = default;

void QtRunLoop::post(std::function<void()> work) {
    QMetaObject::invokeMethod(&context_, std::move(work), Qt::QueuedConnection);
}

TimerHandle QtRunLoop::schedule(double interval, double tolerance, bool repeats,
                                std::function<void()> fire) {
    auto state = std::make_shared<TimerHandle::State>();
    auto* timer = new QTimer(&context_);
    timer->setSingleShot(!repeats);
    // A timer that may run late by more than a frame lets the system bundle its wake-ups.
    timer->setTimerType(tolerance > 0.016 ? Qt::CoarseTimer : Qt::PreciseTimer);
    timer->setInterval(static_cast<int>(std::lround(std::max(interval, 0.0) * 1000)));
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, state, repeats, fire = std::move(fire)] {
                         if (state->cancelled) {
                             timer->stop();
                             timer->deleteLater();
                             return;
                         }
                         if (!repeats) {
                             state->cancelled = true;
                             timer->deleteLater();
                         }
                         fire();
                     });
    // The timer owns `fire` and whatever it captured: a cancelled timer goes now rather than at
    // its next timeout, which for a long interval may be minutes away.
    state->release = [guard = QPointer<QTimer>(timer)] {
        if (guard) {
            QMetaObject::invokeMethod(
                guard, [guard] { guard->deleteLater(); }, Qt::QueuedConnection);
        }
    };
    timer->start();
    return TimerHandle(state);
}

bool QtRunLoop::isMainThread() const {
    return std::this_thread::get_id() == mainThread_;
}

}  // namespace lumora::platform
