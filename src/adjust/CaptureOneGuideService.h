#pragma once

namespace lumora {

class AdjustmentAssetStore;
class CaptureOneService;

// The window's bridge paired with the asset store for saving and applying guides; it keeps no
// state of its own, so copies handed to background work are as good as the original.
struct CaptureOneGuideService {
    CaptureOneService& captureOneService;
    const AdjustmentAssetStore& assetStore;
};

}  // namespace lumora
