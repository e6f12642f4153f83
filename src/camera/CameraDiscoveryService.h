#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "camera/CameraDiscovery.h"
#include "platform/CameraBrowser.h"
#include "platform/Observable.h"
#include "platform/RunLoop.h"

namespace lumora {

// Watches the device browser, keeps the tethered studio cameras, names and numbers them and
// publishes them in display order, only when the list changed. Everything but the browser's
// announcements runs on the main thread: an announcement is handed to the main run loop, so
// the refresh and the numbering maps are only ever touched there.
class CameraDiscoveryService final : public CameraDiscovery {
public:
    static constexpr double refreshInterval = 0.75;
    static constexpr double refreshTolerance = 0.05;
    static constexpr double startFollowUpDelay = 0.1;

    // Browsing does not begin until start().
    CameraDiscoveryService(platform::CameraBrowser& browser, platform::RunLoop& runLoop);
    ~CameraDiscoveryService() override;
    CameraDiscoveryService(const CameraDiscoveryService&) = delete;
    CameraDiscoveryService& operator=(const CameraDiscoveryService&) = delete;

    // Restarts when running: empties the list (published), starts the browser and the
    // periodic refresh, refreshes at once and once more shortly after.
    void start() override;
    // Ends browsing and the refreshes; the list and the numbering stay.
    void stop() override;
    // On the main thread the list is current when this returns; from another thread the
    // refresh is handed to the main run loop.
    void refreshConnectedCameras() override;
    std::vector<CameraDescriptor> connectedCameras() const override { return connectedCameras_; }
    // Fires after connectedCameras changed.
    platform::Observable& changes() { return changes_; }

private:
    void publishConnectedCameras(const std::vector<CameraDescriptor>& sorted);
    // Work for the main run loop that does nothing once the service is gone.
    std::function<void()> refreshIfAlive() const;

    platform::CameraBrowser& browser_;
    platform::RunLoop& runLoop_;
    // Held only by the service; the browser's handler and the timers hold it weakly.
    std::shared_ptr<CameraDiscoveryService*> self_;
    platform::TimerHandle refreshTimer_;
    platform::TimerHandle followUpRefresh_;
    std::vector<CameraDescriptor> connectedCameras_;
    // Camera name -> identity key -> duplicate number; entries are never removed.
    std::map<std::string, std::map<std::string, int>> duplicateDisplayIndexByModelAndHiddenID_;
    std::set<std::string> duplicateModelsSeenThisSession_;
    platform::Observable changes_;
};

}  // namespace lumora
