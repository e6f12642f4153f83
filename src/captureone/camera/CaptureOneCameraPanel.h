#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "captureone/camera/CaptureOneCameraRecords.h"
#include "platform/Accessibility.h"
#include "platform/SerialQueue.h"

namespace lumora {

class BridgeContext;

// The camera settings panel of Capture One's window, read through Accessibility.
class CaptureOneCameraPanel final {
public:
    explicit CaptureOneCameraPanel(BridgeContext& context);

    // The camera the panel shows, read through Accessibility and reused for 0.2 s; while
    // Capture One is in front, or when nothing can be read, the last reading however old.
    std::optional<CaptureOneUISnapshot> accessibilityCameraSnapshot();

private:
    // Run on accessibilitySnapshotQueue_->
    std::optional<CaptureOneUISnapshot> buildAccessibilityCameraSnapshot();
    std::optional<platform::AccessibilityElement> cachedCameraSettingsOutline(
        std::int32_t processID) const;
    void forgetCameraSettingsOutline();
    std::optional<CaptureOneUISnapshot> parseCameraSettingsOutline(
        const platform::AccessibilityElement& outline) const;
    std::vector<std::string> outlineRowTexts(const platform::AccessibilityElement& row) const;

    BridgeContext& context_;
    std::unique_ptr<platform::SerialQueue> accessibilitySnapshotQueue_;
    // Guarded by accessibilitySnapshotQueue_->
    std::optional<CaptureOneUISnapshot> cachedAccessibilitySnapshot_;
    std::optional<double> cachedAccessibilitySnapshotAt_;
    std::optional<platform::AccessibilityElement> cachedCameraSettingsOutlineElement_;
    std::optional<std::int32_t> cachedCameraSettingsOutlineProcessID_;
    std::optional<double> cachedCameraSettingsOutlineAt_;
    std::optional<double> lastCameraSettingsOutlineLookupAt_;
};

}  // namespace lumora
