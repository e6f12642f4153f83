#pragma once

#include "model/JsonFwd.h"

namespace lumora {

// The sliders of Capture One's Overlay tool, named by their labels there; the overlay apply
// keys the values it sets by them.
enum class OverlaySlider { scale, horizontal, vertical, opacity };
LUMORA_RAW_VALUE_ENUM(OverlaySlider, {{OverlaySlider::scale, "Scale"},
                                      {OverlaySlider::horizontal, "Horizontal"},
                                      {OverlaySlider::vertical, "Vertical"},
                                      {OverlaySlider::opacity, "Opacity"}})

}  // namespace lumora
