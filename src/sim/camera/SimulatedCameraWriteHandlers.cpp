#include "camera/values/CameraIdentity.h"
#include "captureone/camera/CaptureOneCameraWriteScripts.h"
#include "captureone/runner/detail/ScriptReplyFields.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/camera/SimulatedCameraHandlers.h"
#include "sim/camera/detail/CameraHandlerSupport.h"
#include "text/Text.h"

namespace lumora::sim {

namespace {

namespace names = scripts::templates;
using detail::scriptCamera;

std::string cleanedWriteReplyFields(const std::vector<std::string>& fields) {
    return lumora::detail::joinedCleanedReplyFields(fields, "||",
                                                    scripts::replies::cameraReplySeparators());
}

struct RequestedProperty {
    SimulatedExposureProperty property;
    const char* token;
};

// In the order the scripts set them.
constexpr RequestedProperty requestedProperties[] = {
    {SimulatedExposureProperty::iso, "iso"},
    {SimulatedExposureProperty::shutter, "shutter"},
    {SimulatedExposureProperty::aperture, "aperture"},
};

SimulatedReply cameraSettingsWrite(SimulatedCaptureOneState& state,
                                   const platform::Script& script) {
    const auto target =
        scriptCamera(state, script, SimulatedReply::returning("NO_DOCUMENT"),
                     SimulatedReply::returning("NO_CAMERA"),
                     [&](SimulatedDocument& document) -> std::optional<SimulatedReply> {
                         if (!detail::runSelectionClause(state, document, script)) {
                             return SimulatedReply::returning("SELECT_FAILED");
                         }
                         return std::nullopt;
                     });
    if (!target) {
        return target.error();
    }
    SimulatedCamera* camera = target->camera;
    const bool collectFailures = script.booleanArgument("collectFailures").value_or(false);
    std::optional<std::string> firstFailure;
    for (const auto& [property, token] : requestedProperties) {
        const auto value = script.textArgument(token);
        if (!value || camera->setValue(property, *value)) {
            continue;
        }
        if (!collectFailures) {
            state.mirrorActiveCameras();
            return SimulatedReply::returning(std::string("SET_FAILED:") + token);
        }
        if (!firstFailure) {
            firstFailure = token;
        }
    }
    state.mirrorActiveCameras();
    return SimulatedReply::returning(firstFailure ? "SET_FAILED:" + *firstFailure : "OK");
}

bool usableCurrentValue(SimulatedExposureProperty property, std::string_view value) {
    if (property == SimulatedExposureProperty::aperture) {
        return !value.empty() && value != "0" && value != "0.0" && value != "--";
    }
    return !value.empty();
}

// AppleScript compares texts ignoring case unless told otherwise.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return text::lowercased(a) == text::lowercased(b);
}

SimulatedReply cameraLockReadAndCorrect(SimulatedCaptureOneState& state,
                                        const platform::Script& script) {
    const auto target = scriptCamera(state, script, SimulatedReply::returning("NO_DOCUMENT"),
                                     SimulatedReply::returning("NO_CAMERA"));
    if (!target) {
        return target.error();
    }
    SimulatedCamera* camera = target->camera;
    const std::string mismatch =
        "CAMERA_MISMATCH||" + cleanedWriteReplyFields({camera->identifier, camera->name});
    if (auto serial = script.textArgument("expectedCameraContains");
        serial && !identifierContainsSerial(camera->identifier, *serial)) {
        return SimulatedReply::returning(mismatch);
    }
    if (auto identifier = script.textArgument("expectedCameraIs");
        identifier && !sameIgnoringCase(camera->identifier, *identifier)) {
        return SimulatedReply::returning(mismatch);
    }

    bool correctionSent = false;
    std::string correctionFailure;
    for (const auto& [property, token] : requestedProperties) {
        const auto requested = script.textArgument(token);
        const std::string current = camera->value(property);
        if (!requested || !usableCurrentValue(property, current) ||
            sameIgnoringCase(current, *requested)) {
            continue;
        }
        if (camera->setValue(property, *requested)) {
            correctionSent = true;
        } else if (correctionFailure.empty()) {
            correctionFailure = std::string("SET_FAILED:") + token;
        }
    }
    if (correctionSent) {
        detail::pause(state, 0.02);
    }
    state.mirrorActiveCameras();
    const std::string status = !correctionFailure.empty() ? correctionFailure
                               : correctionSent           ? std::string("SENT")
                                                          : std::string("UNCHANGED");
    return SimulatedReply::returning(
        cleanedWriteReplyFields(
            {camera->identifier, camera->name, camera->iso, camera->shutter, camera->aperture}) +
        "||" + status);
}

}  // namespace

void registerCameraWriteHandlers(ScriptHandlerRegistry& registry) {
    registry.add(std::string(names::cameraSettingsWrite), cameraSettingsWrite);
    registry.add(std::string(names::cameraLockReadAndCorrect), cameraLockReadAndCorrect);
}

}  // namespace lumora::sim
