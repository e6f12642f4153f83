#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "camera/values/CameraControlRequest.h"
#include "captureone/camera/CaptureOneCameraRecords.h"
#include "model/CameraAssignment.h"
#include "model/CameraDescriptor.h"
#include "model/CameraSettings.h"

// One live read of the strip's camera: what the strip knew when it started the read, and
// what the read found. Plain values, so the read runs in background work.
namespace lumora {

// What the strip knew when it started the read; taken on the main thread, never changed.
struct LiveRefreshSnapshot {
    std::uint64_t requestID = 0;
    int setSlot = 0;
    // The document of the selected Set's workspace session.
    std::optional<std::string> documentID;
    // Vura Zezarud: each workspace has its own camera.
    bool dualSession = false;
    // Vura Zezarud, or camera slots chosen by hand.
    bool dualSessionOrManualSlots = false;
    // The Lock has a target and a camera list is cached: the read skips the list query.
    bool useCachedCameras = false;
    bool cameraListDue = false;
    std::vector<CameraDescriptor> cachedCameras;
    std::optional<CameraAssignment> assignment;
    std::vector<CameraDescriptor> detectedCameras;
    bool physicalCameraSeen = false;
    std::vector<CameraAssignment> allAssignments;
    bool lockedCameraMissing = false;
    // With a target, the read writes every drifted value back in the same script.
    std::optional<CameraControlRequest> lockTarget;
    // Only with a target: the camera the correction is meant for.
    std::optional<std::string> preferredCameraIdentifier;
    CameraSettingsReadMode readMode = CameraSettingsReadMode::fastPolling;
};

// The camera's values were read.
struct LiveRefreshSuccess {
    std::vector<CameraDescriptor> cameras;
    CameraDescriptor camera;
    // After any correction.
    CameraSettings settings;
    CameraSettingsReadMode readMode = CameraSettingsReadMode::fastPolling;
    // Capture One's camera list was asked for in this read (or nothing was cached).
    bool refreshedCameraList = false;
    bool lockCorrectionSent = false;
    // The message of a correction Capture One refused.
    std::optional<std::string> lockCorrectionFailure;

    bool operator==(const LiveRefreshSuccess&) const = default;
};

// The workspace has no camera assigned.
struct LiveRefreshUnassigned {
    std::vector<CameraDescriptor> cameras;
    std::string message;
    bool operator==(const LiveRefreshUnassigned&) const = default;
};

// Capture One's document has no selected camera.
struct LiveRefreshSessionDisconnected {
    std::vector<CameraDescriptor> cameras;
    std::string message;
    bool operator==(const LiveRefreshSessionDisconnected&) const = default;
};

// The assigned camera is gone.
struct LiveRefreshDisconnected {
    std::string message;
    bool operator==(const LiveRefreshDisconnected&) const = default;
};

// The Lock's read-and-correct failed; the Lock tries again shortly.
struct LiveRefreshLockRetry {
    std::vector<CameraDescriptor> cameras;
    bool captureOneConfirmsAssignment = false;
    bool operator==(const LiveRefreshLockRetry&) const = default;
};

// A miss of the assigned camera, shown through the miss rules.
struct LiveRefreshFailure {
    std::string message;
    std::vector<CameraDescriptor> cameras;
    bool operator==(const LiveRefreshFailure&) const = default;
};

using LiveRefreshOutcome =
    std::variant<LiveRefreshSuccess, LiveRefreshUnassigned, LiveRefreshSessionDisconnected,
                 LiveRefreshDisconnected, LiveRefreshLockRetry, LiveRefreshFailure>;

struct LiveRefreshResult {
    LiveRefreshOutcome outcome;
    std::optional<std::string> documentID;
    // The first camera of Capture One's list that it marks as selected.
    std::optional<CameraDescriptor> selectedCaptureOneCamera;
    // Vura Zezarud once a camera list was obtained: the selection above is then known.
    bool cameraSelectionKnown = false;
    // Vura Zezarud: every open document's camera state from the fast document snapshot.
    std::optional<std::map<std::string, CaptureOneDocumentCameraState>> documentCameraStates;

    bool operator==(const LiveRefreshResult&) const = default;
};

}  // namespace lumora
