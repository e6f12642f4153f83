#pragma once

#include "platform/Screens.h"

// Where a sheet (a small modal form that belongs to one control of a window) opens: pure
// arithmetic in screen coordinates (y grows downwards).
namespace lumora {

// Places a sheet of `width` x `height` against the window at `window`, beside the control at
// `anchor`: past a wide window's lower side (its upper side when the screen has no room below,
// as for a strip at the bottom edge), past a tall window's right side (its left side when the
// room is there), centred on the control and slid along the window to stay inside `screen`.
platform::Rect placeSheet(const platform::Rect& anchor, const platform::Rect& window, double width,
                          double height, const platform::Rect& screen);

}  // namespace lumora
