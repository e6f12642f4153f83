#pragma once

#include "ui/ThemePalette.h"

// What an Adjust popover's action button draws for its state: a quieter cousin of the dock
// button, with a 1-point border in the tint when active.
namespace lumora {

struct CompactAdjustButtonLook {
    // Of white.
    double labelOpacity = 0.86;
    SrgbColor fill;
    SrgbColor border;

    bool operator==(const CompactAdjustButtonLook&) const = default;
};

CompactAdjustButtonLook compactAdjustButtonLook(bool isActive, bool pressed,
                                                const SrgbColor& activeTint);

}  // namespace lumora
