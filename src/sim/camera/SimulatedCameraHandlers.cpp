#include "sim/camera/SimulatedCameraHandlers.h"

#include <algorithm>

#include "captureone/camera/CaptureOneCameraScripts.h"
#include "captureone/runner/detail/CameraReplyText.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/camera/detail/CameraHandlerSupport.h"

namespace lumora::sim {

namespace {

namespace names = scripts::templates;
using detail::activeCamera;
using detail::guardedDocument;
using detail::noCameraError;
using detail::scriptCamera;

using lumora::detail::joinedCleanedReplyFields;
using lumora::detail::joinedReply;

// The replies join values the way the scripts do: each cleaned of the reply separators.
std::string cleanedField(std::string_view text) {
    return lumora::detail::cleanedReplyField(text, scripts::replies::cameraReplySeparators());
}
std::string cleanedJoin(const std::vector<std::string>& fields, std::string_view separator) {
    return joinedCleanedReplyFields(fields, separator, scripts::replies::cameraReplySeparators());
}
std::string cleanedFields(const std::vector<std::string>& fields) {
    return cleanedJoin(fields, scripts::replies::fieldSeparator);
}

bool isUsableAttributeValue(std::string_view value) {
    return !value.empty() && value != "missing value";
}

// A selection clause without "SELECT_FAILED": the script goes on with the active camera.
std::optional<SimulatedReply> selectLeniently(SimulatedCaptureOneState& state,
                                              SimulatedDocument& document,
                                              const platform::Script& script) {
    detail::runSelectionClause(state, document, script);
    return std::nullopt;
}

SimulatedReply cameraSettings(SimulatedCaptureOneState& state, const platform::Script& script) {
    const auto target =
        scriptCamera(state, script, SimulatedReply::returning("NO_DOCUMENT"), noCameraError());
    if (!target) {
        return target.error();
    }
    const SimulatedCamera* camera = target->camera;
    std::string reply = cleanedFields({camera->iso, camera->shutter, camera->aperture});
    if (script.booleanArgument("emptyLensField").value_or(false)) {
        reply += "||";
    }
    return SimulatedReply::returning(reply);
}

SimulatedReply documentCameraState(SimulatedCaptureOneState& state,
                                   const platform::Script& script) {
    const auto target = scriptCamera(state, script, SimulatedReply::returning("NO_DOCUMENT"),
                                     SimulatedReply::returning("NO_CAMERA"));
    if (!target) {
        return target.error();
    }
    const SimulatedDocument* document = target->document;
    const SimulatedCamera* camera = target->camera;
    const std::string identifiers =
        document->cameraListAvailable
            ? cleanedJoin(document->availableCameraIdentifiers, scripts::replies::cameraItem)
            : std::string();
    return SimulatedReply::returning(cleanedFields({camera->identifier, camera->name, camera->iso,
                                                    camera->shutter, camera->aperture}) +
                                     "||" + identifiers);
}

SimulatedReply availableCameraIdentifiers(SimulatedCaptureOneState& state,
                                          const platform::Script& script) {
    if (state.documents.empty()) {
        return SimulatedReply::returning(scripts::replies::noCameras);
    }
    SimulatedDocument* document = guardedDocument(state, script);
    if (document == nullptr || !document->cameraListAvailable) {
        return SimulatedReply::returning(scripts::replies::cameraQueryUnavailable);
    }
    if (document->availableCameraIdentifiers.empty()) {
        return SimulatedReply::returning(scripts::replies::noCameras);
    }
    const SimulatedCamera* camera = activeCamera(state, *document);
    return SimulatedReply::returning(
        cleanedField(camera ? camera->identifier : std::string()) +
        std::string(scripts::replies::cameraField) +
        cleanedJoin(document->availableCameraIdentifiers, scripts::replies::cameraItem));
}

std::string shutterSpeedsText(const SimulatedCamera& camera) {
    return joinedReply(camera.availableShutterSpeeds, "|");
}

SimulatedReply availableCameraValues(SimulatedCaptureOneState& state,
                                     const platform::Script& script) {
    const auto target = scriptCamera(
        state, script, SimulatedReply::returning(""), noCameraError(),
        [&](SimulatedDocument& document) { return selectLeniently(state, document, script); });
    if (!target) {
        return target.error();
    }
    const SimulatedCamera* camera = target->camera;
    const std::string field(scripts::replies::cameraValueField);
    return SimulatedReply::returning(joinedReply(camera->availableISO, "|") + field +
                                     shutterSpeedsText(*camera) + field +
                                     joinedReply(camera->availableApertures, "|"));
}

SimulatedReply selectCamera(SimulatedCaptureOneState& state, const platform::Script& script) {
    SimulatedDocument* document = guardedDocument(state, script);
    if (document == nullptr) {
        return SimulatedReply::returning("false");
    }
    const std::string target = script.textArgument("target").value_or("");
    if (detail::isActiveCamera(*document, target)) {
        return SimulatedReply::returning("true");
    }
    if (document->refusesCameraSelection) {
        return SimulatedReply::returning("false");
    }
    // No name: the document lets go of its camera.
    if (target.empty()) {
        document->camera.reset();
        return SimulatedReply::returning("true");
    }
    if (!detail::selectCamera(state, *document, target)) {
        return SimulatedReply::returning("false");
    }
    detail::pause(state, 0.20);
    return SimulatedReply::returning("true");
}

SimulatedReply cameraAttributes(SimulatedCaptureOneState& state, const platform::Script& script) {
    const auto target =
        scriptCamera(state, script, SimulatedReply::returning("NO_DOCUMENT"), noCameraError());
    if (!target) {
        return target.error();
    }
    const SimulatedCamera* camera = target->camera;
    std::vector<std::string> rows;
    for (const auto& attribute : camera->attributes) {
        if (!attribute.name.empty() && isUsableAttributeValue(attribute.value)) {
            rows.push_back(
                cleanedJoin({attribute.name, attribute.value}, scripts::replies::attributeValue));
        }
    }
    return SimulatedReply::returning(joinedReply(rows, scripts::replies::attributeRow));
}

// The first usable value among the names, each looked up by name.
std::string firstValueByName(SimulatedCamera& camera, const std::vector<std::string>& names) {
    for (const auto& name : names) {
        if (const SimulatedCameraAttribute* attribute = camera.attribute(name);
            attribute && isUsableAttributeValue(attribute->value)) {
            return attribute->value;
        }
    }
    return {};
}

bool listed(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

SimulatedReply cameraLens(SimulatedCaptureOneState& state, const platform::Script& script,
                          bool walk) {
    const auto target = scriptCamera(state, script, SimulatedReply::returning(""), noCameraError());
    if (!target) {
        return target.error();
    }
    SimulatedCamera* camera = target->camera;
    std::string lens;
    std::string minimumFocal;
    std::string maximumFocal;
    std::string largestAperture;
    if (!walk) {
        lens = firstValueByName(*camera, scripts::lensAttributeNames());
        minimumFocal = firstValueByName(*camera, scripts::minimumFocalLengthAttributeNames());
        maximumFocal = firstValueByName(*camera, scripts::maximumFocalLengthAttributeNames());
        largestAperture = firstValueByName(*camera, scripts::largestApertureAttributeNames());
    } else {
        for (const auto& attribute : camera->attributes) {
            if (!isUsableAttributeValue(attribute.value)) {
                continue;
            }
            if (listed(scripts::lensAttributeNames(), attribute.name)) {
                lens = attribute.value;
            }
            if (minimumFocal.empty() &&
                listed(scripts::minimumFocalLengthAttributeNames(), attribute.name)) {
                minimumFocal = attribute.value;
            }
            if (maximumFocal.empty() &&
                listed(scripts::maximumFocalLengthAttributeNames(), attribute.name)) {
                maximumFocal = attribute.value;
            }
            if (largestAperture.empty() &&
                listed(scripts::largestApertureAttributeNames(), attribute.name)) {
                largestAperture = attribute.value;
            }
        }
    }
    return SimulatedReply::returning(
        cleanedFields({lens, minimumFocal, maximumFocal, largestAperture}));
}

SimulatedReply cameraPropertyValues(SimulatedCaptureOneState& state,
                                    const platform::Script& script) {
    // The property is read inside `try`: no camera leaves the text empty.
    const auto target = scriptCamera(
        state, script, SimulatedReply::returning(""), SimulatedReply::returning(""),
        [&](SimulatedDocument& document) { return selectLeniently(state, document, script); });
    if (!target) {
        return target.error();
    }
    const SimulatedCamera* camera = target->camera;
    const std::string property = script.textArgument("property").value_or("");
    using scripts::CameraValueListProperty;
    const auto term = [](CameraValueListProperty list) {
        return scripts::cameraValueListPropertyTerm(list);
    };
    if (property == term(CameraValueListProperty::availableISOSettings)) {
        return SimulatedReply::returning(joinedReply(camera->availableISO, "|"));
    }
    if (property == term(CameraValueListProperty::availableShutterSpeeds)) {
        return SimulatedReply::returning(
            camera->listsShutterSpeedSettingsOnly ? std::string() : shutterSpeedsText(*camera));
    }
    if (property == term(CameraValueListProperty::availableShutterSpeedSettings)) {
        return SimulatedReply::returning(shutterSpeedsText(*camera));
    }
    if (property == term(CameraValueListProperty::availableApertureSettings)) {
        return SimulatedReply::returning(joinedReply(camera->availableApertures, "|"));
    }
    return SimulatedReply::returning("");
}

SimulatedReply capturedExposure(SimulatedCaptureOneState& state, const platform::Script& script) {
    SimulatedDocument* document = guardedDocument(state, script);
    if (document == nullptr) {
        return SimulatedReply::returning("");
    }
    const std::string path = script.textArgument("path").value_or("");
    if (path.empty()) {
        return SimulatedReply::returning("");
    }
    // A shot Capture One has not listed yet is not in the document.
    for (const auto& waiting : document->captureState.unregisteredImages) {
        if (waiting.file == path) {
            return SimulatedReply::returning("");
        }
    }
    for (const auto& image : document->imageExposures) {
        if (image.path == path) {
            return SimulatedReply::returning(
                path + "||" + cleanedFields({image.iso, image.shutter, image.aperture}));
        }
    }
    return SimulatedReply::returning(path + "||||||");
}

SimulatedReply fastDocumentBatch(SimulatedCaptureOneState& state, const platform::Script&) {
    if (state.documents.empty()) {
        return SimulatedReply::returning("__LUM_FAST_NO_DOCUMENTS__");
    }
    const std::string field = "<<LUM_FAST_DOCUMENT_FIELD>>";
    std::vector<std::string> rows;
    for (auto& document : state.documents) {
        const SimulatedCamera* camera = activeCamera(state, document);
        std::vector<std::string> fields = {document.identifier};
        if (camera != nullptr) {
            fields.insert(fields.end(),
                          {camera->identifier, camera->name,
                           camera->fastReadISO(state.clock ? state.clock->uptime() : 0),
                           camera->shutter, camera->aperture});
        } else {
            fields.insert(fields.end(), {"", "", "", "", ""});
        }
        rows.push_back(
            cleanedJoin(fields, field) + field + (document.cameraListAvailable ? "1" : "0") +
            field +
            (document.cameraListAvailable
                 ? cleanedJoin(document.availableCameraIdentifiers, "<<LUM_FAST_CAMERA_ITEM>>")
                 : std::string()));
    }
    const SimulatedDocument* current = state.currentDocument();
    return SimulatedReply::returning(cleanedField(current ? current->identifier : std::string()) +
                                     "<<LUM_FAST_DOCUMENT_BATCH>>" +
                                     joinedReply(rows, "<<LUM_FAST_DOCUMENT_ROW>>"));
}

}  // namespace

void registerCameraHandlers(ScriptHandlerRegistry& registry) {
    registry.add(std::string(names::cameraSettings), cameraSettings);
    registry.add(std::string(names::documentCameraState), documentCameraState);
    registry.add(std::string(names::availableCameraIdentifiers), availableCameraIdentifiers);
    registry.add(std::string(names::availableCameraValues), availableCameraValues);
    registry.add(std::string(names::selectCamera), selectCamera);
    registry.add(std::string(names::cameraAttributes), cameraAttributes);
    registry.add(std::string(names::cameraLensByName),
                 [](SimulatedCaptureOneState& state, const platform::Script& script) {
                     return cameraLens(state, script, false);
                 });
    registry.add(std::string(names::cameraLensByWalk),
                 [](SimulatedCaptureOneState& state, const platform::Script& script) {
                     return cameraLens(state, script, true);
                 });
    registry.add(std::string(names::cameraPropertyValues), cameraPropertyValues);
    registry.add(std::string(names::capturedExposure), capturedExposure);
    registry.add(std::string(names::fastDocumentBatch), fastDocumentBatch);
}

}  // namespace lumora::sim
