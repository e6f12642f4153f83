#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "captureone/runner/Script.h"

// The script templates that read a document's camera: its live exposure values, its state
// with the connected cameras, the camera list, the value lists a camera offers, the selection
// of the active camera, its attribute list and lens, and the EXIF exposure of a capture.
// Every template takes the bundle identifier of the running Capture One (argument
// "bundleIdentifier") and, where it works on one document, the document identifier (argument
// "documentID", absent for the current document). Values placed between double quotes are
// escaped; the arguments hold them as given. Every value read from Capture One is cleaned of
// the reply separators before a reply joins it (see detail::cleanFieldHandler).

namespace lumora::scripts {

namespace templates {
inline constexpr std::string_view cameraSettings = "cameraSettings";
inline constexpr std::string_view documentCameraState = "documentCameraState";
inline constexpr std::string_view availableCameraIdentifiers = "availableCameraIdentifiers";
inline constexpr std::string_view availableCameraValues = "availableCameraValues";
inline constexpr std::string_view selectCamera = "selectCamera";
inline constexpr std::string_view cameraAttributes = "cameraAttributes";
inline constexpr std::string_view cameraLensByName = "cameraLensByName";
inline constexpr std::string_view cameraLensByWalk = "cameraLensByWalk";
inline constexpr std::string_view cameraPropertyValues = "cameraPropertyValues";
inline constexpr std::string_view capturedExposure = "capturedExposure";
inline constexpr std::string_view fastDocumentBatch = "fastDocumentBatch";
}  // namespace templates

// Reply words and markers of the camera templates.
namespace replies {
inline constexpr std::string_view noCameras = "__LUMORA_NO_CAMERAS__";
inline constexpr std::string_view cameraQueryUnavailable = "__LUMORA_CAMERA_QUERY_UNAVAILABLE__";
inline constexpr std::string_view cameraItem = "<<LUM_CAMERA_ITEM>>";
inline constexpr std::string_view cameraField = "<<LUM_CAMERA_FIELD>>";
inline constexpr std::string_view cameraValueField = "<<LUMORA_CAMERA_FIELD>>";
inline constexpr std::string_view attributeRow = "<<VELMAR_ATTR_ROW>>";
inline constexpr std::string_view attributeValue = "<<VELMAR_ATTR_VALUE>>";
inline constexpr std::string_view fieldSeparator = "||";

// Every separator of the camera, Lock and selected-variant replies, which no value read from
// Capture One may hold when it is joined into one.
const std::vector<std::string_view>& cameraReplySeparators();
}  // namespace replies

// A camera to make active in a document before a template's body: Capture One's identifier
// (or name) of it, and whether a failed selection ends the script with "SELECT_FAILED".
// Templates that carry one hold it in the arguments "selectCamera" and
// "selectCameraFailOnError".
struct CameraSelection {
    std::string target;
    bool failOnError = false;

    bool operator==(const CameraSelection&) const = default;
};

// The lines that make the camera active in the document held by the script variable, unless
// it already is.
std::string cameraSelectionClause(const CameraSelection& selection,
                                  std::string_view documentVariable);

// ISO, shutter speed and aperture joined by "||" (with an empty fourth field when
// `emptyLensField` is set, argument "emptyLensField"); "NO_DOCUMENT". Raises an error when the
// document has no camera.
Script cameraSettingsScript(std::string_view bundleIdentifier,
                            const std::optional<std::string>& documentID, bool emptyLensField);

// Camera identifier, name, ISO, shutter speed, aperture and the connected cameras' identifiers
// (joined by "<<LUM_CAMERA_ITEM>>"), joined by "||"; "NO_DOCUMENT" or "NO_CAMERA".
Script documentCameraStateScript(std::string_view bundleIdentifier,
                                 const std::optional<std::string>& documentID);

// The active camera's identifier, "<<LUM_CAMERA_FIELD>>" and the connected cameras'
// identifiers joined by "<<LUM_CAMERA_ITEM>>"; "__LUMORA_NO_CAMERAS__" or
// "__LUMORA_CAMERA_QUERY_UNAVAILABLE__".
Script availableCameraIdentifiersScript(std::string_view bundleIdentifier,
                                        const std::optional<std::string>& documentID);

// The offered ISO, shutter speed and aperture values, joined by "<<LUMORA_CAMERA_FIELD>>";
// "" without a document.
Script availableCameraValuesScript(std::string_view bundleIdentifier,
                                   const std::optional<std::string>& documentID,
                                   const std::optional<CameraSelection>& selection);

// "true" when the camera (argument "target", Capture One's identifier or name) is the active
// camera of the document afterwards, else "false".
Script selectCameraScript(std::string_view bundleIdentifier,
                          const std::optional<std::string>& documentID, std::string_view target);

// The active camera's attributes as name "<<VELMAR_ATTR_VALUE>>" value rows joined by
// "<<VELMAR_ATTR_ROW>>", leaving out empty and missing values; "NO_DOCUMENT". Raises an
// error when the document has no camera.
Script cameraAttributesScript(std::string_view bundleIdentifier,
                              const std::optional<std::string>& documentID);

// The lens, the minimum and maximum focal lengths and the largest aperture, joined by "||",
// each the first usable value among its attribute names, looked up by name; "" without a
// document.
Script cameraLensByNameScript(std::string_view bundleIdentifier,
                              const std::optional<std::string>& documentID);
// The same four fields from one walk over all attributes: the last matching lens attribute
// wins, the focal lengths and aperture keep their first match.
Script cameraLensByWalkScript(std::string_view bundleIdentifier,
                              const std::optional<std::string>& documentID);

// The attribute names the lens templates look for, in order of preference.
const std::vector<std::string>& lensAttributeNames();
const std::vector<std::string>& minimumFocalLengthAttributeNames();
const std::vector<std::string>& maximumFocalLengthAttributeNames();
const std::vector<std::string>& largestApertureAttributeNames();

// The value lists a camera property offers.
enum class CameraValueListProperty {
    availableISOSettings,
    availableShutterSpeeds,
    availableShutterSpeedSettings,
    availableApertureSettings,
};
// The dictionary term, such as "available ISO settings" (argument "property").
std::string_view cameraValueListPropertyTerm(CameraValueListProperty property);

// The property's values as Capture One writes the list; "" without a document or on error.
Script cameraPropertyValuesScript(std::string_view bundleIdentifier,
                                  const std::optional<std::string>& documentID,
                                  CameraValueListProperty property,
                                  const std::optional<CameraSelection>& selection);

// The path (argument "path"), the image's EXIF ISO, shutter speed and aperture joined by "||";
// empty values when the document has no image at that path; "" without a document.
Script capturedExposureScript(std::string_view bundleIdentifier,
                              const std::optional<std::string>& documentID, std::string_view path);

// Every open document's id, camera identifier and name, ISO, shutter speed, aperture, whether
// the camera list could be read ("1" or "0") and the list, as rows after the current
// document's id (read by parseFastDocumentBatch); "__LUM_FAST_NO_DOCUMENTS__".
Script fastDocumentBatchScript(std::string_view bundleIdentifier);

}  // namespace lumora::scripts
