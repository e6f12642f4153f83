#pragma once

#include "sim/runner/ScriptHandlerRegistry.h"

namespace lumora::sim {

// The cameras of a document: live exposure values, the camera state and list, the offered
// value lists, the selection of the active camera, attributes and lens, and the EXIF exposure
// of an image.
void registerCameraHandlers(ScriptHandlerRegistry& registry);

// The exposure writes and the Lock's read-and-correct.
void registerCameraWriteHandlers(ScriptHandlerRegistry& registry);

// Focus moves, the single-shot focus setup and its restore, and live view.
void registerFocusHandlers(ScriptHandlerRegistry& registry);

}  // namespace lumora::sim
