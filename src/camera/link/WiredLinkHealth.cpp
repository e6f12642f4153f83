/*
 * Keeps a short history of link quality for each wired camera and builds a health summary from it.
 * recordWiredLinkSample starts a speed probe if one is due, stores a sample and drops old ones;
 * connectionHealth later reads those samples together with drop counts and the probed speed,
 * without changing anything. Observers are told through changes_ when the shown samples change or
 * when the speed probes report a change.
 */
#include "camera/link/WiredLinkHealth.h"

#include <algorithm>
#include <chrono>

#include "camera/link/WiredCameraLabels.h"
#include "camera/values/CameraIdentity.h"

namespace lumora {

// Fixed scores stand in for a measurement: the quality follows from the slot status alone. A
// status without a score of its own gives 0.
double wiredLinkQuality(CameraSlotStatus status) {
    switch (status) {
        case CameraSlotStatus::active:
            return 0.92;
        case CameraSlotStatus::standby:
            return 0.56;
        case CameraSlotStatus::none:
        case CameraSlotStatus::disconnected:
            break;
    }
    return 0;
}

CameraConnectionTetherState tetherState(CameraSlotStatus status) {
    switch (status) {
        case CameraSlotStatus::active:
            return CameraConnectionTetherState::tethered;
        case CameraSlotStatus::standby:
            return CameraConnectionTetherState::connecting;
        case CameraSlotStatus::none:
        case CameraSlotStatus::disconnected:
            break;
    }
    return CameraConnectionTetherState::disconnected;
}

namespace {

// Takes the newest samples from the end of the list; the minimum keeps the start iterator in range
// when fewer are stored. The result is a copy, so it stays valid as a snapshot while the list
// changes.
std::vector<double> shownQualities(const std::vector<WiredLinkSample>& samples) {
    const auto shown = std::min(samples.size(), WiredLinkHealth::shownSampleCount);
    std::vector<double> qualities;
    qualities.reserve(shown);
    for (auto sample = samples.end() - static_cast<std::ptrdiff_t>(shown); sample != samples.end();
         ++sample) {
        qualities.push_back(sample->quality);
    }
    return qualities;
}

}  // namespace

// The subscription needs a constructed speedProbes_, so that member must be declared before
// speedLabelChanges_. The callback holds this, so the object must not move while subscribed.
WiredLinkHealth::WiredLinkHealth(platform::UsbLinkSpeedSource& source,
                                 platform::Executor& background, platform::RunLoop& runLoop,
                                 platform::Clock& clock)
    : clock_(clock),
      speedProbes_(source, background, runLoop, clock),
      speedLabelChanges_(speedProbes_.changes().subscribe([this] { changes_.notifyChanged(); })) {}

void WiredLinkHealth::recordWiredLinkSample(const CameraDescriptor& camera,
                                            CameraSlotStatus currentStatus) {
    if (!isWiredCamera(camera)) {
        return;
    }
    speedProbes_.startWiredSpeedProbeIfDue(camera);
    const auto now = clock_.now();
    auto& samples = cameraWiredSamplesByID_[camera.identifier];
    const auto shownBefore = shownQualities(samples);
    samples.push_back({now, wiredLinkQuality(currentStatus)});
    // Age is counted in seconds, and a sample exactly sampleWindow old stays. Pruning happens only
    // here, so a camera that gets no new samples keeps its old ones.
    std::erase_if(samples, [&](const WiredLinkSample& sample) {
        return std::chrono::duration<double>(now - sample.date).count() > sampleWindow;
    });
    // Only qualities are compared, not dates. Once the shown range is full of 0.92, another 0.92
    // changes nothing visible and nobody is notified.
    if (shownQualities(samples) != shownBefore) {
        changes_.notifyChanged();
    }
}

std::optional<CameraConnectionHealth> WiredLinkHealth::connectionHealth(
    const CameraDescriptor& camera, CameraConnectionTetherState tetherState,
    const std::optional<CameraAssignment>& assignment,
    const std::map<std::string, int>& cameraLinkDropCountsByID) const {
    if (!isWiredCamera(camera)) {
        return std::nullopt;
    }
    CameraConnectionHealth health;
    health.tetherState = tetherState;
    if (const auto stored = cameraWiredSamplesByID_.find(camera.identifier);
        stored != cameraWiredSamplesByID_.end()) {
        for (const auto& sample : stored->second) {
            health.linkSamples.push_back(sample.quality);
        }
    }
    auto keys = identityKeys(camera);
    if (assignment) {
        // merge drops duplicates, so a key shared by camera and assignment is looked up once.
        keys.merge(identityKeys(*assignment));
    }
    for (const auto& key : keys) {
        if (const auto count = cameraLinkDropCountsByID.find(key);
            count != cameraLinkDropCountsByID.end()) {
            // One camera can be counted under several keys, so the largest count is taken rather
            // than the sum: 2 and 3 give 3.
            health.dropCount = std::max(health.dropCount, count->second);
        }
    }
    health.wiredLabel = wiredCableLabel(camera);
    const auto& speedLabels = speedProbes_.cameraWiredSpeedLabelByID();
    // A probed label beats the guess from the names, and the plain USB label fills in when there
    // is neither.
    if (const auto probed = speedLabels.find(camera.identifier); probed != speedLabels.end()) {
        health.connectionDetailLabel = probed->second;
    } else {
        health.connectionDetailLabel = wiredSpeedHintLabel(camera).value_or(plainUsbLinkLabel);
    }
    return health;
}

}  // namespace lumora
