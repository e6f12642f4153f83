#pragma once

#include <optional>
#include <string>

#include "model/SavedAdjustmentReferences.h"

namespace lumora {

class AdjustmentAssetStore;
class CaptureOneService;

// The window's bridge paired with the asset store for saving and applying overlays; it keeps
// no state of its own.
struct CaptureOneOverlayService {
    CaptureOneService& captureOneService;
    const AdjustmentAssetStore& assetStore;

    // Shows the saved overlay in Capture One's current document: always visible, its image
    // checked first. None when Capture One took it, else the message. Blocks for the bridge.
    std::optional<std::string> applyOverlay(const SavedOverlayReference& overlay) const;
};

}  // namespace lumora
