#pragma once

#include <optional>
#include <string>

#include "model/SavedAdjustmentReferences.h"

namespace lumora {

class AdjustmentAssetStore;
class CaptureOneService;

// The window's bridge paired with the asset store for saving and applying guides; it keeps no
// state of its own, so copies handed to background work are as good as the original.
struct CaptureOneGuideService {
    CaptureOneService& captureOneService;
    const AdjustmentAssetStore& assetStore;

    // Sets Capture One's guides of the current document to the saved ones; a record saved
    // without its rows takes them from its preset file first. None when applied, else the
    // message. Blocks for the bridge.
    std::optional<std::string> applyGuides(const SavedGuidesReference& guides) const;
};

}  // namespace lumora
