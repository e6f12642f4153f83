#pragma once

class QWidget;

// Bringing one of Lumora's windows to the keyboard. The window manager answers an ask for the
// keyboard a moment later; until then Qt still counts the window that had it as the active one,
// and activating that one again would take the keyboard back and forth, so that a screen reader
// announces the new window twice. An ask stands until the window has the keyboard or hides, and
// for two seconds at most, since a window manager may refuse it.
namespace lumora::platform::QtWindowActivation {

// Raises `window` and asks for it to take the keyboard.
void bringToFront(QWidget& window);
// The shown window whose ask stands; none when every ask was answered.
QWidget* awaitedWindow();

}  // namespace lumora::platform::QtWindowActivation
