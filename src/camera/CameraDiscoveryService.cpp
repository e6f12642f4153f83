/*
 * Turns the browser's device list into a numbered, sorted camera list. Timers, announcements and
 * direct calls all end in the same refresh, which filters the devices, numbers cameras that share
 * a name, sorts them and hands them on for publishing. Work that waits in the run loop holds the
 * service weakly, and the sets of seen names and numbers outlive a single refresh.
 */
#include "camera/CameraDiscoveryService.h"

#include <algorithm>

#include "camera/DiscoveredCameras.h"
#include "text/Text.h"

namespace lumora {

namespace {

// One device during a refresh.
struct DiscoveryEntry {
    platform::CameraDeviceFacts device;
    std::string identityKey;
    std::string cameraName;
};

}  // namespace

CameraDiscoveryService::CameraDiscoveryService(platform::CameraBrowser& browser,
                                               platform::RunLoop& runLoop)
    : browser_(browser), runLoop_(runLoop), self_(std::make_shared<CameraDiscoveryService*>(this)) {
    // Announcements arrive on the browser's thread; the refresh runs on the main one only.
    browser_.setAnnouncementHandler(
        [&runLoop = runLoop_, refresh = refreshIfAlive()] { runLoop.post(refresh); });
}

CameraDiscoveryService::~CameraDiscoveryService() {
    stop();
    browser_.setAnnouncementHandler({});
}

std::function<void()> CameraDiscoveryService::refreshIfAlive() const {
    return [weak = std::weak_ptr(self_)] {
        if (const auto service = weak.lock()) {
            (*service)->refreshConnectedCameras();
        }
    };
}

void CameraDiscoveryService::start() {
    stop();
    // Observers are told of the empty list before browsing restarts, even if it was empty already.
    connectedCameras_.clear();
    changes_.notifyChanged();
    browser_.start();
    refreshTimer_ = runLoop_.schedule(refreshInterval, refreshTolerance, true, refreshIfAlive());
    refreshConnectedCameras();
    followUpRefresh_ = runLoop_.schedule(startFollowUpDelay, 0, false, refreshIfAlive());
}

void CameraDiscoveryService::stop() {
    refreshTimer_.cancel();
    followUpRefresh_.cancel();
    refreshTimer_ = {};
    followUpRefresh_ = {};
    browser_.stop();
}

void CameraDiscoveryService::refreshConnectedCameras() {
    if (!runLoop_.isMainThread()) {
        runLoop_.post(refreshIfAlive());
        return;
    }
    std::vector<DiscoveryEntry> entries;
    for (auto& device : browser_.devices()) {
        if (!device.isCamera || !isTetherCamera(device)) {
            continue;
        }
        // Key and name are read before the device is moved into the entry.
        std::string key = cameraIdentityKey(device);
        std::string name = discoveredCameraName(device.name.value_or("Unknown Camera"));
        entries.push_back({std::move(device), std::move(key), std::move(name)});
    }

    std::map<std::string, std::vector<std::string>> keysByName;
    for (const auto& entry : entries) {
        keysByName[entry.cameraName].push_back(entry.identityKey);
    }
    for (const auto& [name, keys] : keysByName) {
        // Distinct keys are counted, so one camera listed twice under the same key is no
        // duplicate.
        if (std::set<std::string>(keys.begin(), keys.end()).size() >= 2) {
            duplicateModelsSeenThisSession_.insert(name);
        }
        // A name once seen twice stays in the set, so a camera left alone after its twin is
        // unplugged is still shown with its number.
        if (duplicateModelsSeenThisSession_.contains(name)) {
            auto& indices = duplicateDisplayIndexByModelAndHiddenID_[name];
            indices = duplicateDisplayIndices(keys, std::move(indices));
        }
    }

    std::vector<CameraDescriptor> cameras;
    for (const auto& entry : entries) {
        std::string displayName = entry.cameraName;
        if (duplicateModelsSeenThisSession_.contains(entry.cameraName)) {
            // at() throws for a key without a number, so the numbering above must have covered
            // each key of this name.
            const int index =
                duplicateDisplayIndexByModelAndHiddenID_[entry.cameraName].at(entry.identityKey);
            // Number 1 keeps the bare name; number 2 becomes "Name (2)".
            if (index >= 2) {
                displayName += " (" + std::to_string(index) + ")";
            }
        }
        cameras.push_back(CameraDescriptor{
            .identifier = entry.identityKey,
            .hiddenID = entry.identityKey,
            .modelName = entry.cameraName,
            .displayName = std::move(displayName),
            .batteryText = discoveredBatteryText(entry.device),
        });
    }
    // Sorting follows the numbering because it compares the finished display names; ties keep the
    // browser's order.
    std::ranges::stable_sort(cameras, [](const CameraDescriptor& a, const CameraDescriptor& b) {
        return text::compareLocalized(text::lowercased(a.displayName),
                                      text::lowercased(b.displayName)) < 0;
    });
    publishConnectedCameras(cameras);
}

void CameraDiscoveryService::publishConnectedCameras(const std::vector<CameraDescriptor>& sorted) {
    std::vector<CameraDescriptor> unique;
    std::set<std::string> identifiers;
    for (const auto& camera : sorted) {
        // insert() reports false for an identifier already present, so the first in display order
        // wins.
        if (identifiers.insert(camera.identifier).second) {
            unique.push_back(camera);
        }
    }
    if (unique == connectedCameras_) {
        return;
    }
    // Stored before notifying, so observers that read the list get the new one.
    connectedCameras_ = std::move(unique);
    changes_.notifyChanged();
}

}  // namespace lumora
