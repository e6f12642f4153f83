#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "camera/values/CameraControlRequest.h"
#include "captureone/camera/CaptureOneCameraWriteScripts.h"
#include "captureone/runner/Script.h"

namespace lumora {

// The Lock's read-and-correct script, kept for the inputs it was last built for: an armed Lock
// polls with the same request, document and camera many times a second, and building the
// script text is most of a pass's own work. Safe to use from several threads.
class LockScriptMemo final {
public:
    // Exactly scripts::cameraLockScript of the inputs.
    Script script(const CameraControlRequest& request, std::string_view bundleIdentifier,
                  const std::optional<std::string>& documentID,
                  const std::optional<std::string>& expectedCameraIdentifier);

private:
    struct Inputs {
        CameraControlRequest request;
        std::string bundleIdentifier;
        std::optional<std::string> documentID;
        std::optional<std::string> expectedCameraIdentifier;

        bool operator==(const Inputs&) const = default;
    };

    std::mutex mutex_;
    std::optional<Inputs> inputs_;
    Script script_;
};

inline Script LockScriptMemo::script(const CameraControlRequest& request,
                                     std::string_view bundleIdentifier,
                                     const std::optional<std::string>& documentID,
                                     const std::optional<std::string>& expectedCameraIdentifier) {
    Inputs inputs{.request = request,
                  .bundleIdentifier = std::string(bundleIdentifier),
                  .documentID = documentID,
                  .expectedCameraIdentifier = expectedCameraIdentifier};
    const std::lock_guard lock(mutex_);
    if (inputs_ != inputs) {
        script_ = scripts::cameraLockScript(request, bundleIdentifier, documentID,
                                            expectedCameraIdentifier);
        inputs_ = std::move(inputs);
    }
    return script_;
}

}  // namespace lumora
