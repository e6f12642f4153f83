#pragma once

#include <optional>
#include <string>

#include "camera/values/CameraControlRequest.h"
#include "model/CameraSettings.h"

namespace lumora {

class CaptureOneService;

namespace platform {
class Clock;
}

// The camera values read just before a write, and what came of the write.
struct CameraRequestReadBack {
    std::optional<CameraSettings> before;
    CameraControlApplyResult result;
};

// The write of saved values, shared by the apply of a Set's saved settings and the Set recall:
// reads the camera once, writes every requested field in one script (a refused field does not
// stop the others), then reads back up to four times, 0.08 s apart, until the values match.
// The before values tell a camera that took none of several changes (its shutter held) from
// one that refused a field. Blocks its thread: run it on the executor, never the main thread.
CameraRequestReadBack applyCameraRequestWithReadBack(
    CaptureOneService& service, platform::Clock& clock,
    const std::optional<std::string>& documentID, const CameraControlRequest& request,
    const std::optional<std::string>& cameraIdentifier);

}  // namespace lumora
