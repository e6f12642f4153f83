#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "camera/values/CameraControlRequest.h"
#include "captureone/camera/CaptureOneCameraScripts.h"
#include "captureone/runner/Script.h"

// The script templates that change a camera's exposure values: the write of a request, and the
// Lock's read-and-correct, which reads the camera, sets drifted values back and reads again in
// one launch. The requested values go into the text normalised and escaped, and into the
// arguments "iso", "shutter" and "aperture" normalised (only the requested fields).

namespace lumora::scripts {

namespace templates {
inline constexpr std::string_view cameraSettingsWrite = "cameraSettingsWrite";
inline constexpr std::string_view cameraLockReadAndCorrect = "cameraLockReadAndCorrect";
}  // namespace templates

namespace replies {
inline constexpr std::string_view cameraMismatchPrefix = "CAMERA_MISMATCH||";
inline constexpr std::string_view setFailedPrefix = "SET_FAILED:";
}  // namespace replies

// The reply token of a field in "SET_FAILED:<token>": "iso", "shutter", "aperture".
std::string_view cameraFieldToken(CameraControlField field);

// "OK", "NO_DOCUMENT", "NO_CAMERA", "SELECT_FAILED" or "SET_FAILED:<token>" for the first field
// that failed. With `collectFailures` (argument "collectFailures") the later fields are still
// attempted after a failure; without it the script stops there.
Script cameraSettingsWriteScript(const CameraControlRequest& request,
                                 std::string_view bundleIdentifier,
                                 const std::optional<CameraSelection>& selection,
                                 const std::optional<std::string>& documentID,
                                 bool collectFailures);

// How the Lock script checks that the document's camera is the expected one: `camID` contains
// a serial number (argument "expectedCameraContains"), or equals an identifier (argument
// "expectedCameraIs").
struct ExpectedCameraGuard {
    enum class Kind { contains, equals };
    Kind kind = Kind::equals;
    std::string value;

    bool operator==(const ExpectedCameraGuard&) const = default;
};

// None without an identifier, for a blank one, for a "uuid:" key and for a "serial:" key that
// is only zeros; a "serial:" key (any letter case) checks that `camID` contains the serial
// trimmed, lower-cased and without its leading zeros; any other identifier checks equality with
// the trimmed identifier.
std::optional<ExpectedCameraGuard> expectedCameraGuard(
    const std::optional<std::string>& expectedCameraIdentifier);
// The guard's lines, placed after `camID` and `camName` are read: a camera that fails the
// check returns "CAMERA_MISMATCH||" & camID & "||" & camName.
std::vector<std::string> expectedCameraGuardLines(
    const std::optional<std::string>& expectedCameraIdentifier);

// The Lock's correction of one field: when Capture One's current value is usable and differs
// from the requested one, set it and note "correctionSent", or note the first failure. None
// when the request has no value for the field.
std::optional<std::string> lockCorrectionClause(CameraControlField field,
                                                const CameraControlRequest& request);

// Camera identifier, name, ISO, shutter speed, aperture and the status ("UNCHANGED", "SENT"
// or "SET_FAILED:<token>") joined by "||"; "NO_DOCUMENT", "NO_CAMERA" or
// "CAMERA_MISMATCH||<identifier>||<name>". After a correction the values are read again.
Script cameraLockScript(const CameraControlRequest& request, std::string_view bundleIdentifier,
                        const std::optional<std::string>& documentID,
                        const std::optional<std::string>& expectedCameraIdentifier);

}  // namespace lumora::scripts
