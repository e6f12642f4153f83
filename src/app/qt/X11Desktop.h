#pragma once

class QWidget;

namespace lumora {

// The few X11 desktop conventions the strip uses directly. On another platform (the offscreen
// one of the tests) each answers as a desktop without them would.
namespace X11Desktop {

// Keeps the window on every workspace of the desktop (_NET_WM_DESKTOP 0xFFFFFFFF).
void setOnAllWorkspaces(QWidget& window, bool onAll);

}  // namespace X11Desktop

}  // namespace lumora
