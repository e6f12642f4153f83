#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ScriptExecutor.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/camera/SimulatedCamera.h"

// What the camera templates' handlers share (the document binding and `delay` serve the capture,
// album, selection and export handlers too): the document a script binds `docRef` to, the
// camera selection clause, and the active camera a script addresses.
namespace lumora::sim::detail {

// The document named by the argument "documentID" (none when it is not open), else the
// current one.
SimulatedDocument* boundDocument(SimulatedCaptureOneState& state, const platform::Script& script);

// True when the document's active camera has that identifier or name.
bool isActiveCamera(const SimulatedDocument& document, std::string_view target);

// Makes the camera with that identifier or name the document's active camera, as
// `select camera docRef name` does; false when the document has no such camera.
bool selectCamera(SimulatedCaptureOneState& state, SimulatedDocument& document,
                  std::string_view target);

// Runs the selection clause of a script carrying "selectCamera": false when the selection
// failed and the script asks to stop there ("selectCameraFailOnError").
bool runSelectionClause(SimulatedCaptureOneState& state, SimulatedDocument& document,
                        const platform::Script& script);

// The body of the document's active camera; none when the document has no camera.
SimulatedCamera* activeCamera(SimulatedCaptureOneState& state, SimulatedDocument& document);

// The document `docRef` is bound to once the script's document guard passed: none when no
// document is open, or the named one is not.
SimulatedDocument* guardedDocument(SimulatedCaptureOneState& state, const platform::Script& script);

// The document a camera script binds and the camera it then addresses.
struct ScriptCamera {
    SimulatedDocument* document = nullptr;
    SimulatedCamera* camera = nullptr;
};

// What a script runs between binding the document and taking its camera (a selection clause,
// `set current document`); a reply ends the script there.
using BeforeCameraStep = std::function<std::optional<SimulatedReply>(SimulatedDocument&)>;

// The document and camera of a camera script, or the reply its guards give on the way:
// `noDocument` when `guardedDocument` finds none, `noCamera` when the document has no camera.
std::expected<ScriptCamera, SimulatedReply> scriptCamera(SimulatedCaptureOneState& state,
                                                         const platform::Script& script,
                                                         const SimulatedReply& noDocument,
                                                         const SimulatedReply& noCamera,
                                                         const BeforeCameraStep& beforeCamera = {});

// The reply of a script that reached `camera of docRef` on a document without a camera.
SimulatedReply noCameraError();

// `delay` inside a script.
void pause(SimulatedCaptureOneState& state, double seconds);

}  // namespace lumora::sim::detail
