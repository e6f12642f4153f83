/*
 * Turns three camera requests into calls on the Capture One service: listing the values a camera
 * offers, listing a document's cameras, and writing settings with read-back. The bridge keeps no
 * state beyond its reference to the service. Fetching the camera list also stores its identifiers
 * there, so that call is more than a query.
 */
#include "camerabridge/CaptureOneCameraBridge.h"

#include "camera/values/CameraDisplayNames.h"
#include "camera/values/CameraIdentity.h"
#include "captureone/CaptureOneService.h"
#include "captureone/camera/CaptureOneCameraAttributes.h"
#include "captureone/camera/CaptureOneCameraWrites.h"
#include "captureone/camera/CaptureOneCameras.h"

namespace lumora {

std::vector<std::string> CaptureOneCameraBridge::availableValues(
    FieldKey field, const std::optional<std::string>& cameraIdentifier,
    const std::optional<std::string>& documentID) {
    using Property = scripts::CameraValueListProperty;
    auto& attributes = captureOneService_.cameraAttributes();
    switch (field) {
        case FieldKey::iso:
            return attributes.cameraPropertyValues(Property::availableISOSettings, cameraIdentifier,
                                                   documentID);
        case FieldKey::shutter: {
            auto values = attributes.cameraPropertyValues(Property::availableShutterSpeeds,
                                                          cameraIdentifier, documentID);
            if (!values.empty()) {
                return values;
            }
            // Older bodies answer only under the other term.
            return attributes.cameraPropertyValues(Property::availableShutterSpeedSettings,
                                                   cameraIdentifier, documentID);
        }
        // Both fields leave the switch and share the aperture query below it.
        case FieldKey::aperture:
        case FieldKey::lens:
            break;
    }
    return attributes.cameraPropertyValues(Property::availableApertureSettings, cameraIdentifier,
                                           documentID);
}

std::optional<std::vector<CameraDescriptor>> CaptureOneCameraBridge::captureOneCameras(
    const std::optional<std::string>& documentID) {
    auto& cameras = captureOneService_.cameras();
    const auto listed = cameras.availableCameraIdentifiers(documentID);
    // No answer differs from an empty list: none returns before the stored identifiers are
    // touched, while an empty list is stored and returned as an empty vector.
    if (!listed) {
        return std::nullopt;
    }
    cameras.storeAvailableIdentifiers(listed->identifiers);
    // Names are paired with identifiers by index below, so this must give one name per identifier,
    // in the same order.
    const auto names = disambiguatedCameraNames(listed->identifiers);
    std::optional<std::string> selectedKey;
    // The selection is handed on as a normalised key, not as the raw identifier; without a
    // selected camera it stays none.
    if (listed->selectedIdentifier) {
        selectedKey = normalizedCameraNameKey(*listed->selectedIdentifier);
    }
    std::vector<CameraDescriptor> descriptors;
    for (std::size_t index = 0; index < listed->identifiers.size(); ++index) {
        descriptors.push_back(CaptureOneCameras::cameraDescriptor(listed->identifiers[index],
                                                                  names[index], selectedKey));
    }
    return descriptors;
}

CameraControlApplyResult CaptureOneCameraBridge::applyCameraControl(
    const CameraControlRequest& request, const std::optional<std::string>& cameraIdentifier,
    const std::optional<std::string>& documentID, int readBacks, double delay, double timeout) {
    // Options not named here keep their defaults, unlike in applyCameraRequestWithReadBack, which
    // also sets the refusal, kept and clock options.
    return captureOneService_.cameraWrites().writeWithReadBack(
        request, cameraIdentifier, documentID,
        {.reads = readBacks, .delay = delay, .timeout = timeout});
}

}  // namespace lumora
