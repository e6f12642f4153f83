#pragma once

#include <QPalette>

// The dark look of what Qt draws itself: menus with their check marks, scroll bars, message
// boxes, dialogs and their fields, list backgrounds. The strip's own views draw their surfaces
// in the dock greys; the parts they leave to Qt take these colours, so nothing Qt draws shows
// the platform's light look on a dark view.
namespace lumora::ui {

QPalette applicationPalette();

// Sets the style and palette for the whole application, and the mark of the keyboard focus,
// before its first window.
void applyApplicationLook();

}  // namespace lumora::ui
