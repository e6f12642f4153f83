#pragma once

#include "captureone/accessibility/CaptureOneInterfaceNames.h"
#include "model/JsonFwd.h"

namespace lumora {

// The sliders of Capture One's Overlay tool, named by their labels there; the overlay apply
// keys the values it sets by them.
enum class OverlaySlider { scale, horizontal, vertical, opacity };
LUMORA_RAW_VALUE_ENUM(OverlaySlider,
                      {{OverlaySlider::scale, captureone_names::overlayScale},
                       {OverlaySlider::horizontal, captureone_names::overlayHorizontal},
                       {OverlaySlider::vertical, captureone_names::overlayVertical},
                       {OverlaySlider::opacity, captureone_names::overlayOpacity}})

}  // namespace lumora
