/*
 * Passes work to the shared executor through a gate that counts what is running and refuses new
 * starts once closed. Each task shares ownership of the gate, so one that comes up after the strip
 * is gone can still read the closed flag.
 */
#include "workspace/StripBackgroundExecutor.h"

namespace lumora {

StripBackgroundExecutor::StripBackgroundExecutor(platform::Executor& shared) : shared_(shared) {}

StripBackgroundExecutor::~StripBackgroundExecutor() {
    close();
}

void StripBackgroundExecutor::submit(std::function<void()> work) {
    shared_.submit([gate = gate_, work = std::move(work)] {
        {
            std::lock_guard lock(gate->mutex);
            if (gate->closed) {
                return;
            }
            ++gate->running;
        }
        // The destructor lowers the count even when work throws; otherwise close would wait
        // forever.
        struct Leave {
            Gate& gate;
            ~Leave() {
                {
                    std::lock_guard lock(gate.mutex);
                    --gate.running;
                }
                gate.idle.notify_all();
            }
        } leave{*gate};
        work();
    });
}

void StripBackgroundExecutor::close() {
    std::unique_lock lock(gate_->mutex);
    gate_->closed = true;
    gate_->idle.wait(lock, [this] { return gate_->running == 0; });
}

}  // namespace lumora
