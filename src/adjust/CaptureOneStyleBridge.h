#pragma once

namespace lumora {

class CaptureOneService;

// The window's bridge as the style work sees it; it keeps no state of its own.
struct CaptureOneStyleBridge {
    CaptureOneService& captureOneService;
};

}  // namespace lumora
