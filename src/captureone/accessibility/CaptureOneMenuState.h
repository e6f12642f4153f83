#pragma once

#include "platform/Accessibility.h"

namespace lumora {

// True while one of Capture One's menus is open: its focused element is a menu, a menu item
// or a menu bar item. Readers of Capture One's tools make no Accessibility read meanwhile.
bool isCaptureOneMenuOpen(platform::Accessibility& accessibility,
                          const platform::AccessibilityElement& application);

}  // namespace lumora
