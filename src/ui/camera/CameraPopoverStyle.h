#pragma once

class QColor;
class QScrollArea;
class QWidget;

// How the camera settings popovers dress their lists and panels.
namespace lumora::ui {

// A scrolling list without a frame or a horizontal bar, on nothing of its own, with the thin
// vertical bar; its content follows its width.
void stylePopoverScrollArea(QScrollArea& area);

// The opaque grey (white level 0.14) of the camera preset panel.
QColor presetPanelGrey();
void fillWithPresetPanelGrey(QWidget& widget);

}  // namespace lumora::ui
