#include <algorithm>

#include "captureone/camera/CaptureOneCameraScripts.h"
#include "captureone/camera/CaptureOneCameraWriteScripts.h"
#include "captureone/capture/CaptureOneFocusScripts.h"
#include "sim/SimulatedCaptureOne.h"

// The cameras of the simulated application: the connected bodies, each document's active
// camera, and the way tests plug, turn and silence them.
namespace lumora::sim {

namespace {

// The templates that talk to a camera; a camera that stops answering leaves them without
// a reply.
const std::vector<std::string_view>& cameraTemplateNames() {
    namespace names = scripts::templates;
    static const std::vector<std::string_view> templateNames = {
        names::cameraSettings,
        names::documentCameraState,
        names::availableCameraValues,
        names::selectCamera,
        names::cameraAttributes,
        names::cameraLensByName,
        names::cameraLensByWalk,
        names::cameraPropertyValues,
        names::cameraSettingsWrite,
        names::cameraLockReadAndCorrect,
        names::adjustFocus,
        names::beginLiveView,
        names::liveViewStatus,
        names::singleFocusSetup,
        names::restoreFocusAttributes,
        names::fastDocumentBatch,
    };
    return templateNames;
}

}  // namespace

SimulatedCamera* SimulatedCaptureOneState::camera(std::string_view identifier) {
    for (auto& body : cameras) {
        if (body.identifier == identifier) {
            return &body;
        }
    }
    return nullptr;
}

void SimulatedCaptureOneState::mirrorActiveCameras() {
    for (auto& document : documents) {
        if (!document.camera) {
            continue;
        }
        if (const SimulatedCamera* body = camera(document.camera->identifier)) {
            document.camera = SimulatedDocumentCamera{
                .identifier = body->identifier,
                .name = body->name,
                .iso = body->iso,
                .shutter = body->shutter,
                .aperture = body->aperture,
            };
        }
    }
}

void SimulatedCaptureOneState::advanceCameras(double uptime) {
    for (auto& body : cameras) {
        body.advance(uptime);
    }
    mirrorActiveCameras();
}

void SimulatedCaptureOneState::noteCameraChanges(double uptime) {
    for (auto& body : cameras) {
        body.noteShutterChange(uptime);
    }
}

bool SimulatedCaptureOneState::isCameraHeldElsewhere(std::string_view identifier,
                                                     const SimulatedDocument& document) const {
    return std::ranges::any_of(documents, [&](const SimulatedDocument& other) {
        return &other != &document && other.camera && other.camera->identifier == identifier;
    });
}

void SimulatedCaptureOneState::takeFreeCamera(SimulatedDocument& document) {
    document.camera.reset();
    for (const auto& identifier : document.availableCameraIdentifiers) {
        if (!isCameraHeldElsewhere(identifier, document)) {
            document.camera = SimulatedDocumentCamera{.identifier = identifier};
            return;
        }
    }
}

void SimulatedCaptureOne::connectCamera(SimulatedCamera camera) {
    std::lock_guard lock(mutex_);
    const std::string identifier = camera.identifier;
    std::erase_if(state_.cameras,
                  [&](const SimulatedCamera& body) { return body.identifier == identifier; });
    state_.cameras.push_back(std::move(camera));
    for (auto& document : state_.documents) {
        auto& listed = document.availableCameraIdentifiers;
        if (std::find(listed.begin(), listed.end(), identifier) == listed.end()) {
            listed.push_back(identifier);
        }
        // A second body tethers to a session that has none, never to one another session is
        // shooting with.
        if (!document.camera && !state_.isCameraHeldElsewhere(identifier, document)) {
            document.camera = SimulatedDocumentCamera{.identifier = identifier};
        }
    }
    state_.mirrorActiveCameras();
}

void SimulatedCaptureOne::disconnectCamera(std::string_view identifier) {
    std::lock_guard lock(mutex_);
    std::erase_if(state_.cameras,
                  [&](const SimulatedCamera& body) { return body.identifier == identifier; });
    for (auto& document : state_.documents) {
        std::erase(document.availableCameraIdentifiers, identifier);
        if (document.camera && document.camera->identifier == identifier) {
            state_.takeFreeCamera(document);
        }
    }
    state_.mirrorActiveCameras();
}

bool SimulatedCaptureOne::tetherCamera(std::string_view documentID,
                                       std::string_view cameraIdentifier) {
    return makeActiveCamera(documentID, cameraIdentifier, true);
}

bool SimulatedCaptureOne::setActiveCamera(std::string_view documentID,
                                          std::string_view cameraIdentifier) {
    return makeActiveCamera(documentID, cameraIdentifier, false);
}

bool SimulatedCaptureOne::makeActiveCamera(std::string_view documentID,
                                           std::string_view cameraIdentifier,
                                           bool releaseFromOthers) {
    std::lock_guard lock(mutex_);
    SimulatedDocument* document = state_.document(documentID);
    if (document == nullptr || state_.camera(cameraIdentifier) == nullptr) {
        return false;
    }
    document->camera = SimulatedDocumentCamera{.identifier = std::string(cameraIdentifier)};
    for (auto& other : state_.documents) {
        if (releaseFromOthers && &other != document && other.camera &&
            other.camera->identifier == cameraIdentifier) {
            state_.takeFreeCamera(other);
        }
    }
    state_.mirrorActiveCameras();
    return true;
}

bool SimulatedCaptureOne::withCamera(std::string_view identifier,
                                     const std::function<void(SimulatedCamera&)>& change) {
    std::lock_guard lock(mutex_);
    SimulatedCamera* body = state_.camera(identifier);
    if (body == nullptr) {
        return false;
    }
    change(*body);
    state_.mirrorActiveCameras();
    return true;
}

std::optional<SimulatedCamera> SimulatedCaptureOne::camera(std::string_view identifier) const {
    std::lock_guard lock(mutex_);
    for (const auto& body : state_.cameras) {
        if (body.identifier == identifier) {
            return body;
        }
    }
    return std::nullopt;
}

void SimulatedCaptureOne::stopCameraAnswers() {
    for (auto name : cameraTemplateNames()) {
        injectFault({.kind = SimulatedFault::Kind::noReply, .remaining = std::nullopt},
                    std::string(name));
    }
}

void SimulatedCaptureOne::resumeCameraAnswers() {
    std::lock_guard lock(mutex_);
    std::erase_if(faults_, [](const auto& entry) {
        const auto& names = cameraTemplateNames();
        return entry.second.kind == SimulatedFault::Kind::noReply &&
               std::find(names.begin(), names.end(), entry.first) != names.end();
    });
}

}  // namespace lumora::sim
