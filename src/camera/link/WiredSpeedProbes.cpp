/*
 * Fetches link speeds off the main thread and brings each label back to it. A probe that is due
 * marks its camera as in flight and goes to the background executor; its answer is posted to the
 * run loop, where finishProbe clears the mark, stores a new label and notifies. The background job
 * touches none of the maps, so they need no lock.
 */
#include "camera/link/WiredSpeedProbes.h"

#include <chrono>

#include "camera/link/UsbRecords.h"

namespace lumora {

WiredSpeedProbes::WiredSpeedProbes(platform::UsbLinkSpeedSource& source,
                                   platform::Executor& background, platform::RunLoop& runLoop,
                                   platform::Clock& clock)
    : source_(source),
      background_(background),
      runLoop_(runLoop),
      clock_(clock),
      self_(std::make_shared<WiredSpeedProbes*>(this)) {}

WiredSpeedProbes::~WiredSpeedProbes() = default;

void WiredSpeedProbes::startWiredSpeedProbeIfDue(const CameraDescriptor& camera) {
    const auto& identifier = camera.identifier;
    const auto now = clock_.now();
    if (const auto last = cameraWiredSpeedLastProbeAtByID_.find(identifier);
        last != cameraWiredSpeedLastProbeAtByID_.end() &&
        std::chrono::duration<double>(now - last->second).count() < cameraWiredSpeedProbeInterval) {
        return;
    }
    // A probe can outlast the interval; without this check a second one would start beside it.
    if (cameraWiredSpeedProbeInFlightIDs_.contains(identifier)) {
        return;
    }
    cameraWiredSpeedLastProbeAtByID_[identifier] = now;
    cameraWiredSpeedProbeInFlightIDs_.insert(identifier);
    background_.submit(
        [weak = std::weak_ptr(self_), &source = source_, &runLoop = runLoop_, camera, identifier] {
            auto label = probeUSBLinkSpeed(source, camera);
            runLoop.post([weak, identifier, label = std::move(label)] {
                // Locked here and not in the background job, so the object is looked up only when
                // its result is delivered.
                if (const auto self = weak.lock()) {
                    (*self)->finishProbe(identifier, label);
                }
            });
        });
}

void WiredSpeedProbes::finishProbe(const std::string& identifier,
                                   const std::optional<std::string>& label) {
    // Cleared before the label is looked at, or a probe without a result would block later ones.
    cameraWiredSpeedProbeInFlightIDs_.erase(identifier);
    if (!label) {
        return;
    }
    auto& stored = cameraWiredSpeedLabelByID_[identifier];
    if (stored != *label) {
        stored = *label;
        changes_.notifyChanged();
    }
}

}  // namespace lumora
