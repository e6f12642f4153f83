#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/CameraAssignment.h"
#include "model/CameraDescriptor.h"

namespace lumora {

// What the strip knows of its cameras at one moment. The lookups below read nothing else, so
// they run on every tick and every redraw without starting a read.
struct CameraLookupFacts {
    std::optional<CameraAssignment> assignment;
    // Vura Zezarud: an assignment is matched with strict identity.
    bool strictIdentity = false;
    // The strip's camera list, in its order.
    const std::vector<CameraDescriptor>& detectedCameras;
    const std::optional<CameraDescriptor>& liveCamera;
    bool hasLiveExposureValues = false;
    bool hasSeenPhysicalCameraThisLaunch = false;
    const std::set<std::string>& disconnectedAfterSeenCameraIDs;
    // Whether Capture One has a camera selected in the workspace session's document; unknown
    // outside Vura Zezarud.
    std::optional<bool> dualSessionCameraSelectionPresent;
    // Capture One's cameras of the workspace session's document.
    const std::vector<CameraDescriptor>& sessionCaptureOneCameras;
    // The device browser's cameras.
    const std::vector<CameraDescriptor>& connectedCameras;
};

// A camera carries an identity key ("serial:", "uuid:", "name:") made by discovery.
bool isKeyedCamera(const CameraDescriptor& camera);
bool assignmentMatchesKeyedCamera(const CameraAssignment& assignment,
                                  const std::vector<CameraDescriptor>& cameras,
                                  bool strictIdentity);
// Found only through cameras without an identity key, while a physical camera has been seen
// and no live values are at hand: the keyed body it stood for is gone.
bool assignmentMatchesOnlyUnkeyedCamera(const CameraAssignment& assignment,
                                        const std::vector<CameraDescriptor>& cameras,
                                        const CameraLookupFacts& facts);
CameraSlotStatus currentCameraStatus(const CameraLookupFacts& facts);
// The identifier that addresses the strip's camera in Capture One; none when no camera that
// is there can be named.
std::optional<std::string> captureOneIdentifierForCurrentCamera(const CameraLookupFacts& facts);

// The assignment's camera among the detected ones (matched with `matchStrictIdentity`), else a
// descriptor made from the assignment. With `strictIdentity`, a detected camera that Capture One
// does not list keeps the duplicate number of the assignment's name.
CameraDescriptor cameraDescriptor(const CameraAssignment& assignment,
                                  const std::vector<CameraDescriptor>& detectedCameras,
                                  bool matchStrictIdentity, bool strictIdentity);

}  // namespace lumora
