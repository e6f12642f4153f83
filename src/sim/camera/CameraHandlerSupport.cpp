/*
 * Holds the steps camera scripts share: finding the document a script means, switching its camera,
 * and getting the body behind it. scriptCamera runs them in order and returns either document and
 * camera together or the reply to send instead. A document stores its own camera entry, while the
 * bodies live in state.cameras; the identifier links the two.
 */
#include "sim/camera/detail/CameraHandlerSupport.h"

#include "text/Text.h"

namespace lumora::sim::detail {

bool isActiveCamera(const SimulatedDocument& document, std::string_view target) {
    return document.camera &&
           (document.camera->identifier == target || document.camera->name == target);
}

// Surrounding white space in documentID is ignored, and a missing or blank one means the current
// document.
SimulatedDocument* boundDocument(SimulatedCaptureOneState& state, const platform::Script& script) {
    const std::string identifier =
        text::trimmedWhiteSpace(script.textArgument("documentID").value_or(""));
    if (identifier.empty()) {
        return state.currentDocument();
    }
    return state.document(identifier);
}

// Searches the document's available cameras in list order, and the first body whose identifier or
// name matches wins. Identifiers without a body are passed over. On failure the document keeps the
// camera it had.
bool selectCamera(SimulatedCaptureOneState& state, SimulatedDocument& document,
                  std::string_view target) {
    if (isActiveCamera(document, target)) {
        return true;
    }
    for (const auto& identifier : document.availableCameraIdentifiers) {
        SimulatedCamera* body = state.camera(identifier);
        if (body != nullptr && (body->identifier == target || body->name == target)) {
            // The new entry starts with the identifier alone, replacing what the document showed
            // of the old camera. The mirroring call must come after it so that it works with the
            // new choice.
            document.camera = SimulatedDocumentCamera{.identifier = body->identifier};
            state.mirrorActiveCameras();
            return true;
        }
    }
    return false;
}

// True means the script may go on. That includes an unknown camera unless selectCameraFailOnError
// is true; the script then continues with the document's present camera. Just a real switch costs
// the 0.20 seconds, not a camera that was already active.
bool runSelectionClause(SimulatedCaptureOneState& state, SimulatedDocument& document,
                        const platform::Script& script) {
    const auto target = script.textArgument("selectCamera");
    if (!target) {
        return true;
    }
    if (isActiveCamera(document, *target)) {
        return true;
    }
    if (selectCamera(state, document, *target)) {
        pause(state, 0.20);
        return true;
    }
    return !script.booleanArgument("selectCameraFailOnError").value_or(false);
}

// Null means the document has no camera. Once it has one, a body is found or added, so calling
// this can make state.cameras grow.
SimulatedCamera* activeCamera(SimulatedCaptureOneState& state, SimulatedDocument& document) {
    if (!document.camera) {
        return nullptr;
    }
    if (SimulatedCamera* body = state.camera(document.camera->identifier)) {
        return body;
    }
    // A document given its camera directly, without a connected body: the body is made from
    // what the document shows.
    state.cameras.push_back(SimulatedCamera{
        .identifier = document.camera->identifier,
        .name = document.camera->name,
        .iso = document.camera->iso,
        .shutter = document.camera->shutter,
        .aperture = document.camera->aperture,
    });
    return &state.cameras.back();
}

SimulatedDocument* guardedDocument(SimulatedCaptureOneState& state,
                                   const platform::Script& script) {
    return state.documents.empty() ? nullptr : boundDocument(state, script);
}

std::expected<ScriptCamera, SimulatedReply> scriptCamera(SimulatedCaptureOneState& state,
                                                         const platform::Script& script,
                                                         const SimulatedReply& noDocument,
                                                         const SimulatedReply& noCamera,
                                                         const BeforeCameraStep& beforeCamera) {
    SimulatedDocument* document = guardedDocument(state, script);
    if (document == nullptr) {
        return std::unexpected(noDocument);
    }
    // Runs once the document is known but before the camera is looked up, so its reply takes
    // precedence over noCamera. A step that returns no reply lets the lookup go on.
    if (beforeCamera) {
        if (auto reply = beforeCamera(*document)) {
            return std::unexpected(*std::move(reply));
        }
    }
    SimulatedCamera* camera = activeCamera(state, *document);
    if (camera == nullptr) {
        return std::unexpected(noCamera);
    }
    return ScriptCamera{document, camera};
}

SimulatedReply noCameraError() {
    return SimulatedReply::raising("Can’t get camera of document. No camera is connected.", -1728);
}

// Time passes on the state's clock; without one the call returns at once.
void pause(SimulatedCaptureOneState& state, double seconds) {
    if (state.clock != nullptr) {
        state.clock->sleepFor(seconds);
    }
}

}  // namespace lumora::sim::detail
