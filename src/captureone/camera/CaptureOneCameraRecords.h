#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/CameraDescriptor.h"
#include "model/CameraSettings.h"
#include "model/Date.h"

// The camera records the bridge reads from Capture One.
namespace lumora {

// The camera state of one open document, for the workspace's live refresh.
struct CaptureOneDocumentCameraState {
    std::string documentID;
    std::optional<CameraDescriptor> camera;
    CameraSettings settings;
    // Capture One's identifiers of the cameras connected to the document, in its order.
    std::vector<std::string> availableIdentifiers;

    bool operator==(const CaptureOneDocumentCameraState&) const = default;
};

// The document's connected cameras and its active one.
struct CaptureOneCameraIdentifiers {
    std::vector<std::string> identifiers;
    std::optional<std::string> selectedIdentifier;

    bool operator==(const CaptureOneCameraIdentifiers&) const = default;
};

// The document's active camera and its live settings, read together.
struct CaptureOneCameraReading {
    CameraDescriptor camera;
    CameraSettings settings;

    bool operator==(const CaptureOneCameraReading&) const = default;
};

// The exposure Capture One read from a captured image's EXIF data.
struct CaptureOneCapturedExposureSnapshot {
    // Standardized.
    std::string filePath;
    // As Capture One gives them, unnormalised; the lens is empty.
    CameraSettings settings;
    // The file's modification date.
    std::optional<Date> capturedAt;

    bool operator==(const CaptureOneCapturedExposureSnapshot&) const = default;
};

// The camera Capture One's camera settings panel shows, read through Accessibility when no
// script gives the values.
struct CaptureOneUISnapshot {
    // The camera model.
    std::string displayName;
    // "serial:" and the serial number's digits, else the model.
    std::string activeIdentifier;
    std::vector<std::string> availableIdentifiers;
    // Lens "-"; absent when the panel shows no exposure value.
    std::optional<CameraSettings> settings;

    bool operator==(const CaptureOneUISnapshot&) const = default;
};

}  // namespace lumora
