/*
 * Builds the errors that end a capture-mode run and turns them into messages for the user. The
 * factories go through the private constructor, so a kind that concerns a camera setting is
 * created with that setting's name and the other kinds with an empty string. Kind and name then
 * travel together until description() picks a sentence by kind and puts the name into it.
 */
#include "model/CaptureWorkflowError.h"

namespace lumora {

// The name is taken by value and moved into the error, so passing a temporary costs no copy. It
// lands in the middle of a sentence, so it should be readable as it stands.
CaptureWorkflowError CaptureWorkflowError::unavailableSettingValues(std::string setting) {
    return {Kind::unavailableSettingValues, std::move(setting)};
}
CaptureWorkflowError CaptureWorkflowError::baseSettingNotFound(std::string setting) {
    return {Kind::baseSettingNotFound, std::move(setting)};
}
CaptureWorkflowError CaptureWorkflowError::failedToSetCameraValue(std::string setting) {
    return {Kind::failedToSetCameraValue, std::move(setting)};
}
CaptureWorkflowError CaptureWorkflowError::failedToRestoreCameraValue(std::string setting) {
    return {Kind::failedToRestoreCameraValue, std::move(setting)};
}
CaptureWorkflowError CaptureWorkflowError::noLiveSettings() {
    return {Kind::noLiveSettings, {}};
}
CaptureWorkflowError CaptureWorkflowError::invalidExposureShotCount() {
    return {Kind::invalidExposureShotCount, {}};
}
CaptureWorkflowError CaptureWorkflowError::invalidFocusShotCount() {
    return {Kind::invalidFocusShotCount, {}};
}
CaptureWorkflowError CaptureWorkflowError::invalidStep() {
    return {Kind::invalidStep, {}};
}
CaptureWorkflowError CaptureWorkflowError::bracketOutOfRange() {
    return {Kind::bracketOutOfRange, {}};
}
CaptureWorkflowError CaptureWorkflowError::failedToAdjustFocus() {
    return {Kind::failedToAdjustFocus, {}};
}
CaptureWorkflowError CaptureWorkflowError::captureFailed() {
    return {Kind::captureFailed, {}};
}
CaptureWorkflowError CaptureWorkflowError::cancelled() {
    return {Kind::cancelled, {}};
}

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// without a message. For baseSettingNotFound("ISO") the result is "Current ISO is not in the
// camera's available value list."
std::string CaptureWorkflowError::description() const {
    switch (kind_) {
        case Kind::unavailableSettingValues:
            return "Could not read available " + value_ + " values from Capture One.";
        case Kind::baseSettingNotFound:
            return "Current " + value_ + " is not in the camera's available value list.";
        case Kind::failedToSetCameraValue:
            return "Failed to apply " + value_ + " value in Capture One.";
        case Kind::failedToRestoreCameraValue:
            // The wording says the bracket has finished, so this kind fits only a failure after
            // the shots.
            return "Bracket finished, but failed to restore original " + value_ + " value.";
        case Kind::noLiveSettings:
            return "Could not read current camera settings.";
        case Kind::invalidExposureShotCount:
            return "Exposure bracket shot count must be an odd number greater than 1.";
        case Kind::invalidFocusShotCount:
            return "Focus bracket shot count must be 1 or greater.";
        case Kind::invalidStep:
            return "Step value is invalid for this mode.";
        case Kind::bracketOutOfRange:
            return "Bracket range exceeds what the camera can set. Reduce shots or increment.";
        case Kind::failedToAdjustFocus:
            return "Capture One could not move focus. Check camera/lens focus settings, Live "
                   "View, and whether scripted focus adjustment is enabled.";
        case Kind::captureFailed:
            return "Capture failed during workflow.";
        case Kind::cancelled:
            return "Capture mode cancelled.";
    }
    // Reached only if kind_ holds a value outside the enumerators.
    return {};
}

}  // namespace lumora
