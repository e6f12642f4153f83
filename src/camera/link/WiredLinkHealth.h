#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "camera/link/WiredSpeedProbes.h"
#include "model/CameraAssignment.h"
#include "model/CameraConnectionHealth.h"
#include "model/CameraDescriptor.h"
#include "platform/Clock.h"
#include "platform/Observable.h"

namespace lumora {

// One sample of a camera's link.
struct WiredLinkSample {
    platform::WallTime date;
    // From 0 to 1.
    double quality = 0;

    bool operator==(const WiredLinkSample&) const = default;
};

// active 0.92, standby 0.56, none and disconnected 0.
double wiredLinkQuality(CameraSlotStatus status);
// active: tethered, standby: connecting, none and disconnected: disconnected.
CameraConnectionTetherState tetherState(CameraSlotStatus status);

// How stable a wired camera's link has been over the last three minutes: one sample per
// refresh tick of the strip's current camera, and the link-health record built from them, the
// drop counts and the probed speed. Main thread only.
class WiredLinkHealth {
public:
    // Seconds a sample is kept; a sample exactly this old stays.
    static constexpr double sampleWindow = 180;
    // The newest samples anything shows: the link-health bars and the phones' records hold 18,
    // the health score reads the newest 6.
    static constexpr std::size_t shownSampleCount = 18;

    // The probe runs on the background executor; the samples' dates come from the clock.
    WiredLinkHealth(platform::UsbLinkSpeedSource& source, platform::Executor& background,
                    platform::RunLoop& runLoop, platform::Clock& clock);

    // The caller has found the strip's current camera in a workspace with an open session. A
    // camera that is not wired gets no sample and no probe.
    void recordWiredLinkSample(const CameraDescriptor& camera, CameraSlotStatus currentStatus);

    // Absent for a camera that is not wired. The samples are taken as stored: they are pruned
    // only when a new one is recorded. A drop counted under several of the camera's keys counts
    // once: the largest count wins.
    std::optional<CameraConnectionHealth> connectionHealth(
        const CameraDescriptor& camera, CameraConnectionTetherState tetherState,
        const std::optional<CameraAssignment>& assignment,
        const std::map<std::string, int>& cameraLinkDropCountsByID) const;

    // Camera identifier -> samples, oldest first.
    const std::map<std::string, std::vector<WiredLinkSample>>& cameraWiredSamplesByID() const {
        return cameraWiredSamplesByID_;
    }
    WiredSpeedProbes& speedProbes() { return speedProbes_; }
    const WiredSpeedProbes& speedProbes() const { return speedProbes_; }
    // Fires when a sample changed the newest shown ones (a steady link, sampled at every
    // tick, changes nothing shown) or a probe found a new label.
    platform::Observable& changes() { return changes_; }

private:
    platform::Clock& clock_;
    WiredSpeedProbes speedProbes_;
    std::map<std::string, std::vector<WiredLinkSample>> cameraWiredSamplesByID_;
    platform::Observable changes_;
    platform::Observable::Subscription speedLabelChanges_;
};

}  // namespace lumora
