#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "captureone/camera/CaptureOneCameraRecords.h"
#include "captureone/camera/CaptureOneCameraScripts.h"
#include "model/CameraDescriptor.h"
#include "model/CameraSettings.h"
#include "platform/SerialQueue.h"

namespace lumora {

class BridgeContext;
class CaptureOneAutomation;
class CaptureOneFastDocuments;

// The document's cameras: the camera list, identity and selection. Camera identity keys
// ("serial:", "uuid:", "name:") are turned into Capture One's identifiers before any script
// selects a camera.
//
// Lock order: one of this object's queues first, then the automation permission queue, then
// the fast document cache lock, then the runner's launch lock; no work item of one queue
// enters the other.
class CaptureOneCameras final {
public:
    static constexpr double selectionThrottleInterval = 1.8;
    static constexpr double availableIdentifiersCacheTTL = 0.3;

    CaptureOneCameras(BridgeContext& context, CaptureOneAutomation& automation,
                      const CaptureOneFastDocuments& fastDocuments);

    // The document's connected cameras and its active one; none when Capture One could not be
    // asked or did not answer.
    std::optional<CaptureOneCameraIdentifiers> availableCameraIdentifiers(
        const std::optional<std::string>& documentID);
    // One descriptor per connected camera in Capture One's order, stored as the identifier
    // list; empty on failure.
    std::vector<CameraDescriptor> refreshAvailableCameraIdentifiers(
        const std::optional<std::string>& documentID);
    static CameraDescriptor cameraDescriptor(std::string_view identifier,
                                             std::string_view displayName,
                                             const std::optional<std::string>& selectedKey);
    // The descriptor of the camera a reply named, with its display name from the list.
    static CameraDescriptor replyCameraDescriptor(const std::string& key,
                                                  const std::string& cameraName,
                                                  const std::vector<std::string>& identifiers);
    // Capture One's identifier for a camera identifier or identity key; the key itself when
    // no listed camera matches.
    std::optional<std::string> resolveCaptureOneCameraIdentifier(
        const std::optional<std::string>& identifier);
    void storeAvailableIdentifiers(std::vector<std::string> identifiers);
    // The identifiers last listed, however old.
    std::vector<std::string> storedAvailableIdentifiers();
    // The ISO, shutter speed and aperture values the camera offers; empty lists on failure.
    CameraSettingCapabilities availableCameraValues(
        const std::optional<std::string>& cameraIdentifier,
        const std::optional<std::string>& documentID);
    // True when the camera is the document's active camera afterwards.
    bool selectCamera(std::string_view cameraIdentifier,
                      const std::optional<std::string>& documentID);
    // Makes the camera active first when one is named; false when that failed.
    bool selectNamedCamera(const std::optional<std::string>& cameraIdentifier,
                           const std::optional<std::string>& documentID);
    // The lines that make the camera active in the document held by the script variable; the
    // empty text when there is nothing to select or the same camera was selected less than
    // 1.8 s ago (unless forced).
    std::string cameraSelectionClause(const std::optional<std::string>& cameraIdentifier,
                                      std::string_view documentVariable, bool force,
                                      bool failOnError);
    // The selection clause's target, or none when nothing is to be selected.
    std::optional<scripts::CameraSelection> cameraSelection(
        const std::optional<std::string>& cameraIdentifier, bool force, bool failOnError);

private:
    // Run on availableIdentifiersCacheQueue_->
    std::vector<std::string> cachedOrRefreshedAvailableIdentifiers();
    void storeAvailableIdentifiersOnQueue(std::vector<std::string> identifiers);
    // Run on selectionStateQueue_->
    void recordCameraSelection(const std::string& identifier);
    bool shouldRunCameraSelection(const std::string& identifier, bool force);

    BridgeContext& context_;
    CaptureOneAutomation& automation_;
    const CaptureOneFastDocuments& fastDocuments_;
    std::unique_ptr<platform::SerialQueue> selectionStateQueue_;
    std::unique_ptr<platform::SerialQueue> availableIdentifiersCacheQueue_;
    // Uptimes; none stands for the distant past.
    std::optional<std::string> lastSelectedCameraIdentifier_;
    std::optional<double> lastCameraSelectionAt_;
    std::vector<std::string> cachedAvailableIdentifiers_;
    std::optional<double> cachedAvailableIdentifiersAt_;
};

}  // namespace lumora
