/*
 * Derives a button's label opacity, fill and border from its active flag, press and tint, without
 * any state of its own.
 */
#include "ui/adjust/CompactAdjustButtonLook.h"

namespace lumora {

CompactAdjustButtonLook compactAdjustButtonLook(bool isActive, bool pressed,
                                                const SrgbColor& activeTint) {
    const SrgbColor white = makeSRGBColor(1, 1, 1);
    CompactAdjustButtonLook look;
    look.labelOpacity = pressed ? 0.60 : 0.86;
    // A press strengthens the fill and dims the label, while the border keeps its opacity.
    if (isActive) {
        look.fill = withOpacity(activeTint, pressed ? 0.20 : 0.11);
        look.border = withOpacity(activeTint, 0.52);
    } else {
        look.fill = withOpacity(white, pressed ? 0.10 : 0.045);
        look.border = withOpacity(white, 0.08);
    }
    return look;
}

}  // namespace lumora
