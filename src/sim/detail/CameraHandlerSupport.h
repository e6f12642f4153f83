#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ScriptExecutor.h"
#include "sim/SimulatedCamera.h"
#include "sim/SimulatedCaptureOne.h"

// What the camera templates' handlers share: the document a script binds `docRef` to, the
// camera selection clause, and the active camera a script addresses.
namespace lumora::sim::detail {

// The document named by the argument "documentID" (none when it is not open), else the
// current one.
SimulatedDocument* boundDocument(SimulatedCaptureOneState& state, const platform::Script& script);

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

// The reply of a script that reached `camera of docRef` on a document without a camera.
SimulatedReply noCameraError();

// `delay` inside a script.
void pause(SimulatedCaptureOneState& state, double seconds);

}  // namespace lumora::sim::detail
