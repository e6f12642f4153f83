#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "model/CameraDescriptor.h"
#include "platform/Clock.h"
#include "platform/Executor.h"
#include "platform/Observable.h"
#include "platform/RunLoop.h"
#include "platform/UsbLinkSpeedSource.h"

namespace lumora {

// Asks the USB registry for a wired camera's link speed in the background, at most once per
// camera every 30 s, and keeps the last label found per camera identifier. Main thread only,
// apart from the probe itself.
class WiredSpeedProbes {
public:
    // The least time between two probe starts for one camera, in seconds.
    static constexpr double cameraWiredSpeedProbeInterval = 30;

    // The source, executor and run loop outlive every probe started here (they belong to the
    // application); only this object may go while a probe runs.
    WiredSpeedProbes(platform::UsbLinkSpeedSource& source, platform::Executor& background,
                     platform::RunLoop& runLoop, platform::Clock& clock);
    ~WiredSpeedProbes();
    WiredSpeedProbes(const WiredSpeedProbes&) = delete;
    WiredSpeedProbes& operator=(const WiredSpeedProbes&) = delete;

    // Called on every refresh tick, so the path where nothing is due stays two look-ups. The
    // start time is taken before the probe runs: a probe that finds nothing waits 30 s too.
    void startWiredSpeedProbeIfDue(const CameraDescriptor& camera);

    // Camera identifier -> the last label a probe found. Entries are added or replaced, never
    // removed: a probe that finds nothing keeps the previous label.
    const std::map<std::string, std::string>& cameraWiredSpeedLabelByID() const {
        return cameraWiredSpeedLabelByID_;
    }
    bool isProbeInFlight(const std::string& identifier) const {
        return cameraWiredSpeedProbeInFlightIDs_.contains(identifier);
    }
    // Fires after cameraWiredSpeedLabelByID changed.
    platform::Observable& changes() { return changes_; }

private:
    void finishProbe(const std::string& identifier, const std::optional<std::string>& label);

    platform::UsbLinkSpeedSource& source_;
    platform::Executor& background_;
    platform::RunLoop& runLoop_;
    platform::Clock& clock_;
    // Held only here; a running probe holds it weakly, so a strip closed meanwhile only loses
    // the result.
    std::shared_ptr<WiredSpeedProbes*> self_;
    std::map<std::string, platform::WallTime> cameraWiredSpeedLastProbeAtByID_;
    std::set<std::string> cameraWiredSpeedProbeInFlightIDs_;
    std::map<std::string, std::string> cameraWiredSpeedLabelByID_;
    platform::Observable changes_;
};

}  // namespace lumora
